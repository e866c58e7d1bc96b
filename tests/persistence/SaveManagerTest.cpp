/*
 * Runs the whole game against a save file, lets it save by timer, pause, quit or direct call, and
 * checks what a restart or a resume makes of it. The exact comparison takes one snapshot of the
 * live components before Restart and one after; the other tests look at single figures, labels or
 * log lines. Components are reached through their current pointers, which have to be looked up
 * again after a restart. Seconds and Frames run the game's frames, while clock.Set jumps the wall
 * clock to stand for time away. Failed saves are produced by a second SQLite connection that holds
 * the write lock.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BallList.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/NumberFormatter.h"
#include "core/PurchaseHandler.h"
#include "persistence/SaveManager.h"
#include "playfield/Block.h"
#include "progression/BoostManager.h"
#include "progression/Perks.h"
#include "progression/PerksManager.h"
#include "progression/PrestigeManager.h"
#include "rewards/DailyBonus.h"
#include "rewards/IncomeBoost.h"
#include "rewards/OfflineEarnings.h"
#include "services/AdManager.h"
#include "support/SavedGameFixture.h"
#include "ui/SoundManager.h"

namespace {

/// Everything the save holds, read from the live components.
struct SavedValues {
  std::int64_t money = 0;
  int level = 0, prestigeLevel = 0, prestigePoints = 0, gems = 0, ownedBalls = 0, unlockedLevels = 0;
  std::int32_t wentOffline = 0;
  int maxIdleTime = 0;
  // Floating-point values are kept as their bits, so the comparison is exact: == would take 0.0
  // and -0.0 for the same value.
  std::uint32_t idleIncomeMultiplierBits = 0;
  std::uint64_t moneyPerSecBits = 0;
  Multipliers multipliers;
  int perkIndex = 0, nextPerkLevel = 0, previousPerkLevel = 0;
  std::int64_t totalEarned = 0;
  std::vector<Perk> claimedPerks, currentPerks;
  bool bonusActive = false;
  std::int32_t bonusStarted = 0;
  std::vector<std::pair<int, int>> brokenBlocks;
  OrderedMap<std::string, Boost> boosts;
  OrderedMap<std::string, PrestigePerk> prestigePerks;
  OrderedMap<std::string, BallInfo> roster;
  std::int32_t incomeBoostStarted = 0;
  bool incomeBoostActive = false;
  int incomeBoostMultiplier = 0;
  std::int32_t dailyBonusClaimed = 0;
  bool muteMusic = false, muteSound = false;

  // Copies everything, containers included, because the components it reads are replaced by a
  // restart. A new saved value needs a field, a line here and a line in ExpectSame; without the
  // last, its loss goes unnoticed.
  static SavedValues Read() {
    const GameState& s = *GameState::current;
    SavedValues v;
    v.money = s.money;
    v.level = s.level;
    v.prestigeLevel = s.prestigeLevel;
    v.prestigePoints = s.prestigePoints;
    v.gems = s.gems;
    v.ownedBalls = s.ownedBalls;
    v.unlockedLevels = s.unlockedLevels;
    v.wentOffline = s.wentOffline;
    v.maxIdleTime = s.maxIdleTime;
    v.idleIncomeMultiplierBits = std::bit_cast<std::uint32_t>(s.idleIncomeMultiplier);
    v.moneyPerSecBits = std::bit_cast<std::uint64_t>(s.moneyPerSec);
    v.multipliers = s.multipliers;
    v.perkIndex = s.perkIndex;
    v.nextPerkLevel = s.nextPerkLevel;
    v.previousPerkLevel = s.previousPerkLevel;
    v.totalEarned = s.totalEarned;
    v.claimedPerks = PerksManager::current->claimedPerks;
    v.currentPerks = PerksManager::current->currentPerks;
    v.bonusActive = AdManager::current->isBonusActive;
    v.bonusStarted = AdManager::current->bonusStarted;
    v.brokenBlocks = s.brokenBlocks;
    v.boosts = BoostManager::current->boosts;
    v.prestigePerks = PrestigeManager::current->perks;
    v.roster = s.ballState;
    v.incomeBoostStarted = IncomeBoost::current->started;
    v.incomeBoostActive = IncomeBoost::current->isActive;
    v.incomeBoostMultiplier = IncomeBoost::current->multiplier;
    v.dailyBonusClaimed = DailyBonus::current->dailyBonusClaimed;
    v.muteMusic = SoundManager::current->muteMusic;
    v.muteSound = SoundManager::current->muteSound;
    return v;
  }
};

void ExpectSame(const SavedValues& a, const SavedValues& b) {
  EXPECT_EQ(a.money, b.money);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.prestigeLevel, b.prestigeLevel);
  EXPECT_EQ(a.prestigePoints, b.prestigePoints);
  EXPECT_EQ(a.gems, b.gems);
  EXPECT_EQ(a.ownedBalls, b.ownedBalls);
  EXPECT_EQ(a.unlockedLevels, b.unlockedLevels);
  EXPECT_EQ(a.wentOffline, b.wentOffline);
  EXPECT_EQ(a.maxIdleTime, b.maxIdleTime);
  EXPECT_EQ(a.idleIncomeMultiplierBits, b.idleIncomeMultiplierBits);
  EXPECT_EQ(a.moneyPerSecBits, b.moneyPerSecBits);
  EXPECT_TRUE(a.multipliers == b.multipliers);
  EXPECT_EQ(a.perkIndex, b.perkIndex);
  EXPECT_EQ(a.nextPerkLevel, b.nextPerkLevel);
  EXPECT_EQ(a.previousPerkLevel, b.previousPerkLevel);
  EXPECT_EQ(a.totalEarned, b.totalEarned);
  EXPECT_TRUE(a.claimedPerks == b.claimedPerks);
  EXPECT_TRUE(a.currentPerks == b.currentPerks);
  EXPECT_EQ(a.bonusActive, b.bonusActive);
  EXPECT_EQ(a.bonusStarted, b.bonusStarted);
  EXPECT_EQ(a.brokenBlocks, b.brokenBlocks);
  EXPECT_TRUE(a.boosts == b.boosts);
  EXPECT_TRUE(a.prestigePerks == b.prestigePerks);
  EXPECT_TRUE(a.roster == b.roster);
  // The kinds are also compared as plain lists, so their order counts whatever the map's own ==
  // looks at, and a failure prints both orders.
  std::vector<std::string> kindsA, kindsB;
  for (const auto& entry : a.roster) kindsA.push_back(entry.first);
  for (const auto& entry : b.roster) kindsB.push_back(entry.first);
  EXPECT_EQ(kindsA, kindsB) << "the roster keeps its order";
  EXPECT_EQ(a.incomeBoostStarted, b.incomeBoostStarted);
  EXPECT_EQ(a.incomeBoostActive, b.incomeBoostActive);
  EXPECT_EQ(a.incomeBoostMultiplier, b.incomeBoostMultiplier);
  EXPECT_EQ(a.dailyBonusClaimed, b.dailyBonusClaimed);
  EXPECT_EQ(a.muteMusic, b.muteMusic);
  EXPECT_EQ(a.muteSound, b.muteSound);
}

using SaveManagerTest = SavedGameFixture;

TEST_F(SaveManagerTest, EveryValueOfAPlayedGameReadsBackExactlyAfterARestart) {
  // A game with three kinds, upgrades and broken blocks...
  GameEvents::current->ChangeMoney(1'000'000, false);
  // The kinds are unlocked in this order behind basic, and the same order is expected of the
  // picker after the restart. The money added above pays for the purchases.
  for (const char* kind : {"sniper", "scatter"}) BallList::current->UnlockBall(kind);
  for (int i = 0; i < 4; ++i) PurchaseHandler::current->BuyBall("basic");
  PurchaseHandler::current->BuySpeed("sniper");
  PurchaseHandler::current->BuyPower("scatter");
  // Long enough to break blocks, and also past the 30 s save interval, so the store already holds
  // an earlier save that the one below has to replace.
  Seconds(40);
  GameState& state = *GameState::current;
  ASSERT_EQ(state.ballState.size(), 3u);
  ASSERT_FALSE(state.brokenBlocks.empty()) << "the balls broke blocks";

  // ... and every other saved value away from its default, floats whose text needs every digit.
  const std::int32_t now = Epoch::Current();
  // This is 2^53 + 1. Passing through a double anywhere on the way would bring back
  // 9'007'199'254'740'992.
  state.money = 9'007'199'254'740'993;  // not a double
  state.totalEarned = 5'000'000'000'001;
  state.prestigeLevel = 2;
  state.prestigePoints = 7;
  state.gems = 42;
  state.unlockedLevels = 17;
  state.maxIdleTime = 16'000;
  state.idleIncomeMultiplier = 0.1f + 0.2f;
  state.moneyPerSec = 1.0 / 3.0;
  // The awkward values are deliberate: nextafter gives 0.99999994, which six digits would round to
  // 1, and 1e-40f lies below the smallest normal float, about 1.18e-38, so flushing it to zero
  // would show.
  state.multipliers =
      Multipliers(0.9f * 0.9f, 0.81f, std::nextafter(1.0f, 0.0f), 1.1f, 0.0123f, 1e-40f, 1.21f, 1.331f, 1.4641f, 2.0f);
  state.perkIndex = 3;
  state.nextPerkLevel = 80;
  state.previousPerkLevel = 40;
  // One perk stands in the list twice, with another between: the load must neither merge repeats
  // nor sort them.
  PerksManager::current->claimedPerks = {Perks::perks[0], Perks::perks[3], Perks::perks[0]};
  PerksManager::current->currentPerks = {Perks::perks[4], Perks::perks[1]};
  BoostManager::current->boosts.at("offline_income").level = 2;
  BoostManager::current->boosts.at("offline_income").value = 0.05f + 0.05f;
  BoostManager::current->boosts.at("offline_income").currentCost = 20;
  PrestigeManager::current->perks.at("ball_speed").level = 3;
  PrestigeManager::current->perks.at("ball_speed").value = 0.1f * 3.0f;
  AdManager::current->isBonusActive = true;
  // The start times lie a little in the past, so both timed bonuses are still running after the
  // restart. The income boost, 60 s into its 30 minutes, is expected to show 29:00 and to keep its
  // button disabled.
  AdManager::current->bonusStarted = now - 100;
  IncomeBoost::current->started = now - 60;
  IncomeBoost::current->isActive = true;
  IncomeBoost::current->multiplier = 3;
  DailyBonus::current->dailyBonusClaimed = now - 500;
  SoundManager::current->SetValues(true, false);

  ASSERT_TRUE(SaveManager::current->SaveGameState());
  // Read after the save, so that anything saving itself sets is included, and before Restart,
  // which replaces the components.
  const SavedValues saved = SavedValues::Read();
  Restart();

  EXPECT_TRUE(log.Contains("save file exists"));
  EXPECT_FALSE(log.Contains("Save: ")) << "a save the game wrote needs no repair";
  ExpectSame(SavedValues::Read(), saved);

  // The screen draws the loaded game: header, picker, shop, timed bonuses.
  Frames(1);
  EXPECT_EQ(TextOf("money"), "$" + NumberFormatter::format(saved.money));
  EXPECT_EQ(TextOf("levels_heading"), "17/100");
  int cards = 0;
  // The scene's list can still hold destroyed objects, so only living cards are counted. Each adds
  // 1, and the total must equal the 17 unlocked levels.
  for (const auto& object : scene->Objects())
    cards += !object->IsDestroyed() && object->name.starts_with("level_card_");
  EXPECT_EQ(cards, 17);
  EXPECT_EQ(BallList::current->unlockedKinds, (std::vector<std::string>{"basic", "sniper", "scatter"}));
  EXPECT_EQ(BallList::current->ballRows.size(), 3u);
  EXPECT_TRUE(TextOf("bonus_counter").starts_with("Bonus Active\n")) << TextOf("bonus_counter");
  EXPECT_EQ(TextOf("income_boost_status"), "29:00");
  EXPECT_FALSE(Object("income_boost_button").GetComponent<platform::Button>()->interactable);
}

TEST_F(SaveManagerTest, APlayedGameQuitAndStartedAgainShowsTheSameLevelMoneyRosterAndPicture) {
  GameEvents::current->ChangeMoney(5'000, false);
  for (int i = 0; i < 5; ++i) PurchaseHandler::current->BuyBall("basic");
  Seconds(90);
  // Quit saves but leaves the scene's objects in place, so labels and blocks can still be read
  // from it until Restart replaces them.
  scene->Quit();
  const std::string money = TextOf("money"), level = TextOf("level"), balls = TextOf("ball_count");
  std::vector<std::pair<int, int>> liveBlocks;
  for (const Block* block : scene->FindComponents<Block>()) liveBlocks.push_back(block->position);
  // The two scenes may list their blocks in different orders, so both lists are sorted before they
  // are compared.
  std::sort(liveBlocks.begin(), liveBlocks.end());
  // Without a broken block, a freshly built level would pass the comparison below too.
  ASSERT_FALSE(GameState::current->brokenBlocks.empty());

  Restart();
  Frames(1);
  EXPECT_EQ(TextOf("money"), money);
  EXPECT_EQ(TextOf("level"), level);
  EXPECT_EQ(TextOf("ball_count"), balls);
  std::vector<std::pair<int, int>> blocksAfter;
  for (const Block* block : scene->FindComponents<Block>()) blocksAfter.push_back(block->position);
  std::sort(blocksAfter.begin(), blocksAfter.end());
  EXPECT_EQ(blocksAfter, liveBlocks) << "the broken blocks stay broken";
}

TEST_F(SaveManagerTest, ThePeriodicSaveComesEveryIntervalOfFrameTime) {
  // The timer counts down in float, so the save falls within a step of the 30 s.
  Seconds(29.8);
  // The checks stand at 29.8 s and 30.2 s, which leaves room on both sides for the float
  // countdown.
  EXPECT_EQ(SaveManager::current->committedSaves(), 0);
  Seconds(0.4);
  EXPECT_EQ(SaveManager::current->committedSaves(), 1);
  EXPECT_TRUE(log.Contains("Saved game #1: went_offline=" + std::to_string(GameState::current->wentOffline) +
                           " money=" + std::to_string(GameState::current->money) + " total_earned="));

  // A new interval counts from the next save, not from now.
  SaveManager::current->saveInterval = 5.0f;
  // The first save near 30 s started another 30 s countdown, and it is now 30.2 s. At 59.6 s that
  // countdown is still running in spite of the new interval; by 60.0 s it has ended. Only the
  // second save starts one of 5 s, which is over by 65.0 s.
  Seconds(29.4);
  EXPECT_EQ(SaveManager::current->committedSaves(), 1);
  Seconds(0.4);
  EXPECT_EQ(SaveManager::current->committedSaves(), 2);
  Seconds(5.0);
  EXPECT_EQ(SaveManager::current->committedSaves(), 3);
}

TEST_F(SaveManagerTest, PauseSavesAndSchedulesTheReminderResumeClearsItAndSettlesTheTimeAwayOnce) {
  GameState::current->moneyPerSec = 10.0;
  // Time here is the test's own clock, so the pause is expected to stamp exactly this second.
  const std::int32_t pausedAt = Epoch::Current();
  scene->Pause(true);
  EXPECT_TRUE(log.Contains("PAUSE: saving GameState"));
  EXPECT_EQ(SaveManager::current->committedSaves(), 1);
  EXPECT_EQ(GameState::current->wentOffline, pausedAt);
  const std::vector<platform::ScheduledNotification> pending = simulated.notifications.Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, "Maxmimum idle time reached");
  EXPECT_EQ(pending[0].text, "Claim your offline earnings NOW!");
  // Due 14'400 s after the pause. The two hours away that follow stay below this limit, so the
  // earnings are not cut.
  EXPECT_EQ(pending[0].fireUtc, pausedAt + 4 * 3600);

  clock.Set(clock.UtcSeconds() + 2 * 3600);
  scene->Pause(false);
  EXPECT_TRUE(simulated.notifications.Pending().empty());
  EXPECT_TRUE(OfflineEarnings::current->Pending());
  // 2 h at a fifth of 10 per second.
  EXPECT_EQ(OfflineEarnings::current->earningsOffline, 14'400);

  // Resuming only makes the sum pending: 7'200 s * 10 / 5 = 14'400. The money grows when it is
  // collected, and the second resume must not make the same two hours pending again.
  const std::int64_t before = GameState::current->money;
  OfflineEarnings::current->CollectEarnings();
  scene->Pause(false);  // a second resume without a pause settles nothing
  EXPECT_FALSE(OfflineEarnings::current->Pending());
  EXPECT_EQ(GameState::current->money, before + 14'400);
}

TEST_F(SaveManagerTest, OfflineEarningsOnShowAtQuitArePaidBeforeTheQuitSave) {
  GameState::current->moneyPerSec = 10.0;
  scene->Pause(true);
  clock.Set(clock.UtcSeconds() + 3600);
  scene->Pause(false);
  ASSERT_TRUE(OfflineEarnings::current->Pending());
  // The uncollected sum, 3'600 s * 10 / 5 = 7'200, is held apart from the money. Quitting has to
  // add it before writing, or the restarted game would show the smaller amount.
  const std::int64_t owed = GameState::current->money + OfflineEarnings::current->earningsOffline;

  scene->Quit();
  EXPECT_TRUE(log.Contains("QUIT: saving GameState"));
  Restart();
  EXPECT_EQ(GameState::current->money, owed);
}

/// Holds the save file's write lock from a second connection, as another program could: every
/// save of the game waits its busy time out and fails.
class WriteLock {
 public:
  // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
  // statement, and the game's save could still go through.
  explicit WriteLock(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  ~WriteLock() { Release(); }
  // May be called more than once: the null handle turns later calls, the destructor's included,
  // into nothing. The rollback leaves the file as the game wrote it.
  void Release() {
    if (db_ == nullptr) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Counts entries equal to the whole text; a longer line that merely contains it does not count.
int CountLines(const platform::Log& log, const std::string& text) {
  int count = 0;
  for (const platform::Log::Entry& entry : log.Captured()) count += entry.text == text ? 1 : 0;
  return count;
}

TEST_F(SaveManagerTest, ASaveThatCannotBeWrittenIsToldOncePerRunOfFailures) {
  // Starts from a successful save, so the first failure below opens a new run of failures.
  ASSERT_TRUE(SaveManager::current->SaveGameState());
  {
    WriteLock lock(file);
    EXPECT_FALSE(SaveManager::current->SaveGameState());
    EXPECT_FALSE(SaveManager::current->SaveGameState());
    EXPECT_EQ(CountLines(log, "The game could not be saved"), 1);
  }
  // The lock ended with the block above, so this save succeeds and closes the run. The log is not
  // cleared, which is why the count at the end is 2 and not 1.
  EXPECT_TRUE(SaveManager::current->SaveGameState());
  WriteLock lock(file);
  EXPECT_FALSE(SaveManager::current->SaveGameState());
  EXPECT_EQ(CountLines(log, "The game could not be saved"), 2) << "told again after a success";
}

TEST_F(SaveManagerTest, AfterAFailedPauseSaveTheLiveValuesStayAndTheTimeAwayIsStillPaid) {
  ASSERT_TRUE(SaveManager::current->SaveGameState());
  // Bought after the last save: a reload from the store would take it back.
  BoostManager::current->boosts.at("offline_income").level = 4;
  GameState::current->moneyPerSec = 10.0;
  {
    // The lock covers only the pause. Its save fails, so the moment of leaving is known in memory
    // alone, and the resume has to work from there.
    WriteLock lock(file);
    scene->Pause(true);
  }
  clock.Set(clock.UtcSeconds() + 3600);
  scene->Pause(false);
  EXPECT_EQ(BoostManager::current->boosts.at("offline_income").level, 4);
  ASSERT_TRUE(OfflineEarnings::current->Pending());
  // Only the boost's level was changed, not its value, so the rate is still a fifth: 3'600 s * 10
  // / 5 = 7'200.
  EXPECT_EQ(OfflineEarnings::current->earningsOffline, 7'200) << "an hour since the pause, not since the last save";
}

}  // namespace
