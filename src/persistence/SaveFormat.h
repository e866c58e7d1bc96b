#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/Constants.h"

namespace platform {
class SaveStore;
}

/// The save format: every key the game writes, with its value type (the key's C++ type) and the
/// value a load takes when the key is missing. A key is always written and read with the type
/// declared here, through `Read` and `Write`, so a name can never be paired with two types.
/// Lists, maps and records are JSON (see SaveRecords.h). Keys already in players' saves must never
/// be renamed or retyped.
namespace SaveFormat {

template <class T>
struct Key {
  std::string_view name;
  T fallback;
};
using BoolKey = Key<bool>;
using IntKey = Key<std::int32_t>;
using LongKey = Key<std::int64_t>;
using FloatKey = Key<float>;
using DoubleKey = Key<double>;
/// A list or record; its fallback is built by the loader (it depends on the new game's values).
struct JsonKey {
  std::string_view name;
};

// In the order a save writes them.
inline constexpr LongKey kMoney{"state_money", Constants::MONEY};
inline constexpr IntKey kLevel{"state_level", Constants::LEVEL};
inline constexpr IntKey kPrestigeLevel{"state_prestige_level", 0};
inline constexpr IntKey kPrestigePoints{"state_prestige_points", 0};
inline constexpr IntKey kGems{"state_gems", Constants::GEMS};
inline constexpr IntKey kOwnedBalls{"state_owned_balls", Constants::OWNED_BALLS};
inline constexpr IntKey kUnlockedLevels{"state_unlocked_levels", Constants::UNLOCKED_LEVELS};
/// Its fallback is the moment of the load; see `ReadWentOffline`.
inline constexpr std::string_view kWentOffline = "state_went_offline";
inline constexpr IntKey kMaxIdleTime{"state_max_idle_time", Constants::MAX_IDLE_TIME};
inline constexpr FloatKey kIdleMultiplier{"state_idle_multiplier", Constants::IDLE_INCOME_MULTIPLIER};
inline constexpr DoubleKey kEarningRate{"state_earning_rate", Constants::EARNINGS_RATE};
inline constexpr JsonKey kMultipliers{"state_multipliers"};
inline constexpr IntKey kPerkIndex{"state_perk_index", 0};
inline constexpr IntKey kNextPerkLevel{"state_next_perk_level", 10};
inline constexpr IntKey kPreviousPerkLevel{"state_previous_perk_level", 0};
inline constexpr LongKey kTotalEarned{"state_total_earned", 0};
inline constexpr JsonKey kClaimedPerks{"perk_claimed_perks"};
inline constexpr JsonKey kCurrentPerks{"perk_current_perks"};
inline constexpr BoolKey kBonusActive{"bonus_active", false};
/// -1: the ad bonus is permanent (bought in the store).
inline constexpr IntKey kBonusStarted{"bonus_started", 0};
inline constexpr JsonKey kBrokenBlocks{"state_broken_blocks"};
inline constexpr JsonKey kBoosts{"state_boosts"};
inline constexpr JsonKey kPrestigePerks{"state_prestige_perks"};
/// The roster order; on load it only says which per-kind records to read.
inline constexpr JsonKey kUnlockedKinds{"state_unlocked_kinds"};
inline constexpr IntKey kIncomeBoostStarted{"income_boost_started", 0};
inline constexpr IntKey kDailyBonusClaimed{"daily_bonus_claimed", 0};
/// The latest claim as its clock stamped it, kept when a clock set back moves the claim to now.
/// Missing from older saves: the claim itself stands in.
inline constexpr IntKey kDailyBonusLatestClaim{"daily_bonus_latest_claim", 0};
inline constexpr BoolKey kMuteMusic{"mute_music", false};
inline constexpr BoolKey kMuteSound{"mute_sound", false};

// The beginner's hints: the switch, and which hints have been shown. A save written before the
// game had hints has none of these; the loader then decides from the game it holds.
inline constexpr BoolKey kHintsOn{"hints_on", true};
inline constexpr BoolKey kHintSeenTapBlocks{"hint_seen_tap_blocks", false};
inline constexpr BoolKey kHintSeenBuyBall{"hint_seen_buy_ball", false};
inline constexpr BoolKey kHintSeenUnlockKind{"hint_seen_unlock_kind", false};
inline constexpr BoolKey kHintSeenClaimPerk{"hint_seen_claim_perk", false};
// The player's settings beside the two switches. Their fallbacks are the game as it was before
// they existed: full volume, every effect, a window of the default size and place.
/// Percent, 0 to 100.
inline constexpr IntKey kSoundVolume{"sound_volume", 100};
inline constexpr IntKey kMusicVolume{"music_volume", 100};
inline constexpr BoolKey kReducedEffects{"reduced_effects", false};
inline constexpr BoolKey kFullscreen{"fullscreen", false};
/// The window's size and place in desktop points; a width or height of 0 means none is known.
inline constexpr IntKey kWindowX{"window_x", 0};
inline constexpr IntKey kWindowY{"window_y", 0};
inline constexpr IntKey kWindowWidth{"window_width", 0};
inline constexpr IntKey kWindowHeight{"window_height", 0};
// The lifetime statistics (see StatisticsSave.h). Every default is 0: a save from before them
// counts from its first load on.
inline constexpr LongKey kStatsPlaySteps{"stats_play_steps", 0};
inline constexpr LongKey kStatsLevelsCompleted{"stats_levels_completed", 0};
inline constexpr LongKey kStatsBlocksBroken{"stats_blocks_broken", 0};
inline constexpr LongKey kStatsMoneyEarned{"stats_money_earned", 0};
inline constexpr LongKey kStatsPrestiges{"stats_prestiges", 0};
inline constexpr LongKey kStatsBallsBought{"stats_balls_bought", 0};
inline constexpr LongKey kStatsGemsEarned{"stats_gems_earned", 0};
inline constexpr DoubleKey kStatsBestIncomeRate{"stats_best_income_rate", 0.0};
/// The income rate of each of the last minutes of play, oldest first: a JSON array of numbers.
inline constexpr JsonKey kStatsIncomeHistory{"stats_income_history"};
/// The income of the minute of play under way, so a restart does not cut that minute's bar short.
inline constexpr LongKey kStatsMinuteIncome{"stats_minute_income", 0};
/// One record per kind of the roster, under this prefix and the kind.
inline constexpr std::string_view kBallInfoPrefix = "state_ballinfo_";

inline std::string BallInfoKey(std::string_view kind) { return std::string(kBallInfoPrefix) + std::string(kind); }

bool Read(const platform::SaveStore& store, const BoolKey& key);
std::int32_t Read(const platform::SaveStore& store, const IntKey& key);
std::int64_t Read(const platform::SaveStore& store, const LongKey& key);
float Read(const platform::SaveStore& store, const FloatKey& key);
double Read(const platform::SaveStore& store, const DoubleKey& key);
/// The stored JSON, or `fallback` when the key is missing or unreadable.
nlohmann::json Read(const platform::SaveStore& store, const JsonKey& key, const nlohmann::json& fallback);
/// "state_went_offline", or `now` when it is missing.
std::int32_t ReadWentOffline(const platform::SaveStore& store, std::int32_t now);

void Write(platform::SaveStore& store, const BoolKey& key, bool value);
void Write(platform::SaveStore& store, const IntKey& key, std::int32_t value);
void Write(platform::SaveStore& store, const LongKey& key, std::int64_t value);
void Write(platform::SaveStore& store, const FloatKey& key, float value);
void Write(platform::SaveStore& store, const DoubleKey& key, double value);
void Write(platform::SaveStore& store, const JsonKey& key, const nlohmann::json& value);
void WriteWentOffline(platform::SaveStore& store, std::int32_t value);

/// When the store holds a game, the moment its last save was written; none for a new store (or
/// one whose save never got that far). For the headless `--away`, which starts its clock from it.
std::optional<std::int32_t> LastSaveTime(const platform::SaveStore& store);

}  // namespace SaveFormat
