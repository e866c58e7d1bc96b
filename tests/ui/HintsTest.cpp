/*
 * Plays the whole game on a save file and checks which hint shows, what takes it away and what is
 * remembered of it. The tests act through money events, blown-up levels and button presses, run a
 * frame so the hints can react, and then read the hint on show and the seen flags from
 * Hints::current. A new game opens on the tap hint, so tests of later hints clear it first.
 * Restarts go through the save file, and the last suite deletes hint keys from that file to get
 * the saves of older games.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/GameScene.h"
#include "core/BallList.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/PurchaseHandler.h"
#include "persistence/SaveManager.h"
#include "playfield/Block.h"
#include "playfield/Game.h"
#include "progression/PerksManager.h"
#include "support/SavedGameFixture.h"
#include "ui/Hints.h"

namespace {

/// The real game on a save file, played from a new game as a first-time player plays it.
class HintsTest : public SavedGameFixture {
 protected:
  std::optional<HintKind> Showing() const { return Hints::current->showing(); }
  // The flags are indexed by the enum's own value, so the order of HintKind decides which flag is
  // read.
  bool Seen(HintKind kind) const { return Hints::current->seen[static_cast<std::size_t>(kind)]; }
  void GiveMoney(std::int64_t amount) { GameEvents::current->ChangeMoney(amount, false); }
  /// One tap on the middle of a block still standing, as a finger would.
  void TapABlock() {
    Block* block = scene->FindComponent<Block>();
    ASSERT_NE(block, nullptr);
    const float unit = Game::current->blockUnit;
    // The block's position is used as its corner, so half a block unit on each axis reaches the
    // middle: a corner at (2, 3) with a unit of 1 is tapped at (2.5, 3.5).
    const platform::Vec3 corner = block->Owner().Position();
    ASSERT_EQ(TapField({corner.x + unit / 2, corner.y + unit / 2}), platform::TapOutcome::Field);
  }
  /// A new game opens on the tap hint; the player does as it says.
  void TapAsTheFirstHintSays() {
    Frames(1);
    ASSERT_EQ(Showing(), HintKind::TapBlocks);
    TapABlock();
    Frames(1);
    ASSERT_FALSE(Showing());
  }
  void PlayToLevel(int level) {
    // The level is read afresh each round, after a second of play in which the next one can
    // arrive. If the game is already at `level` or beyond, nothing is blown up.
    while (GameState::current->level < level) {
      Game::current->BlowUpLevel();
      Seconds(1.0);
    }
  }
  /// Whether the highlight shows and lies over the middle of the widget as laid out now.
  bool MarkerOver(const platform::GameObject& widget) {
    if (!Shown("hint_marker")) return false;
    // Both centres are worked out at the time of the call, so the check holds after the layout has
    // moved. A difference under 1 on each axis allows for rounding.
    const platform::Vec2 marker = CentreOf(Object("hint_marker"));
    const platform::Vec2 target = CentreOf(widget);
    return std::abs(marker.x - target.x) < 1.0f && std::abs(marker.y - target.y) < 1.0f;
  }
  std::string SwitchText() { return Object("hints_switch").GetComponentInChildren<platform::Text>()->text; }
  void ToggleInTheSettings() {
    ASSERT_TRUE(Press("settings_button"));
    ASSERT_TRUE(Press("hints_switch"));
    // The settings are closed again so that they do not cover the field, and the frame after that
    // lets the hints act on the new setting.
    ASSERT_TRUE(PressUnder("settings", "close"));
    Frames(1);
  }
  void SaveAndRestart() {
    // The save has to succeed before the restart, because the restarted game is read from that
    // file.
    ASSERT_TRUE(SaveManager::current->SaveGameState());
    Restart();
    Frames(1);
  }
};

TEST_F(HintsTest, EachHintShowsAtItsMomentPointsAtItsButtonAndGoesWhenItsStepIsTaken) {
  // The blocks themselves, from the first frame of a new game, until the player taps one.
  Frames(2);
  ASSERT_EQ(Showing(), HintKind::TapBlocks);
  EXPECT_TRUE(Shown("hint_strip"));
  EXPECT_EQ(TextOf("hint_text"), "Tap the blocks to break them for money");
  EXPECT_FALSE(Shown("hint_marker")) << "no button to light: the field is the target";
  // Money arrives here without a tap, which must leave the tap hint standing.
  GiveMoney(1);
  Frames(1);
  EXPECT_EQ(Showing(), HintKind::TapBlocks) << "money a ball earned is not the player's tap";
  TapABlock();
  Frames(1);
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(Shown("hint_strip"));

  // The first ball: nothing until the money covers it.
  GiveMoney(BallList::GetBallCost("basic") - 1 - GameState::current->money);
  // The money now stands exactly one below the price. If a ball cost 10 and 1 were in hand, 10 - 1
  // - 1 = 8 would be given, making 9.
  Frames(1);
  EXPECT_FALSE(Showing()) << "a dollar short";
  GiveMoney(1);
  Frames(1);
  ASSERT_EQ(Showing(), HintKind::BuyBall);
  EXPECT_TRUE(Shown("hint_strip"));
  EXPECT_EQ(TextOf("hint_text"), "Tap Balls \u25BC to buy another ball");
  EXPECT_TRUE(MarkerOver(Object("balls_button")));

  ASSERT_TRUE(Press("balls_button"));
  // Opening the shop hides the strip, but the hint goes on: the marker moves from the bar button
  // to the buy button in the ball's row.
  Frames(1);
  EXPECT_FALSE(Shown("hint_strip")) << "the open shop covers the field";
  EXPECT_TRUE(MarkerOver(Under("ball_row_basic", "buy_button"))) << "in the shop the buy button is lit";
  ASSERT_TRUE(PressUnder("ball_row_basic", "buy_button"));
  Frames(1);
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(Shown("hint_marker"));

  // The first unlock comes due while the shop is open: it waits until the field can be seen.
  GiveMoney(BallList::current->unlockCost);
  Frames(1);
  EXPECT_FALSE(Showing());
  // This press closes the shop, which lets the waiting unlock hint appear; the next press on the
  // same button opens it again to reach the unlock row.
  ASSERT_TRUE(Press("balls_button"));
  Frames(1);
  ASSERT_EQ(Showing(), HintKind::UnlockKind);
  EXPECT_EQ(TextOf("hint_text"), "Tap Balls \u25BC to unlock a new kind of ball");
  ASSERT_TRUE(Press("balls_button"));
  Frames(1);
  EXPECT_TRUE(MarkerOver(Under("unlock_row", "unlock_button")));
  ASSERT_TRUE(PressUnder("unlock_row", "unlock_button"));
  Frames(1);
  EXPECT_FALSE(Shown("hint_marker")) << "nothing is lit under the unlock question";
  // Opening the unlock question does not finish the step. The hint goes once a kind has been
  // chosen.
  ASSERT_TRUE(PressUnder("unlock_ball", "unlock_choice_1"));
  Frames(1);
  EXPECT_FALSE(Showing());
  // The shop must be closed before the perk part, since a strip is not shown while a panel covers
  // the field.
  ASSERT_TRUE(Press("balls_button"));

  // The first perk, at the first perk level.
  PlayToLevel(GameState::current->nextPerkLevel);
  Frames(1);
  ASSERT_EQ(Showing(), HintKind::ClaimPerk);
  EXPECT_TRUE(Shown("hint_strip"));
  EXPECT_TRUE(MarkerOver(Object("perks_button")));
  ASSERT_TRUE(Press("perks_button"));
  ASSERT_TRUE(Press("perk_choice_1"));
  Frames(1);
  EXPECT_FALSE(Showing());
  EXPECT_TRUE(Seen(HintKind::BuyBall) && Seen(HintKind::UnlockKind) && Seen(HintKind::ClaimPerk));
}

TEST_F(HintsTest, OneShowsAtATimeEarliestStepFirstAndNoneReturnsAfterARestart) {
  TapAsTheFirstHintSays();
  GiveMoney(100'000);  // both the ball and the unlock at once
  Frames(1);
  ASSERT_EQ(Showing(), HintKind::BuyBall);
  // Closing a hint by hand marks it as seen just as taking its step does, so the next one due
  // shows a frame later.
  ASSERT_TRUE(Press("hint_close"));
  Frames(1);
  ASSERT_EQ(Showing(), HintKind::UnlockKind) << "the next waits its turn";
  ASSERT_TRUE(Press("hint_close"));
  Frames(1);
  EXPECT_FALSE(Showing());

  SaveAndRestart();
  // Several frames pass, so that a hint coming back late would be caught as well.
  Frames(5);
  EXPECT_FALSE(Showing()) << "both were seen, and the money still covers both steps";
  EXPECT_TRUE(Seen(HintKind::BuyBall));
  EXPECT_TRUE(Seen(HintKind::UnlockKind));
  EXPECT_FALSE(Seen(HintKind::ClaimPerk));
  // The perk hint was never due before the restart, so its flag was saved as unseen and it may
  // still show.
  PlayToLevel(GameState::current->nextPerkLevel);
  Frames(1);
  EXPECT_EQ(Showing(), HintKind::ClaimPerk) << "the one not yet seen still comes";
}

TEST_F(HintsTest, AHintNotActedOnGoesAfterItsTimeOnScreenAndTimeUnderAPanelDoesNotCount) {
  TapAsTheFirstHintSays();
  GiveMoney(BallList::GetBallCost("basic"));
  Frames(1);
  ASSERT_EQ(Showing(), HintKind::BuyBall);
  ASSERT_TRUE(Press("boosts_button"));
  // The panel stays open for longer than a hint's whole time on screen. If that time counted, the
  // hint would be gone before the panel closed.
  Seconds(Hints::kShowSeconds + 10.0);
  EXPECT_EQ(Showing(), HintKind::BuyBall) << "hidden under the boosts, it has not been read";
  EXPECT_TRUE(MarkerOver(Object("balls_button"))) << "the bar stays lit above the panel";
  ASSERT_TRUE(Press("boosts_button"));
  // Now the visible time runs: one second short of the limit the hint still stands, and two
  // seconds later, one past the limit, it has gone.
  Seconds(Hints::kShowSeconds - 1.0);
  EXPECT_EQ(Showing(), HintKind::BuyBall);
  Seconds(2.0);
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(Shown("hint_strip"));
  Seconds(5.0);
  EXPECT_FALSE(Showing()) << "the step is still open, but the hint was seen";
}

TEST_F(HintsTest, SwitchedOffNoneShowsAcrossARestartAndSwitchedOnTheUnseenOnesCome) {
  TapAsTheFirstHintSays();
  EXPECT_EQ(SwitchText(), "On");
  GiveMoney(100'000);
  Frames(1);
  ASSERT_EQ(Showing(), HintKind::BuyBall);
  // The ball hint is on show when the switch goes off, and that counts as seeing it. This is why
  // the unlock hint, not the ball hint, comes when hints are switched on again at the end.
  ToggleInTheSettings();
  EXPECT_EQ(SwitchText(), "Off");
  EXPECT_FALSE(Showing()) << "switching off takes the hint on show away";
  Seconds(3.0);
  EXPECT_FALSE(Showing()) << "the unlock is due, but hints are off";
  EXPECT_FALSE(Shown("hint_strip"));

  SaveAndRestart();
  // The switch itself is part of the save, so it is still off after the restart.
  EXPECT_EQ(SwitchText(), "Off");
  Seconds(3.0);
  EXPECT_FALSE(Showing());

  ToggleInTheSettings();
  EXPECT_EQ(SwitchText(), "On");
  Frames(1);
  EXPECT_EQ(Showing(), HintKind::UnlockKind) << "the ball hint was seen before the switch went off";
}

/// A save written before the game had hints, or before it had the tap hint: the same game, those
/// keys gone.
struct OlderSaveCase {
  const char* name;
  const char* droppedKeys;            ///< an SQL LIKE pattern
  std::function<void()> play;         ///< how far the game had gone
  std::optional<HintKind> firstHint;  ///< what its player is shown first, if anything
};
// GoogleTest finds this by argument type and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const OlderSaveCase& each, std::ostream* out) { *out << each.name; }

class OlderSaveTest : public HintsTest, public ::testing::WithParamInterface<OlderSaveCase> {
 protected:
  void DropTheHintKeys() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    // In a LIKE pattern % stands for any run of characters, so "hint%" takes every key that begins
    // with hint, while "hint_seen_tap%" takes the tap hint's key and leaves the others.
    const std::string drop = std::string("DELETE FROM save_values WHERE key LIKE '") + GetParam().droppedKeys + "'";
    ASSERT_EQ(sqlite3_exec(db, drop.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // At least one row must go, or the case would be running on an ordinary save and prove nothing
    // about older ones.
    EXPECT_GT(sqlite3_changes(db), 0);
    sqlite3_close(db);
  }
};

TEST_P(OlderSaveTest, AGameAlreadyUnderWayGetsNoBeginnersHints) {
  Frames(1);
  GetParam().play();
  Frames(1);
  ASSERT_TRUE(SaveManager::current->SaveGameState());
  // The order matters: the scene goes first, then the platform's pointer, then the store it
  // pointed to, so nothing is left using a store that is gone. Only then is the file edited, and
  // Restart reads the edited file.
  scene.reset();
  platform.saveStore = nullptr;
  store.reset();
  DropTheHintKeys();
  Restart();
  Frames(1);

  // This covers both a ball and an unlock, so a hint that stays away does so because it counts as
  // seen, not because its step is out of reach.
  GiveMoney(100'000);
  Frames(1);
  if (GetParam().firstHint) {
    EXPECT_EQ(Showing(), GetParam().firstHint);
  } else {
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(Seen(HintKind::BuyBall) && Seen(HintKind::UnlockKind) && Seen(HintKind::ClaimPerk));
  }
}

// Without hint keys, the loaded game itself decides. No money means the tap hint is still to come;
// some money, such as 4, counts the tap as done and leaves the ball hint first. A bought ball, an
// unlocked kind or a claimed perk marks the three later hints as seen, which is the nullopt case.
// The money the test adds after loading does not count as a tap, so "Untouched" still shows the
// tap hint.
INSTANTIATE_TEST_SUITE_P(
    Cases, OlderSaveTest,
    ::testing::Values(OlderSaveCase{"Untouched", "hint%", [] {}, HintKind::TapBlocks},
                      OlderSaveCase{"SomeMoneyEarned", "hint%", [] { GameEvents::current->ChangeMoney(4, false); },
                                    HintKind::BuyBall},
                      OlderSaveCase{"ABallBought", "hint%",
                                    [] {
                                      GameEvents::current->ChangeMoney(100, false);
                                      PurchaseHandler::current->BuyBall("basic");
                                    },
                                    std::nullopt},
                      OlderSaveCase{"AKindUnlocked", "hint%",
                                    [] {
                                      GameEvents::current->ChangeMoney(1000, false);
                                      // The kinds on offer have to be set before front() can be
                                      // taken from them.
                                      BallList::current->SetNextKinds();
                                      BallList::current->UnlockBall(BallList::current->nextKinds.front());
                                    },
                                    std::nullopt},
                      OlderSaveCase{"APerkClaimed", "hint%",
                                    [] {
                                      // Setting the level directly makes the first perk due
                                      // without playing up to it.
                                      GameState::current->level = GameState::current->nextPerkLevel;
                                      PerksManager::current->ClaimPerk(0);
                                    },
                                    std::nullopt},
                      // Saved with the other hints but before the tap hint, the tap not yet taken.
                      OlderSaveCase{"NoTapKeyOnANewGame", "hint_seen_tap%", [] {}, HintKind::TapBlocks},
                      OlderSaveCase{"NoTapKeyAfterMoneyCame", "hint_seen_tap%",
                                    [] { GameEvents::current->ChangeMoney(4, false); }, HintKind::BuyBall}),
    [](const ::testing::TestParamInfo<OlderSaveCase>& each) { return std::string(each.param.name); });

}  // namespace
