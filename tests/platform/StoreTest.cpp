/*
 * Checks how platform::Store passes purchases to a backend and the backend's answers to a
 * listener. ScriptedStore plays the backend: it notes the transactions it is given, and the test
 * later answers them by number through Succeed or Fail. Answers are posted from another thread
 * into the MainThreadQueue and reach the listener only when the test calls RunPending, which
 * stands for a frame of the main thread. The listener records what it hears as strings, and tests
 * compare those in order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/MainThreadQueue.h"
#include "platform/services/Store.h"
#include "support/StoreRecorder.h"

namespace {

using platform::PurchaseFailureReason;

// Leaves hasReceipt alone, so a listing built here never claims that a product is already owned.
platform::Product Listed(const std::string& id, platform::ProductType type, bool available) {
  platform::Product product;
  product.id = id;
  product.storeSpecificId = id;
  product.type = type;
  product.availableToPurchase = available;
  product.localizedPriceString = "$0.99";
  return product;
}

/// A backend whose answers the test sends, each from a thread of its own.
class ScriptedStore final : public platform::Store {
 public:
  using Store::Store;
  std::vector<std::uint64_t> begun;  ///< the transactions the backend heard of, in order
  // Counts how often the store asked the backend to start, which shows whether a second Initialize
  // starts it again.
  int initializations = 0;

  // Lists one product for each path the tests need: a consumable, a non-consumable that can be
  // restored, and one that is sold out. It can be called again to imitate a repeated answer.
  void Ready() {
    FromThread([this] {
      PostReady({Listed("pq_100_gems", platform::ProductType::Consumable, true),
                 Listed("pq_special_offer", platform::ProductType::NonConsumable, true),
                 Listed("pq_sold_out", platform::ProductType::Consumable, false)});
    });
  }
  void Succeed(std::uint64_t transaction) {
    FromThread([this, transaction] { PostPurchased(transaction); });
  }
  void Fail(std::uint64_t transaction, PurchaseFailureReason reason) {
    FromThread([this, transaction, reason] { PostPurchaseFailed(transaction, reason); });
  }
  void Restored(std::vector<std::string> ids) {
    FromThread([this, ids] { PostRestored(true, ids); });
  }

 private:
  template <typename Work>
  static void FromThread(Work work) {
    // Joining at once means the post has finished before the test goes on. The order of answers is
    // therefore fixed, and the captured this cannot outlive the store.
    std::thread(work).join();
  }
  // Only counts. The backend stays silent until the test calls Ready, which lets a test act while
  // the start is still open.
  void BeginInitialize(const std::vector<platform::ProductDefinition>&) override { ++initializations; }
  void BeginPurchase(std::uint64_t transaction, const platform::Product&) override { begun.push_back(transaction); }
  void BeginRestore() override {}
};

using Recorder = StoreRecorder;

class StoreTest : public ::testing::Test {
 protected:
  // Declared before the store, which is constructed with it and is destroyed first.
  platform::MainThreadQueue queue;
  ScriptedStore store{queue};
  Recorder listener;

  // Takes the store through a whole start and then drops the "ready" entry, so tests see only what
  // happens afterwards.
  void ReadyStore() {
    store.Initialize({}, listener);
    store.Ready();
    queue.RunPending();
    listener.heard.clear();
  }
};

TEST_F(StoreTest, AnswersReachTheListenerOnlyWhenTheMainThreadTakesTheQueue) {
  store.Initialize({}, listener);
  store.Ready();
  EXPECT_TRUE(listener.heard.empty());
  // The store's own state also changes only when the queue runs, not when the backend posts.
  EXPECT_FALSE(store.IsInitialized());
  queue.RunPending();
  EXPECT_EQ(listener.heard, std::vector<std::string>{"ready"});
  EXPECT_TRUE(store.IsInitialized());

  store.InitiatePurchase("pq_100_gems");
  ASSERT_EQ(store.begun.size(), 1u);
  store.Succeed(store.begun[0]);
  EXPECT_EQ(listener.heard.size(), 1u);
  queue.RunPending();
  EXPECT_EQ(listener.heard.back(), "bought pq_100_gems");
}

TEST_F(StoreTest, APurchaseAnsweredTwiceIsDeliveredOnce) {
  ReadyStore();
  store.InitiatePurchase("pq_100_gems");
  // All three answers are queued before any is delivered. The first settles the transaction, so
  // the repeat and the late cancellation must both be dropped.
  store.Succeed(store.begun[0]);
  store.Succeed(store.begun[0]);
  store.Fail(store.begun[0], PurchaseFailureReason::Cancelled);
  queue.RunPending();
  EXPECT_EQ(listener.heard, std::vector<std::string>{"bought pq_100_gems"});
}

TEST_F(StoreTest, RequestsTheBackendMustNotSeeAreRefusedANextFrame) {
  // A product it does not sell or has sold out, and a second purchase while the first is open: none reaches the
  // backend, and each is answered like any purchase.
  ReadyStore();
  store.InitiatePurchase("pq_unknown");
  store.InitiatePurchase("pq_sold_out");
  // The only request that reaches the backend. It stays open, which is why the gems after it are
  // refused as Pending although they are for sale.
  store.InitiatePurchase("pq_special_offer");
  store.InitiatePurchase("pq_100_gems");
  EXPECT_EQ(store.begun.size(), 1u) << "only the offer";
  queue.RunPending();
  EXPECT_EQ(listener.heard,
            (std::vector<std::string>{"not bought pq_unknown Unavailable", "not bought pq_sold_out Unavailable",
                                      "not bought pq_100_gems Pending"}));

  store.Succeed(store.begun[0]);
  queue.RunPending();
  EXPECT_EQ(listener.heard.back(), "bought pq_special_offer");
  // The receipt is recorded on the store's own product, where the listener can see it through its
  // controller.
  EXPECT_TRUE(listener.controller->products().WithID("pq_special_offer")->hasReceipt);
  store.InitiatePurchase("pq_100_gems");
  EXPECT_EQ(store.begun.size(), 2u) << "the next purchase goes through once the first is answered";
}

TEST_F(StoreTest, AStartAnsweredTwiceIsHeardOnceAndKeepsWhatWasBoughtSince) {
  ReadyStore();
  store.InitiatePurchase("pq_special_offer");
  store.Succeed(store.begun[0]);
  queue.RunPending();
  store.Ready();  // the same listing again, from before the purchase
  queue.RunPending();
  // A second "ready" would show up in this list. The repeated listing carries no receipt, so
  // taking it over would also lose the one checked below.
  EXPECT_EQ(listener.heard, std::vector<std::string>{"bought pq_special_offer"});
  EXPECT_TRUE(listener.controller->products().WithID("pq_special_offer")->hasReceipt);
}

TEST(StoreRefusalTest, APurchaseBeforeTheStoreIsReadyIsRefusedAsStoreUnavailable) {
  platform::MainThreadQueue queue;
  ScriptedStore store{queue};
  Recorder listener;
  // Started but never answered, so there is no product list yet and the refusal concerns the
  // store, not the product.
  store.Initialize({}, listener);
  store.InitiatePurchase("pq_100_gems");
  queue.RunPending();
  EXPECT_EQ(listener.heard, std::vector<std::string>{"not bought pq_100_gems StoreUnavailable"});
  EXPECT_TRUE(store.begun.empty());
}

TEST_F(StoreTest, AnAnswerWithNoListenerWaitsForTheNextAndTheStoreIsNotStartedAgain) {
  ReadyStore();
  store.InitiatePurchase("pq_100_gems");
  // Drops the listener but not the open transaction, so the answer that follows has nobody to go
  // to and must be kept.
  store.Release();  // the scene goes while the player pays
  store.Succeed(store.begun[0]);
  queue.RunPending();
  EXPECT_TRUE(listener.heard.empty());

  Recorder next;
  store.Initialize({}, next);
  // Still one start: the store is already initialized, so the new listener is told so without
  // asking the backend again.
  EXPECT_EQ(store.initializations, 1);
  EXPECT_TRUE(next.heard.empty()) << "told a frame later, like any answer";
  queue.RunPending();
  // "ready" comes ahead of the purchase that was held back, so a listener learns of the store
  // before it hears of a sale.
  EXPECT_EQ(next.heard, (std::vector<std::string>{"ready", "bought pq_100_gems"}));
  EXPECT_TRUE(listener.heard.empty());
}

TEST_F(StoreTest, AReportPostedAfterTheStoreIsGoneRunsHarmlessly) {
  auto doomed = std::make_unique<ScriptedStore>(queue);
  doomed->Initialize({}, listener);
  doomed->Ready();
  // Must come between the post and RunPending: the report is still queued when its store is
  // destroyed, and running it must neither touch the store nor reach the listener.
  doomed.reset();
  queue.RunPending();
  EXPECT_TRUE(listener.heard.empty());
}

TEST_F(StoreTest, ARestoreAnswersFirstAndThenDeliversWhatItFound) {
  ReadyStore();
  bool answered = false;
  store.RestoreTransactions([&](bool success) {
    answered = success;
    listener.heard.push_back("restore answered");
  });
  // Only the offer is delivered: the second id is not in the listing, and the gems are a
  // consumable.
  store.Restored({"pq_special_offer", "pq_not_listed", "pq_100_gems"});  // a pack is never restored
  queue.RunPending();
  EXPECT_TRUE(answered);
  EXPECT_EQ(listener.heard, std::vector<std::string>{"restore answered"}) << "what it found comes a frame later";
  // The found purchase needs a second run of the queue, so the restore callback is finished before
  // the listener hears of any purchase.
  queue.RunPending();
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"restore answered", "bought pq_special_offer"}));
}

}  // namespace
