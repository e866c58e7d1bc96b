/*
 * Turns roster entries into the prices the player pays and the stats the balls use. Each lookup by
 * kind first finds the entry through the current game state; the price lookups then hand it to the
 * overloads that take an entry, which share one formula. Speed and power scale by 1 plus the
 * perk's value, where a price scales by 1 minus it.
 */
#include "core/BallList.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "core/BallInfo.h"
#include "core/GameState.h"
#include "core/Rounding.h"
#include "progression/PrestigeManager.h"

namespace {

/// What an unknown kind costs: more than any balance, so nothing of it can be bought.
constexpr std::int64_t kUnaffordable = std::numeric_limits<std::int64_t>::max();

const BallInfo* Entry(const std::string& kind) {
  return GameState::current != nullptr ? GameState::current->FindBall(kind) : nullptr;
}

const BallInfo* Entry(const std::string& kind, std::size_t& rosterHint) {
  return GameState::current != nullptr ? GameState::current->FindBall(kind, rosterHint) : nullptr;
}

std::int64_t Price(float multiplier, std::int64_t rosterPrice, std::string_view perkCode) {
  // The product is a float, so prices above 2^24 may shift slightly. A price of 250 with
  // multiplier 1 and a perk value of 0.2 comes to 200.
  const float withMultiplier = multiplier * static_cast<float>(rosterPrice);
  const float withPerk = withMultiplier * (1.0f - PrestigeManager::ValueOf(perkCode));
  // From the tenth level of a cost prestige perk the factor is 0 or negative; a price of 0 or
  // less would give balls away or pay the player for buying them.
  return std::max<std::int64_t>(1, RoundToLong(static_cast<double>(withPerk)));
}

}  // namespace

// A tag added here also needs a BALL_VALUES entry, since UnlockBall refuses a kind without one.
BallList::BallList() : kinds{"basic", "sniper", "scatter", "ping_pong", "wrecking"} {}

std::int64_t BallList::GetBallCost(const std::string& kind) {
  const BallInfo* ball = Entry(kind);
  // A found entry also proves that GameState::current is set, which the overload relies on.
  return ball != nullptr ? GetBallCost(*ball) : kUnaffordable;
}

std::int64_t BallList::GetSpeedCost(const std::string& kind) {
  const BallInfo* ball = Entry(kind);
  return ball != nullptr ? GetSpeedCost(*ball) : kUnaffordable;
}

std::int64_t BallList::GetPowerCost(const std::string& kind) {
  const BallInfo* ball = Entry(kind);
  return ball != nullptr ? GetPowerCost(*ball) : kUnaffordable;
}

std::int64_t BallList::GetBallCost(const BallInfo& ball) {
  return Price(GameState::current->multipliers.ballCost, ball.cost, "ball_cost");
}

std::int64_t BallList::GetSpeedCost(const BallInfo& ball) {
  return Price(GameState::current->multipliers.ballSpeedCost, ball.speedCost, "ball_speed_cost");
}

std::int64_t BallList::GetPowerCost(const BallInfo& ball) {
  return Price(GameState::current->multipliers.ballPowerCost, ball.powerCost, "ball_power_cost");
}

float BallList::GetSpeed(const std::string& kind) {
  // Throwaway hints let callers that keep none share the same formula.
  LookupHints anywhere;
  return GetSpeed(kind, anywhere);
}

float BallList::GetSpeed(const std::string& kind, LookupHints& hints) {
  const BallInfo* ball = Entry(kind, hints.roster);
  if (ball == nullptr) return 0.0f;
  const float withMultiplier = ball->speed * GameState::current->multipliers.ballSpeed;
  return withMultiplier * (PrestigeManager::ValueOf("ball_speed", hints.perk) + 1.0f);
}

int BallList::GetPower(const std::string& kind) {
  LookupHints anywhere;
  return GetPower(kind, anywhere);
}

int BallList::GetPower(const std::string& kind, LookupHints& hints) {
  const BallInfo* ball = Entry(kind, hints.roster);
  if (ball == nullptr) return 0;
  const float withMultiplier = GameState::current->multipliers.ballPower * static_cast<float>(ball->power);
  const float withPerk = withMultiplier * (PrestigeManager::ValueOf("ball_power", hints.perk) + 1.0f);
  // Rounded once, at the end: power 5 with multiplier 1.5 and perk 0.5 gives 11.25, so 11;
  // rounding 7.5 to 8 first would give 12.
  return RoundToInt(static_cast<double>(withPerk));
}
