#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/GameState.h"
#include "platform/services/FakeStore.h"
#include "playfield/Game.h"
#include "services/AdManager.h"
#include "services/IAPManager.h"
#include "support/ServiceFailureFixture.h"

namespace {

using platform::FakeStore;
using platform::kNever;

constexpr const char* kThanksGems = "Thank you for your purchase! Enjoy your Gems";
constexpr const char* kThanksOffer = "Thank you for your purchase! Hope you are enjoying our game";
constexpr const char* kCantPurchase = "Can't purchase this product! Please try again later";
constexpr const char* kCantConnect = "Can't connect to the store";
constexpr const char* kRestoring = "Restore in progress...";

/// The whole game on the headless store, which sells every pack at $0.99 and the special offer
/// at $4.99 unless a case says otherwise.
class StoreFailureFixture : public ServiceFailureFixture {
 protected:
  FakeStore& store = simulated.store;

  void SetUp() override {
    store.prices = {{"pq_special_offer", "$4.99"}};
    ServiceFailureFixture::SetUp();
  }
  IAPManager& Purchases() { return *IAPManager::current; }
  std::string Caption(const std::string& button) {
    return Under(button, "caption").GetComponent<platform::Text>()->text;
  }
  /// Presses a button of the shop, opening it from the header first.
  void PressInShop(const std::string& button) {
    if (!Shown("shop")) {
      ASSERT_TRUE(Press("shop_button"));
    }
    ASSERT_TRUE(Press(Under("shop", button)));
  }

 public:
  void CloseTheShop() {
    if (Shown("shop")) {
      ASSERT_TRUE(Press(Under("shop", "close")));
    }
  }
  void PauseForTenMinutes() {
    scene->Pause(true);
    clock.Advance(600.0);
    scene->Pause(false);
  }
  /// A second pack asked for while the first is still open.
  void BuyAnother() { PressInShop("buy_pq_550_gems"); }
};

class PackFailureTest;

/// One way the store lets the player down while they buy a pack of 100 gems, and what they end
/// up with.
struct PackCase {
  const char* name;
  std::function<void(FakeStore&)> service;  ///< set before the game starts
  /// What happens 0.5 s after the player pressed Buy (the store answers after 1 s); may be empty.
  std::function<void(PackFailureTest&)> meanwhile;
  // The outcome, 30 s later.
  int gems;
  const char* told;     ///< what the toast said last; empty: nothing
  const char* caption;  ///< the pack's button then
  bool packLit;         ///< the pack can be bought again
};

void PrintTo(const PackCase& row, std::ostream* out) { *out << row.name; }

class PackFailureTest : public StoreFailureFixture, public ::testing::WithParamInterface<PackCase> {
 protected:
  void SetUp() override {
    if (GetParam().service) GetParam().service(store);
    StoreFailureFixture::SetUp();
  }
};

TEST_P(PackFailureTest, TheGameGoesOnAndAPackIsPaidOnceOnlyWhenTheStoreConfirmsIt) {
  const PackCase& row = GetParam();
  Play(1.0);  // the store has started, when it can
  ASSERT_TRUE(Press("shop_button"));
  if (Lit("buy_pq_100_gems")) {
    PressInShop("buy_pq_100_gems");
  } else {
    Purchases().BuyProductID("pq_100_gems");  // as a call from elsewhere would
  }
  if (row.meanwhile) {
    Play(0.5);
    row.meanwhile(*this);
  }
  Play(30.0);

  EXPECT_EQ(State().gems, row.gems);
  EXPECT_EQ(toasts.empty() ? std::string() : toasts.back(), row.told);
  EXPECT_EQ(Caption("buy_pq_100_gems"), row.caption);
  EXPECT_EQ(Lit("buy_pq_100_gems"), row.packLit);
  EXPECT_TRUE(StillSteps());
}

INSTANTIATE_TEST_SUITE_P(
    Store, PackFailureTest,
    ::testing::Values(
        PackCase{"Works", nullptr, nullptr, 100, kThanksGems, "$0.99", true},
        // Time-outs: the store never answers.
        PackCase{"StartNeverAnswers", [](FakeStore& s) { s.initializeSeconds = kNever; }, nullptr, 0, kCantConnect,
                 "...", false},
        // Still open: the pack shows it is being bought, and a second purchase waits its turn.
        PackCase{"PurchaseNeverAnswers", [](FakeStore& s) { s.purchaseSeconds = kNever; }, nullptr, 0, "",
                 "Purchasing...", true},
        PackCase{"PurchaseNeverAnswersAndTheNextIsRefused", [](FakeStore& s) { s.purchaseSeconds = kNever; },
                 &PackFailureTest::BuyAnother, 0, kCantPurchase, "Purchasing...", true},
        // Failures: the store answers with an error.
        PackCase{"StartFails",
                 [](FakeStore& s) { s.failInitializeWith = platform::InitializationFailureReason::StoreUnavailable; },
                 nullptr, 0, kCantConnect, "...", false},
        PackCase{"PurchaseDeclined",
                 [](FakeStore& s) { s.failPurchasesWith = platform::PurchaseFailureReason::Declined; }, nullptr, 0,
                 kCantPurchase, "$0.99", true},
        PackCase{"PurchaseCancelled",
                 [](FakeStore& s) { s.failPurchasesWith = platform::PurchaseFailureReason::Cancelled; }, nullptr, 0,
                 kCantPurchase, "$0.99", true},
        // Every answer twice: one purchase, one payment.
        PackCase{"EveryAnswerTwice", [](FakeStore& s) { s.answerTwice = true; }, nullptr, 100, kThanksGems, "$0.99",
                 true},
        // Late: the store answers after twenty seconds, after the player did something else.
        PackCase{"AnswerAfterThePlayerClosedTheShop", [](FakeStore& s) { s.purchaseSeconds = 20.0; },
                 &PackFailureTest::CloseTheShop, 100, kThanksGems, "$0.99", true},
        PackCase{"AnswerAfterALevelChange", [](FakeStore& s) { s.purchaseSeconds = 20.0; },
                 &PackFailureTest::ChangeLevel, 100, kThanksGems, "$0.99", true},
        PackCase{"AnswerAfterAPauseAndResume", [](FakeStore& s) { s.purchaseSeconds = 20.0; },
                 &PackFailureTest::PauseForTenMinutes, 100, kThanksGems, "$0.99", true}),
    [](const ::testing::TestParamInfo<PackCase>& row) { return std::string(row.param.name); });

/// A Mac, where the special offer can be restored, whose player bought it on another install.
class RestoreFailureTest : public StoreFailureFixture {
 protected:
  void SetUp() override {
    store.owned = {"pq_special_offer"};
    platform.runtimePlatform = platform::RuntimePlatform::OSXPlayer;
    StoreFailureFixture::SetUp();
  }
  bool Permanent() { return AdManager::current->bonusStarted == -1 && State().multipliers.adBonus == 2.0f; }
};

TEST_F(RestoreFailureTest, ARestoreAnsweredTwiceGivesTheBonusBackWithoutGems) {
  store.answerTwice = true;
  Play(1.0);
  PressInShop("restore_button");
  Play(3.0);
  EXPECT_TRUE(Permanent());
  EXPECT_EQ(State().gems, 0);
  EXPECT_EQ(Told(kRestoring), 1);
}

// A gem pack bought while a restore was on its way cleared the restoring flag, and the restored
// offer then paid its 150 gems again.
TEST_F(RestoreFailureTest, APackBoughtWhileARestoreIsOnItsWayDoesNotMakeTheRestoredOfferPayGems) {
  store.restoreSeconds = 2.0;
  Play(1.0);
  PressInShop("restore_button");
  PressInShop("buy_pq_100_gems");
  Play(5.0);
  EXPECT_TRUE(Permanent());
  EXPECT_EQ(State().gems, 100) << "the pack's gems, and no more";
}

TEST_F(RestoreFailureTest, ARestoreThatCannotLookRestoresNothingAndTheGameGoesOn) {
  store.failRestores = true;
  Play(1.0);
  PressInShop("restore_button");
  Play(3.0);
  EXPECT_EQ(Told(kRestoring), 1) << "the store's answer, whatever it was";
  EXPECT_FALSE(Permanent());
  EXPECT_FALSE(Purchases().isRestoring) << "a restore that found nothing is over";
  EXPECT_EQ(State().gems, 0);
  EXPECT_TRUE(StillSteps());
}

/// A Mac whose player has not bought the special offer yet.
class OfferFailureTest : public StoreFailureFixture {
 protected:
  void SetUp() override {
    platform.runtimePlatform = platform::RuntimePlatform::OSXPlayer;
    StoreFailureFixture::SetUp();
  }
};

// The restore pressed while the purchase was still on its way set the restoring flag, and the
// purchase the player paid for then came without its 150 gems.
TEST_F(OfferFailureTest, AnOfferBoughtJustBeforeARestoreStillPaysItsGems) {
  store.purchaseSeconds = 2.0;
  Play(1.0);
  PressInShop("special_offer_button");
  PressInShop("restore_button");
  Play(5.0);
  EXPECT_EQ(State().gems, IAPManager::SPECIAL_OFFER_GEMS);
  EXPECT_EQ(AdManager::current->bonusStarted, -1);
  EXPECT_EQ(Told(kThanksOffer), 1) << "bought once, thanked once";
}

TEST_F(OfferFailureTest, AnOfferAnsweredTwicePaysOnce) {
  store.answerTwice = true;
  Play(1.0);
  PressInShop("special_offer_button");
  Play(3.0);
  EXPECT_EQ(State().gems, IAPManager::SPECIAL_OFFER_GEMS);
  EXPECT_EQ(Told(kThanksOffer), 1);
  EXPECT_EQ(Caption("special_offer_button"), IAPManager::OWNED_TEXT);
  EXPECT_FALSE(Lit("special_offer_button"));
}

}  // namespace
