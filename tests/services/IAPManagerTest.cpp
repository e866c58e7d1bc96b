/*
 * Drives the in-app shop inside the whole simulated game and checks what the player ends up with:
 * captions, toasts, gems, the bonus and the log. A test presses a shop button or calls the manager
 * directly, then steps game time until the fake store's answer has come back, and only then looks
 * at the result. Derived fixtures change the store or the runtime platform first and call the base
 * SetUp last, since the first scene already starts the store with those settings.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "platform/Widgets.h"
#include "platform/services/FakeStore.h"
#include "services/AdManager.h"
#include "services/IAPManager.h"
#include "support/GameFixture.h"
#include "ui/Toast.h"

namespace {

using platform::PurchaseFailureReason;

/// The whole game with the headless store, which sets up in 0.5 s of game time and answers a
/// purchase 1 s after it begins, as if the player confirmed at once. Its prices are set before
/// the first scene starts it.
class IAPManagerTest : public GameFixture {
 protected:
  platform::FakeStore& store = simulated.store;

  void SetUp() override {
    // pq_2500_gems is left out on purpose: the price test relies on the store falling back to its
    // own "$0.99" for it.
    store.prices = {{"pq_special_offer", "$4.99"}, {"pq_100_gems", "$0.99"}, {"pq_550_gems", "$4.99"}};
    GameFixture::SetUp();
  }

  // Looked up at each call rather than kept, because NewGame replaces the scene in the middle of a
  // test.
  IAPManager& Purchases() { return *IAPManager::current; }
  int Gems() { return GameState::current->gems; }
  std::string Caption(const std::string& button) {
    return Under(button, "caption").GetComponent<platform::Text>()->text;
  }
  bool Interactable(const std::string& button) { return Object(button).GetComponent<platform::Button>()->interactable; }
  // Twice the store's 0.5 s set-up, so the prices have reached the captions when it returns.
  void UntilReady() { Seconds(1.0); }
  /// The messages the toast shows over the next seconds, frame by frame, in order.
  std::vector<std::string> ToastsOver(double seconds) {
    // Only changes are recorded. With "A" on show at the call and frames reading A, B, B, C, the
    // result is {B, C}: the text already up is left out, and a message that directly follows
    // itself counts once.
    std::vector<std::string> shown;
    const std::string before = TextOf("toast_text");
    // The elapsed time is the frame number times the step, not a running sum, so rounding errors
    // don't add up over a long wait.
    for (int frame = 0; frame * platform::Time::kFixedStepSeconds < seconds; ++frame) {
      Frames(1);
      const std::string now = TextOf("toast_text");
      if (now != (shown.empty() ? before : shown.back())) shown.push_back(now);
    }
    return shown;
  }
  /// Opens the shop from the header and presses the button, as the player does.
  void PressInShop(const std::string& button) {
    // A shop that is already open is left alone, which lets a test press a second button while the
    // first purchase is still under way.
    if (!Shown("shop")) {
      ASSERT_TRUE(Press("shop_button"));
    }
    // A failed ASSERT_TRUE returns from this helper only, so the calling test carries on to its
    // own checks. The macro also needs the function to return void.
    ASSERT_TRUE(Press(Under("shop", button)));
  }
};

TEST_F(IAPManagerTest, TheStoresPricesReachTheShopOnceItIsReady) {
  EXPECT_EQ(Caption("buy_pq_100_gems"), "...");
  EXPECT_FALSE(Interactable("buy_pq_100_gems"));
  UntilReady();
  EXPECT_TRUE(log.Contains("Shop is READY"));
  EXPECT_EQ(Caption("special_offer_button"), "$4.99");
  EXPECT_EQ(Caption("buy_pq_100_gems"), "$0.99");
  EXPECT_EQ(Caption("buy_pq_550_gems"), "$4.99");
  EXPECT_EQ(Caption("buy_pq_2500_gems"), "$0.99") << "the headless store's price for what it was not told";
  for (const char* button : {"special_offer_button", "buy_pq_100_gems", "buy_pq_2500_gems", "restore_button"}) {
    EXPECT_TRUE(Interactable(button)) << button;
  }
}

struct PurchaseCase {
  const char* name;
  // Empty means the store lets the purchase through; otherwise it is the reason the store gives
  // for refusing it.
  std::optional<PurchaseFailureReason> failure;
  int gems;
  const char* toast;
  const char* logged;  ///< empty: no failure line
};

// Kept apart from IAPManagerTest so that the plain TEST_F cases can go on using that fixture
// without a parameter.
class IAPPurchaseTableTest : public IAPManagerTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(IAPPurchaseTableTest, APackPurchaseEndsWithItsPriceBackAndTheRightWord) {
  const PurchaseCase& purchase = GetParam();
  store.failPurchasesWith = purchase.failure;
  UntilReady();
  PressInShop("buy_pq_550_gems");
  EXPECT_EQ(Caption("buy_pq_550_gems"), "Purchasing...");
  EXPECT_EQ(Caption("buy_pq_100_gems"), "$0.99") << "only the pack being bought";
  // The store answers 1 s after the press. This stops halfway, with nothing paid yet; the further
  // 1.0 s below reaches 1.5 s, safely past the answer.
  Seconds(0.5);
  EXPECT_EQ(Caption("buy_pq_550_gems"), "Purchasing...") << "until the store answers";
  EXPECT_EQ(Gems(), 0);

  Seconds(1.0);
  EXPECT_EQ(Caption("buy_pq_550_gems"), "$4.99");
  EXPECT_EQ(Gems(), purchase.gems);
  EXPECT_EQ(TextOf("toast_text"), purchase.toast);
  // The success row has an empty text here, and for it the test demands that no failure line was
  // logged at all.
  if (*purchase.logged != '\0') {
    EXPECT_TRUE(log.Contains(purchase.logged));
  } else {
    EXPECT_FALSE(log.Contains("OnPurchaseFailed"));
  }
  EXPECT_TRUE(Shown("shop")) << "the player may buy again";
}

// The player reads the same words whatever the reason; only the log line tells the failures apart.
constexpr const char* kFailedToast = "Can't purchase this product! Please try again later";

// The last argument names each case after its row. GoogleTest needs these names to be unique and
// made of letters, digits or underscores, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Cases, IAPPurchaseTableTest,
    ::testing::Values(
        PurchaseCase{"Success", std::nullopt, 550, "Thank you for your purchase! Enjoy your Gems", ""},
        PurchaseCase{"Cancelled", PurchaseFailureReason::Cancelled, 0, kFailedToast,
                     "OnPurchaseFailed: FAIL. Product: 'pq_550_gems', PurchaseFailureReason: Cancelled"},
        PurchaseCase{"Declined", PurchaseFailureReason::Declined, 0, kFailedToast,
                     "OnPurchaseFailed: FAIL. Product: 'pq_550_gems', PurchaseFailureReason: Declined"},
        PurchaseCase{"Unavailable", PurchaseFailureReason::Unavailable, 0, kFailedToast,
                     "OnPurchaseFailed: FAIL. Product: 'pq_550_gems', PurchaseFailureReason: Unavailable"},
        PurchaseCase{"Pending", PurchaseFailureReason::Pending, 0, kFailedToast,
                     "OnPurchaseFailed: FAIL. Product: 'pq_550_gems', PurchaseFailureReason: Pending"},
        PurchaseCase{"StoreUnavailable", PurchaseFailureReason::StoreUnavailable, 0, kFailedToast,
                     "OnPurchaseFailed: FAIL. Product: 'pq_550_gems', PurchaseFailureReason: StoreUnavailable"}),
    [](const ::testing::TestParamInfo<PurchaseCase>& purchaseCase) { return std::string(purchaseCase.param.name); });

TEST_F(IAPManagerTest, AnAnswerArrivingTwicePaysOnce) {
  store.answerTwice = true;
  UntilReady();
  PressInShop("buy_pq_100_gems");
  // Well past the 1 s answer, leaving time for the repeated one to arrive. Were it paid as well,
  // the count would be 200.
  Seconds(3.0);
  EXPECT_EQ(Gems(), 100);
}

TEST_F(IAPManagerTest, ASecondPurchaseWhileTheFirstIsOpenIsRefusedAndTheFirstStillPays) {
  UntilReady();
  PressInShop("buy_pq_100_gems");
  PressInShop("buy_pq_550_gems");
  // Two frames are enough for the refusal but far short of the first purchase's 1 s, so that one
  // must still read "Purchasing...". The second after that completes it: 100 gems, not 650.
  Frames(2);
  EXPECT_EQ(Caption("buy_pq_550_gems"), "$4.99");
  EXPECT_TRUE(log.Contains("PurchaseFailureReason: Pending"));
  EXPECT_EQ(Caption("buy_pq_100_gems"), "Purchasing...");
  Seconds(1.0);
  EXPECT_EQ(Gems(), 100);
}

TEST_F(IAPManagerTest, AProductTheShopDoesNotSellIsAnInvalidId) {
  UntilReady();
  Purchases().BuyProductID("pq_9_gems");
  EXPECT_EQ(TextOf("toast_text"), "Invalid product id");
  EXPECT_TRUE(log.Contains("Warning: the store does not sell pq_9_gems now"));
  // Longer than a purchase takes, so one that had slipped through to the store would show up in
  // both counts below.
  Seconds(2.0);
  EXPECT_EQ(store.purchases(), 0);
  EXPECT_EQ(Gems(), 0);
}

// UntilReady is left out here, so the store is still setting up. The manager is called directly
// because the buy button is dimmed at this point, and the toast is read without running a frame.
TEST_F(IAPManagerTest, BeforeTheStoreIsReadyBuyingAndRestoringCannotConnect) {
  Purchases().BuyProductID("pq_100_gems");
  EXPECT_EQ(TextOf("toast_text"), "Can't connect to the store");
  Purchases().RestorePurchases();
  EXPECT_EQ(TextOf("toast_text"), "Can't connect to the store");
  EXPECT_EQ(Caption("buy_pq_100_gems"), "...");
  EXPECT_EQ(store.purchases(), 0);
}

TEST_F(IAPManagerTest, RestoringOnLinuxHasNothingToRestore) {
  UntilReady();
  PressInShop("restore_button");
  EXPECT_EQ(TextOf("toast_text"), "Nothing to restore");
  // The flag is already clear right after the press, with no frame run; in the Apple case below it
  // stays set until the restore is over.
  EXPECT_FALSE(Purchases().isRestoring);
}

TEST_F(IAPManagerTest, TheSpecialOfferMakesTheBonusPermanentAndIsNotSoldTwice) {
  UntilReady();
  PressInShop("special_offer_button");
  EXPECT_EQ(Caption("special_offer_button"), "$4.99") << "the offer's label keeps its price while it is bought";
  Seconds(1.5);
  EXPECT_EQ(Gems(), IAPManager::SPECIAL_OFFER_GEMS);
  // A start of -1 marks the bonus as permanent, so the counter shows no remaining time and never
  // ends it.
  EXPECT_EQ(AdManager::current->bonusStarted, -1);
  EXPECT_TRUE(AdManager::current->isBonusActive);
  EXPECT_EQ(GameState::current->multipliers.adBonus, 2.0f);
  EXPECT_EQ(TextOf("toast_text"), "Thank you for your purchase! Hope you are enjoying our game");
  EXPECT_EQ(TextOf("bonus_counter"), "Permanent 2x Bonus");
  EXPECT_EQ(Caption("special_offer_button"), IAPManager::OWNED_TEXT);
  EXPECT_FALSE(Interactable("special_offer_button"));

  // Asked for again all the same (not through its dimmed button): the store refuses it.
  Purchases().BuyNonConsumable();
  Seconds(1.5);
  EXPECT_EQ(Gems(), IAPManager::SPECIAL_OFFER_GEMS);
  EXPECT_TRUE(log.Contains("Product: 'pq_special_offer', PurchaseFailureReason: AlreadyOwned"));
  EXPECT_EQ(TextOf("toast_text"), kFailedToast);

  ASSERT_TRUE(Press(Under("shop", "close")));
  EXPECT_TRUE(Press("bonus_button"));
  EXPECT_FALSE(Shown("watch_ad")) << "a permanent bonus has no ad to offer";
}

/// A Mac whose player bought the special offer on another install: the store has its receipt.
class IAPManagerAppleTest : public IAPManagerTest {
 protected:
  void SetUp() override {
    store.owned = {"pq_special_offer"};
    // Before the dot, "platform" is the fixture's member; before "::" it is the namespace, as
    // lookup there considers only namespaces and types.
    platform.runtimePlatform = platform::RuntimePlatform::OSXPlayer;
    IAPManagerTest::SetUp();
  }
};

TEST_F(IAPManagerAppleTest, ARestoreGivesTheBonusBackWithoutTheGems) {
  UntilReady();
  EXPECT_EQ(Caption("special_offer_button"), IAPManager::OWNED_TEXT) << "the store has its receipt";

  PressInShop("restore_button");
  // The restore is still open after the press. Its first message must also reach the toast in a
  // later frame, since ToastsOver leaves out a text that is already up when it starts.
  EXPECT_TRUE(Purchases().isRestoring);
  // The thanks wait for the first message to end.
  EXPECT_EQ(ToastsOver(4.0), (std::vector<std::string>{"Restore in progress...",
                                                       "Thank you for your purchase! Hope you are enjoying our game"}));
  EXPECT_EQ(AdManager::current->bonusStarted, -1);
  EXPECT_EQ(GameState::current->multipliers.adBonus, 2.0f);
  // A restored receipt brings back only the bonus, whereas buying the offer also pays
  // SPECIAL_OFFER_GEMS.
  EXPECT_EQ(Gems(), 0);
  EXPECT_FALSE(Purchases().isRestoring);
}

TEST_F(IAPManagerTest, APurchaseAnsweredAfterItsSceneWasReplacedIsPaidInTheNext) {
  UntilReady();
  PressInShop("buy_pq_100_gems");
  // The store belongs to the simulated platform, not to the scene, so the open purchase outlives
  // the scene and its answer goes to the new manager.
  NewGame();  // the answer is still on its way
  Seconds(1.5);
  EXPECT_EQ(Gems(), 100);
  EXPECT_EQ(Caption("buy_pq_100_gems"), "$0.99") << "the new shop hears the store is ready too";
}

struct PackIdCase {
  const char* id;
  int gems;  ///< 0: the identifier is no pack
};

TEST_F(IAPManagerTest, OnlyDigitsBetweenThePrefixAndTheSuffixMakeAGemCount) {
  // The part between "pq_" and "_gems" must be digits alone: "007" gives 7, while a sign, a space
  // or nothing is refused. 2147483647 is the largest 32-bit int and passes; one more is refused
  // instead of wrapping. Zero counts as no pack.
  const PackIdCase cases[] = {
      {"pq_250_gems", 250},       {"pq_007_gems", 7},  {"pq_2147483647_gems", 2147483647},
      {"pq_0_gems", 0},           {"pq_-5_gems", 0},   {"pq_+5_gems", 0},
      {"pq_ 5_gems", 0},          {"pq__gems", 0},     {"pq_2147483648_gems", 0},
      {"pq_99999999999_gems", 0}, {"pq_five_gems", 0}, {"gems", 0},
  };
  UntilReady();
  for (const PackIdCase& pack : cases) {
    SCOPED_TRACE(pack.id);
    // The rows share one game, so each starts from zero. Without this the third row would add
    // 2147483647 to 257 and overflow.
    GameState::current->gems = 0;
    log.StartCapture();
    platform::Product product;
    product.id = product.storeSpecificId = pack.id;
    product.localizedPriceString = "$1.99";
    Purchases().ProcessPurchase({product});
    EXPECT_EQ(Gems(), pack.gems);
    // Compares two truths: the parse warning must appear exactly when the row pays nothing, and
    // must be absent for a valid pack.
    EXPECT_EQ(log.Contains(std::string("can't parse product id: ") + pack.id), pack.gems == 0);
  }
}

TEST_F(IAPManagerTest, AGrantWhoseSaveFailsTellsThePlayerOnceAndIsSavedLater) {
  int saves = 0;
  // Counts the attempts and fails the first three; the fourth is the first to succeed.
  Purchases().saveGame = [&] { return ++saves >= 4; };
  UntilReady();
  PressInShop("buy_pq_100_gems");
  Seconds(1.5);
  EXPECT_EQ(saves, 1) << "saved at once";
  EXPECT_EQ(TextOf("toast_text"), "Thank you for your purchase! Enjoy your Gems");

  Seconds(IAPManager::SAVE_RETRY_SECONDS);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(TextOf("toast_text"), "Your purchase could not be saved yet. The game keeps trying");
  // Puts another text on the toast, so that a second warning about the save would replace it and
  // be noticed.
  Toast::current->Show("something else");
  // Long enough for the third and fourth attempts.
  Seconds(25.0);
  EXPECT_EQ(saves, 4) << "tried until it was written, then no more";
  EXPECT_EQ(TextOf("toast_text"), "something else") << "told once";
  EXPECT_TRUE(log.Contains("the purchase is saved now"));
}

/// A store that cannot start: the game plays on without a shop.
class IAPManagerNoStoreTest : public IAPManagerTest {
 protected:
  void SetUp() override {
    store.failInitializeWith = platform::InitializationFailureReason::StoreUnavailable;
    IAPManagerTest::SetUp();
  }
};

TEST_F(IAPManagerNoStoreTest, AStoreThatCannotStartIsLoggedAndEveryBuyCannotConnect) {
  UntilReady();
  EXPECT_TRUE(log.Contains("Can't connect to shop: StoreUnavailable"));
  EXPECT_EQ(Caption("buy_pq_100_gems"), "...");
  EXPECT_FALSE(Interactable("buy_pq_100_gems"));
  Purchases().BuyProductID("pq_100_gems");
  EXPECT_EQ(TextOf("toast_text"), "Can't connect to the store");
}

/// A pack the store lists but does not sell now.
class IAPManagerSoldOutTest : public IAPManagerTest {
 protected:
  void SetUp() override {
    store.unavailable = {"pq_550_gems"};
    IAPManagerTest::SetUp();
  }
};

TEST_F(IAPManagerSoldOutTest, APackTheStoreDoesNotSellNowStaysDimmedAndIsAnInvalidId) {
  UntilReady();
  EXPECT_FALSE(Interactable("buy_pq_550_gems"));
  EXPECT_TRUE(Interactable("buy_pq_100_gems"));
  Purchases().BuyProductID("pq_550_gems");
  EXPECT_EQ(TextOf("toast_text"), "Invalid product id");
  // The price is still shown because the store lists the pack; only the button and the purchase
  // are blocked.
  EXPECT_EQ(Caption("buy_pq_550_gems"), "$4.99");
  EXPECT_EQ(store.purchases(), 0);
}

}  // namespace
