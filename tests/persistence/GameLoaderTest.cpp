/*
 * Starts the game over saves written by hand and checks what it holds right after: values kept,
 * repaired or replaced, and whether the player was told of damage. Each LoadCase pairs a function
 * that fills the store with one that reads the game's singletons and the log. The parameterised
 * test drops the running scene, writes the save, restarts through the fixture and then checks, in
 * that order, since the singletons must belong to the restarted game. Two further tests cover a
 * start without a save and one on a damaged file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "persistence/GameLoader.h"
#include "persistence/SaveRecords.h"
#include "platform/Widgets.h"
#include "progression/Perks.h"
#include "progression/PerksManager.h"
#include "rewards/DailyBonus.h"
#include "rewards/IncomeBoost.h"
#include "services/AdManager.h"
#include "support/SavedGameFixture.h"
#include "ui/Toast.h"

namespace {

using nlohmann::json;
// The simulated clock's start in seconds, narrowed to the 32 bits the save's time values use. The
// cases place their times around it: kNow - 1801 is 1801 seconds before the start.
constexpr std::int32_t kNow = static_cast<std::int32_t>(SimulatedPlatform::kStartTime);
// Looked for in the log after each load, both where it must appear and where it must not.
constexpr const char* kToldDamaged = "Some saved values could not be read and were reset";

// Only the ad bonus varies; the other nine values are those of a new game. 1 means no bonus and 2
// a running one, so a case can make this record disagree with the saved start time.
json MultipliersWithAdBonus(float adBonus) {
  Multipliers multipliers(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, adBonus);
  return SaveRecords::ToJson(multipliers);
}

// Builds the record from the game's own tables, so it is valid until a case damages it. The cost
// comes from the first price row whatever the kind, and a kind missing from the tables throws.
json BallRecord(const std::string& kind, int count) {
  SeriazibleBallInfo record =
      BallInfo::FromTables(count, Constants::BASE_PRICES[0], Constants::BALL_VALUES.at(kind)).GetSeriazible();
  return SaveRecords::ToJson(record);
}

/// A save written by hand, and what the game must show right after loading it.
struct LoadCase {
  // Also the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::function<void(platform::SaveStore&)> write;
  std::function<void(const platform::Log&)> check;
  // Compared for equality with the log, so leaving it false demands that the player is not told of
  // damage.
  bool toldDamaged = false;
  /// The bonus button's start step ends a bonus with no time left, right after the load: the
  /// load's own verdict is then read by loading once more over the started scene.
  bool checkTheLoadAlone = false;
};

// Valid only while a scene holding a GameState exists: it dereferences `current` without a check.
GameState& State() { return *GameState::current; }

const std::vector<LoadCase>& Cases() {
  // Built on the first call and kept, so the list does not depend on the order in which global
  // objects of other files are initialised.
  static const std::vector<LoadCase> cases{
      {"PermanentAdBonusWhateverTheMultipliersSay",
       [](platform::SaveStore& s) {
         // A start of -1 marks a permanent bonus. It outranks both other values, which say here
         // that no bonus runs: the load must switch the bonus on and set the multiplier to 2.
         s.SetInt("bonus_started", -1);
         s.SetBool("bonus_active", false);
         s.SetJson("state_multipliers", MultipliersWithAdBonus(1.0f));
       },
       [](const platform::Log&) {
         EXPECT_TRUE(AdManager::current->isBonusActive);
         EXPECT_EQ(AdManager::current->bonusStarted, -1);
         EXPECT_EQ(State().multipliers.adBonus, 2.0f);
       }},
      {"AdBonusRunOutIsEnded",
       [](platform::SaveStore& s) {
         // One second past the half hour of 1800, so the bonus is over although both other values
         // still claim it runs. The load resets all three.
         s.SetInt("bonus_started", kNow - 1801);
         s.SetBool("bonus_active", true);
         s.SetJson("state_multipliers", MultipliersWithAdBonus(2.0f));
       },
       [](const platform::Log&) {
         EXPECT_FALSE(AdManager::current->isBonusActive);
         EXPECT_EQ(AdManager::current->bonusStarted, 0);
         EXPECT_EQ(State().multipliers.adBonus, 1.0f);
       }},
      {"AdBonusEndingNowStillRuns",
       [](platform::SaveStore& s) {
         // Exactly 1800 seconds old: the load still counts the bonus as running, so the limit
         // itself is included. The last flag of this case asks for the second load, because the
         // started scene has already ended the bonus.
         s.SetInt("bonus_started", kNow - 1800);
         s.SetBool("bonus_active", true);
         s.SetJson("state_multipliers", MultipliersWithAdBonus(2.0f));
       },
       [](const platform::Log&) {
         EXPECT_TRUE(AdManager::current->isBonusActive);
         EXPECT_EQ(AdManager::current->bonusStarted, kNow - 1800);
         EXPECT_EQ(State().multipliers.adBonus, 2.0f);
       },
       false, true},
      {"NoAdBonusStartMeansNoBonus",
       [](platform::SaveStore& s) {
         // No start time is written. The flag and the multiplier alone must not bring a bonus to
         // life, or it would have no moment to end at.
         s.SetBool("bonus_active", true);
         s.SetJson("state_multipliers", MultipliersWithAdBonus(2.0f));
       },
       [](const platform::Log&) {
         EXPECT_FALSE(AdManager::current->isBonusActive);
         EXPECT_EQ(State().multipliers.adBonus, 1.0f);
       }},
      {"AdBonusStartedInTheFutureCountsFromNow",
       [](platform::SaveStore& s) {
         // A start in the future, as after the device's clock was set back. Kept as it is, the
         // bonus would last 50,000 seconds longer than its half hour, so the load moves the start
         // to now.
         s.SetInt("bonus_started", kNow + 50'000);
         s.SetBool("bonus_active", true);
         s.SetJson("state_multipliers", MultipliersWithAdBonus(2.0f));
       },
       [](const platform::Log& log) {
         EXPECT_TRUE(AdManager::current->isBonusActive);
         EXPECT_EQ(AdManager::current->bonusStarted, kNow) << "it never outlasts its half hour";
         EXPECT_TRUE(log.Contains("lies in the future"));
       }},
      {"IncomeBoostWithNothingLeftIsOverAndForSaleAgain",
       [](platform::SaveStore& s) {
         // Unlike the ad bonus, this boost is over at exactly 1800 seconds. This case and the next
         // save the same ten gems, so the button's state differs only because of the boost.
         s.SetInt("income_boost_started", kNow - 1800);
         s.SetInt("state_gems", 10);
       },
       [](const platform::Log&) {
         EXPECT_FALSE(IncomeBoost::current->isActive);
         EXPECT_EQ(IncomeBoost::current->multiplier, 1);
         EXPECT_EQ(IncomeBoost::current->started, 0);
         EXPECT_TRUE(IncomeBoost::current->button->interactable);
       }},
      {"IncomeBoostWithASecondLeftRuns",
       [](platform::SaveStore& s) {
         // 1800 - 1799 leaves one second: the boost is active with its multiplier of 3, and cannot
         // be bought again meanwhile.
         s.SetInt("income_boost_started", kNow - 1799);
         s.SetInt("state_gems", 10);
       },
       [](const platform::Log&) {
         EXPECT_TRUE(IncomeBoost::current->isActive);
         EXPECT_EQ(IncomeBoost::current->multiplier, 3);
         EXPECT_EQ(IncomeBoost::current->started, kNow - 1799);
         EXPECT_FALSE(IncomeBoost::current->button->interactable);
       }},
      {"IncomeBoostStartedInTheFutureCountsFromNow",
       [](platform::SaveStore& s) { s.SetInt("income_boost_started", kNow + 100'000); },
       [](const platform::Log&) {
         EXPECT_TRUE(IncomeBoost::current->isActive);
         EXPECT_EQ(IncomeBoost::current->started, kNow);
       }},
      {"DailyBonusClaimedInTheFutureIsNotLockedForMonths",
       [](platform::SaveStore& s) { s.SetInt("daily_bonus_claimed", kNow + 90 * 86'400); },
       [](const platform::Log&) { EXPECT_EQ(DailyBonus::current->dailyBonusClaimed, kNow); }},
      {"MissingMultipliersAreTheNewGamesRecord", [](platform::SaveStore& s) { s.SetLong("state_money", 5); },
       [](const platform::Log&) {
         // The save holds nothing but money, which is enough for it to count as a save. A missing
         // record is not damage: the new game's values are used and the player is told nothing.
         EXPECT_TRUE(State().multipliers == Multipliers(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f));
         EXPECT_EQ(State().money, 5);
       }},
      {"WithoutAKindsListOnlyTheBasicRecordIsRead",
       [](platform::SaveStore& s) {
         // Without the list of kinds the sniper record is ignored, though it is valid. The owned
         // total of 3 matches the basic balls alone, so nothing needs repair.
         s.SetJson("state_ballinfo_basic", BallRecord("basic", 3));
         s.SetJson("state_ballinfo_sniper", BallRecord("sniper", 2));
         s.SetInt("state_owned_balls", 3);
       },
       [](const platform::Log&) {
         ASSERT_EQ(State().ballState.size(), 1u);
         EXPECT_EQ(State().ballState.at("basic").count, 3);
       }},
      {"AListedKindWithoutItsRecordGetsItsTableEntryWithOneBall",
       [](platform::SaveStore& s) {
         // The sniper is listed but has no record. It comes back with one ball, which agrees with
         // the saved total: 3 basic + 1 sniper = 4. Its price comes from row 1 because it is
         // second in the list.
         s.SetJson("state_unlocked_kinds", json::array({"basic", "sniper"}));
         s.SetJson("state_ballinfo_basic", BallRecord("basic", 3));
         s.SetInt("state_owned_balls", 4);
       },
       [](const platform::Log&) {
         ASSERT_TRUE(State().ballState.contains("sniper"));
         const BallInfo& sniper = State().ballState.at("sniper");
         EXPECT_EQ(sniper.count, 1);
         EXPECT_EQ(sniper.cost, Constants::BASE_PRICES[1].unlockPrice) << "the price row of its place";
         EXPECT_EQ(State().ownedBalls, 4);
       },
       true},
      {"UnknownAndRepeatedKindsAreSkipped",
       [](platform::SaveStore& s) {
         // "laser" is in no table and the second "basic" repeats the first. Both are dropped, the
         // kinds around them are kept, and the log names the unknown one.
         s.SetJson("state_unlocked_kinds", json::array({"basic", "laser", "basic", "sniper"}));
         s.SetJson("state_ballinfo_basic", BallRecord("basic", 1));
         s.SetJson("state_ballinfo_sniper", BallRecord("sniper", 2));
         s.SetInt("state_owned_balls", 3);
       },
       [](const platform::Log& log) {
         std::vector<std::string> kinds;
         for (const auto& entry : State().ballState) kinds.push_back(entry.first);
         EXPECT_EQ(kinds, (std::vector<std::string>{"basic", "sniper"}));
         EXPECT_TRUE(log.Contains("'laser'"));
       },
       true},
      {"ADamagedBallRecordTakesTheTablesValuesWhereItCannotBeUsed",
       [](platform::SaveStore& s) {
         // Starts from a valid record and damages it field by field: a count and a cost out of
         // range, and a speed of the wrong type. Each falls back on its own, so the power of 9
         // beside them must survive.
         json basic = BallRecord("basic", 2);
         basic["count"] = 0;
         basic["cost"] = -5;
         basic["speed"] = "fast";
         basic["power"] = 9;
         s.SetJson("state_unlocked_kinds", json::array({"basic"}));
         s.SetJson("state_ballinfo_basic", basic);
       },
       [](const platform::Log&) {
         const BallInfo& basic = State().ballState.at("basic");
         EXPECT_EQ(basic.count, 1);
         EXPECT_EQ(basic.cost, Constants::BASE_PRICES[0].unlockPrice);
         EXPECT_EQ(basic.speed, Constants::BALL_VALUES.at("basic").initialSpeed);
         EXPECT_EQ(basic.power, 9) << "what can be used is kept";
       },
       true},
      {"AnOfferOfOnePerkIsDrawnAgain",
       [](platform::SaveStore& s) {
         // An offer needs two different perks. One alone is not completed from the save but drawn
         // anew, and this does not count as damage the player must hear of.
         s.SetJson("perk_current_perks", SaveRecords::ToJson(std::vector<Perk>{Perks::perks[0]}));
       },
       [](const platform::Log&) {
         const std::vector<Perk>& offer = PerksManager::current->currentPerks;
         ASSERT_EQ(offer.size(), 2u);
         EXPECT_NE(offer[0], offer[1]);
       }},
      {"AnOfferOfOnePerkTwiceIsDrawnAgain",
       [](platform::SaveStore& s) {
         // The size is right here, so only a comparison of the two entries can tell that this
         // offer leaves no choice.
         s.SetJson("perk_current_perks", SaveRecords::ToJson(std::vector<Perk>{Perks::perks[2], Perks::perks[2]}));
       },
       [](const platform::Log&) {
         const std::vector<Perk>& offer = PerksManager::current->currentPerks;
         ASSERT_EQ(offer.size(), 2u);
         EXPECT_NE(offer[0], offer[1]);
       }},
      {"APendingPerkStaysClaimable",
       [](platform::SaveStore& s) {
         // The level has reached the next perk level, so a perk is waiting to be claimed. The
         // saved offer must return unchanged with both buttons usable, or a restart would cost the
         // player the perk or swap the choice.
         s.SetInt("state_level", 10);
         s.SetInt("state_next_perk_level", 10);
         s.SetJson("perk_current_perks", SaveRecords::ToJson(std::vector<Perk>{Perks::perks[0], Perks::perks[1]}));
       },
       [](const platform::Log&) {
         EXPECT_EQ(PerksManager::current->currentPerks[0], Perks::perks[0]);
         EXPECT_TRUE(PerksManager::current->button1->GetComponent<platform::Button>()->interactable);
         EXPECT_TRUE(PerksManager::current->button2->GetComponent<platform::Button>()->interactable);
       }},
      {"TheNextPerkLevelIsAboveThePreviousOne",
       [](platform::SaveStore& s) {
         // The next perk level has to be greater than the previous one. With both at 20 it becomes
         // 20 + 1 = 21.
         s.SetInt("state_next_perk_level", 20);
         s.SetInt("state_previous_perk_level", 20);
       },
       [](const platform::Log&) { EXPECT_EQ(State().nextPerkLevel, 21); }, true},
      {"ValuesBelowTheirRangeTakeSafeOnes",
       [](platform::SaveStore& s) {
         // Each value lies below its range, and each falls back separately. Amounts go to 0 and
         // the level to 1, while the limits and the idle multiplier take their constants. The
         // owned total is taken from the roster, which holds one ball.
         s.SetLong("state_money", -5);
         s.SetLong("state_total_earned", -1);
         s.SetInt("state_gems", -1);
         s.SetInt("state_prestige_points", -3);
         s.SetInt("state_level", 0);
         s.SetInt("state_owned_balls", 0);
         s.SetInt("state_unlocked_levels", 5);
         s.SetInt("state_max_idle_time", -1);
         // NaN compares false with everything, so a test for values that are too small would let
         // it through. It needs a check of its own.
         s.SetFloat("state_idle_multiplier", std::numeric_limits<float>::quiet_NaN());
         s.SetDouble("state_earning_rate", -std::numeric_limits<double>::infinity());
       },
       [](const platform::Log&) {
         EXPECT_EQ(State().money, 0);
         EXPECT_EQ(State().totalEarned, 0);
         EXPECT_EQ(State().gems, 0);
         EXPECT_EQ(State().prestigePoints, 0);
         EXPECT_EQ(State().level, 1);
         EXPECT_EQ(State().ownedBalls, 1) << "the roster's one ball";
         EXPECT_EQ(State().unlockedLevels, Constants::UNLOCKED_LEVELS);
         EXPECT_EQ(State().maxIdleTime, Constants::MAX_IDLE_TIME);
         EXPECT_EQ(State().idleIncomeMultiplier, Constants::IDLE_INCOME_MULTIPLIER);
         EXPECT_EQ(State().moneyPerSec, 0.0);
       },
       true},
      {"HugeValuesTakeSafeOnes",
       [](platform::SaveStore& s) {
         // The largest 64-bit amount is a legal balance and is kept. The level drops by one from
         // the 32-bit maximum, so that adding 1 to it cannot overflow, and the unlocked levels
         // stop at the catalogue's 100.
         s.SetLong("state_money", std::numeric_limits<std::int64_t>::max());
         s.SetInt("state_level", std::numeric_limits<std::int32_t>::max());
         s.SetInt("state_unlocked_levels", 1'000'000'000);
         s.SetInt("state_max_idle_time", std::numeric_limits<std::int32_t>::max());
       },
       [](const platform::Log&) {
         EXPECT_EQ(State().money, std::numeric_limits<std::int64_t>::max()) << "a rich player is not damage";
         EXPECT_EQ(State().level, std::numeric_limits<std::int32_t>::max() - 1) << "the next level still fits";
         EXPECT_EQ(State().unlockedLevels, 100) << "the catalogue's size";
         EXPECT_EQ(State().maxIdleTime, Constants::MAX_IDLE_TIME);
       },
       true},
      {"AValueOfTheWrongTypeLoadsTheDefault",
       [](platform::SaveStore& s) {
         // Text where a number belongs costs only that value: the money becomes 0, while the gems
         // stored beside it load as 4.
         s.SetString("state_money", "lots");
         s.SetInt("state_gems", 4);
       },
       [](const platform::Log&) {
         EXPECT_EQ(State().money, 0);
         EXPECT_EQ(State().gems, 4);
       },
       true},
      {"ADamagedRecordKeepsWhatItCanAndTheRestIsTheNewGames",
       [](platform::SaveStore& s) {
         // One wrong type, one good value and one missing field in the same record: ballCost
         // returns to 1, ballSpeed keeps 1.5 and gemChance becomes 0. In the block list only the
         // entry that is no pair is dropped, and the others keep their order.
         json multipliers = MultipliersWithAdBonus(1.0f);
         multipliers["ballCost"] = "cheap";
         multipliers["ballSpeed"] = 1.5;
         multipliers.erase("gemChance");
         s.SetJson("state_multipliers", multipliers);
         s.SetJson("state_broken_blocks", json::array({json::array({3, 4}), "x", json::array({5, 6})}));
       },
       [](const platform::Log&) {
         EXPECT_EQ(State().multipliers.ballCost, 1.0f);
         EXPECT_EQ(State().multipliers.ballSpeed, 1.5f);
         EXPECT_EQ(State().multipliers.gemChance, 0.0f);
         EXPECT_EQ(State().brokenBlocks, (std::vector<std::pair<int, int>>{{3, 4}, {5, 6}}));
       },
       true},
  };
  return cases;
}

// The fixture already derives from GoogleTest's Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GameLoaderTest : public SavedGameFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(GameLoaderTest, LoadsTheSaveAsThePlayerLeftItOrRepairsIt) {
  const LoadCase& c = GetParam();
  // The running game has to be gone before the save is written, so that the restarted one meets
  // exactly the values of the case.
  scene.reset();
  c.write(*store);
  Restart();
  // Proves that the load path was taken. Many expected values equal a new game's, so a case could
  // otherwise pass without its save being read.
  EXPECT_TRUE(log.Contains("save file exists"));
  if (c.checkTheLoadAlone) GameLoader(*store, {}).Load();
  c.check(log);
  EXPECT_EQ(log.Contains(kToldDamaged), c.toldDamaged);
}

INSTANTIATE_TEST_SUITE_P(Saves, GameLoaderTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LoadCase>& param) { return std::string(param.param.name); });

using FirstStartTest = SavedGameFixture;

// Calls no Restart: the fixture has already started the game on a store without a save, and its
// log is what is checked.
TEST_F(FirstStartTest, WithoutASaveNothingIsLoadedAndNoOfflineTimeIsCounted) {
  EXPECT_TRUE(log.Contains("No save file found"));
  EXPECT_FALSE(log.Contains("save file exists"));
  EXPECT_FALSE(log.Contains(kToldDamaged));
  EXPECT_EQ(GameState::current->money, 0);
}

TEST_F(FirstStartTest, ADamagedFileIsMovedAsideAndThePlayerIsToldANewGameBegins) {
  scene.reset();
  // The platform holds a plain pointer to the store, so it is cleared before the store is
  // destroyed. The scene, which uses both, has gone already.
  platform.saveStore = nullptr;
  store.reset();
  // The store is closed by now, so the file can be replaced. The stream is a temporary that closes
  // at the end of this statement, which puts the text on disk before the restart opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a save at all, just some text";
  Restart();
  ASSERT_TRUE(store->movedAside().has_value());
  EXPECT_TRUE(log.Contains("The save was damaged and no backup could be used: a new game begins"));
  EXPECT_EQ(Toast::current->textMesh->text, "The save was damaged and no backup could be used: a new game begins");
  // Once the damaged file is moved aside, the start continues like a first one: there is no save
  // left to load.
  EXPECT_TRUE(log.Contains("No save file found"));
}

}  // namespace
