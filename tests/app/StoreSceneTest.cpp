/*
 * Plays purchases through the whole game: a press in the shop opens the store's dialog, the
 * player's answer goes back to the store, and its result shows up a frame later as gems, a toast
 * and a new caption. The fixture owns the store and hands it to the platform before the game is
 * built. Because the store outlives a single game, a second game can be started on the same
 * ledger. Tests must therefore run a frame after each answer before they check its outcome.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "platform/Keyboard.h"
#include "platform/Widgets.h"
#include "platform/services/DesktopStore.h"
#include "services/IAPManager.h"
#include "support/GameFixture.h"

namespace {

/// The whole game with the window's store: the shipped price list, a ledger in memory, and every
/// purchase asked of the player in the game's own dialog.
class StoreSceneTest : public GameFixture {
 protected:
  // A member of the fixture and not of the game, so its ledger survives NewGame.
  platform::DesktopStore desktop{simulated.mainThread, simulated.resources, &simulated.log, {}};

  // Both pointers are set before the base builds the game, so that the game starts with this store
  // and its dialog.
  void SetUp() override {
    platform.store = &desktop;
    platform.purchasePrompt = &desktop.prompt();
    GameFixture::SetUp();
    Frames(2);  // the store answers the frame after it is asked
  }

  int Gems() { return GameState::current->gems; }
  std::string Caption(const std::string& button) {
    return Under(button, "caption").GetComponent<platform::Text>()->text;
  }
  bool DialogShown() { return Shown("store_dialog"); }
  /// Opens the shop with the header's button and presses the pack's buy button, as a player does.
  void BuyFromTheShop(const std::string& button) {
    // A failed assertion leaves only this helper, not the test that called it, so the callers
    // check for themselves that the dialog is up.
    ASSERT_TRUE(Press("shop_button"));
    ASSERT_TRUE(Shown("shop"));
    ASSERT_TRUE(Press(Under("shop", button)));
    Frames(1);
  }
};

TEST_F(StoreSceneTest, APackBoughtThroughTheDialogRaisesTheGemsAndThanksThePlayer) {
  BuyFromTheShop("buy_pq_550_gems");
  EXPECT_EQ(Caption("buy_pq_550_gems"), "Purchasing...");
  ASSERT_TRUE(DialogShown());
  EXPECT_EQ(TextOf("store_dialog_product"), "550 Gems");
  EXPECT_EQ(TextOf("store_dialog_price"), "$4.99");
  EXPECT_EQ(Gems(), 0) << "nothing before the player confirms";

  ASSERT_TRUE(Press(Under("store_dialog_canvas", "store_dialog_buy")));
  EXPECT_FALSE(DialogShown());
  // Confirming closes the dialog at once, but the gems are checked only after the next frame, when
  // the purchase has come through.
  Frames(1);
  EXPECT_EQ(Gems(), 550);
  EXPECT_EQ(TextOf("gems"), "550");
  EXPECT_EQ(TextOf("toast_text"), "Thank you for your purchase! Enjoy your Gems");
  EXPECT_EQ(Caption("buy_pq_550_gems"), "$4.99");
  EXPECT_TRUE(Shown("shop")) << "the shop stays open for another purchase";
  // The default of -1 tells a key that was never written from a saved amount.
  EXPECT_EQ(platform.saveStore->GetInt("state_gems", -1), 550) << "a grant is saved at once";
}

TEST_F(StoreSceneTest, EveryPackOfTheShopIsOnSaleAtTheShippedPrices) {
  EXPECT_EQ(Caption("special_offer_button"), "$4.99");
  EXPECT_EQ(Caption("buy_pq_100_gems"), "$0.99");
  EXPECT_EQ(Caption("buy_pq_550_gems"), "$4.99");
  EXPECT_EQ(Caption("buy_pq_1200_gems"), "$9.99");
  EXPECT_EQ(Caption("buy_pq_2500_gems"), "$19.99");
  EXPECT_FALSE(log.Contains("not on sale"));
}

TEST_F(StoreSceneTest, EscOrCancelAnswersNoAndTheShopUnderTheDialogStaysOpen) {
  BuyFromTheShop("buy_pq_100_gems");
  ASSERT_TRUE(DialogShown());
  // The dialog's shade takes the taps meant for what is under it.
  EXPECT_TRUE(Press(Under("shop", "close")));
  EXPECT_TRUE(Shown("shop"));
  EXPECT_TRUE(DialogShown());

  EXPECT_TRUE(scene->keyboard().Press(platform::Key::Escape));
  EXPECT_FALSE(DialogShown());
  EXPECT_TRUE(Shown("shop")) << "Esc answered the dialog, not the menus";
  Frames(1);
  EXPECT_EQ(TextOf("toast_text"), "Can't purchase this product! Please try again later");
  EXPECT_TRUE(log.Contains("Product: 'pq_100_gems', PurchaseFailureReason: Cancelled"));
  // The caption has gone back from "Purchasing..." to the price, so the pack can be tried again.
  EXPECT_EQ(Caption("buy_pq_100_gems"), "$0.99");

  // The shop is still open, so the pack is pressed directly without the header's button.
  ASSERT_TRUE(Press(Under("shop", "buy_pq_100_gems")));
  Frames(1);
  ASSERT_TRUE(Press(Under("store_dialog_canvas", "store_dialog_cancel")));
  Frames(1);
  EXPECT_EQ(Gems(), 0);
  EXPECT_FALSE(DialogShown());
}

TEST_F(StoreSceneTest, TheOfferBoughtOnceStaysOwnedInTheNextGameOnTheSameStore) {
  BuyFromTheShop("special_offer_button");
  ASSERT_TRUE(DialogShown());
  EXPECT_EQ(TextOf("store_dialog_product"), "Special Offer");
  ASSERT_TRUE(Press(Under("store_dialog_canvas", "store_dialog_buy")));
  Frames(1);
  EXPECT_EQ(Gems(), IAPManager::SPECIAL_OFFER_GEMS);
  EXPECT_EQ(Caption("special_offer_button"), IAPManager::OWNED_TEXT);
  EXPECT_EQ(desktop.ledger().owned(), std::vector<std::string>{"pq_special_offer"});

  // Only the game is replaced. Its caption can say owned again because the store still holds the
  // purchase, and the two frames give it the same time to answer as in SetUp.
  NewGame();
  Frames(2);
  EXPECT_EQ(Caption("special_offer_button"), IAPManager::OWNED_TEXT);
  EXPECT_FALSE(Object("special_offer_button").GetComponent<platform::Button>()->interactable);
}

}  // namespace
