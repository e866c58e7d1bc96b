#include "app/BotChoices.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/Constants.h"
#include "progression/PrestigePerk.h"

namespace {

/// The prestige perks the bot buys, cheapest first and in this order at equal prices: speed and
/// power for every ball, the completion bonus, the three price cuts, then room for more balls.
/// Never the offline cap: the bot plays without leaving.
constexpr std::array<std::string_view, 7> kPrestigePerkPreference{
    "ball_speed", "ball_power", "level_completion", "ball_cost", "ball_speed_cost", "ball_power_cost", "max_balls"};

/// The perk codes in the order the bot wants them: income for every ball first, then cheaper
/// purchases, then the rest. A code not listed comes last.
constexpr std::array<std::string_view, 9> kPerkPreference{"ball_speed",       "ball_power",      "ball_cost",
                                                          "ball_speed_cost",  "ball_power_cost", "next_perk",
                                                          "level_completion", "gem_chance",      "offline_gem_chance"};

std::size_t PerkRank(std::string_view code) {
  const auto found = std::find(kPerkPreference.begin(), kPerkPreference.end(), code);
  return static_cast<std::size_t>(found - kPerkPreference.begin());
}

double FirstBallRate(const std::string& kind, const IncomeModel& model) {
  const auto found = Constants::BALL_VALUES.find(kind);
  if (found == Constants::BALL_VALUES.end()) return 0.0;
  const BallValue& values = found->second;
  const double power = static_cast<double>(values.initialPower) * model.powerFactor;
  return static_cast<double>(values.initialSpeed) * std::min(power, model.hitCap);
}

}  // namespace

double KindRate(const BallInfo& info, const IncomeModel& model) {
  const double power = static_cast<double>(info.power) * model.powerFactor;
  return static_cast<double>(info.count) * static_cast<double>(info.speed) * std::min(power, model.hitCap);
}

std::vector<UpgradeOption> UpgradeOptions(const OrderedMap<std::string, BallInfo>& roster, bool atBallLimit,
                                          const IncomeModel& model, const PriceLookup& price) {
  std::vector<UpgradeOption> options;
  for (const auto& entry : roster) {
    // Named references, not a structured binding: the lambda below captures them.
    const std::string& kind = entry.first;
    const BallInfo& info = entry.second;
    const double now = KindRate(info, model);
    auto add = [&](Upgrade upgrade, void (BallInfo::*step)()) {
      BallInfo next = info;
      (next.*step)();
      options.push_back({kind, upgrade, KindRate(next, model) - now, price(kind, upgrade)});
    };
    if (!atBallLimit) add(Upgrade::Ball, &BallInfo::Buy);
    add(Upgrade::Speed, &BallInfo::BuySpeed);
    add(Upgrade::Power, &BallInfo::BuyPower);
  }
  return options;
}

std::optional<UpgradeOption> BestUpgrade(const std::vector<UpgradeOption>& options) {
  std::optional<UpgradeOption> best;
  for (const UpgradeOption& option : options) {
    if (option.gain <= 0.0 || option.price <= 0) continue;
    if (!best || option.GainPerDollar() > best->GainPerDollar()) best = option;
  }
  return best;
}

int ChoosePerk(const std::vector<std::string>& offeredCodes) {
  if (offeredCodes.size() < 2) return 0;
  return PerkRank(offeredCodes[1]) < PerkRank(offeredCodes[0]) ? 1 : 0;
}

int ChooseKind(const std::vector<std::string>& offeredKinds, const IncomeModel& model) {
  int best = -1;
  double bestRate = -1.0;
  for (std::size_t i = 0; i < offeredKinds.size(); ++i) {
    const double rate = FirstBallRate(offeredKinds[i], model);
    if (rate > bestRate) {
      best = static_cast<int>(i);
      bestRate = rate;
    }
  }
  return best;
}

std::optional<std::string> ChoosePrestigePerk(const OrderedMap<std::string, PrestigePerk>& perks, int points) {
  std::optional<std::string> chosen;
  std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
  for (std::string_view code : kPrestigePerkPreference) {
    const auto found = perks.find(std::string(code));
    if (found == perks.end() || found->second.currentCost >= cheapest) continue;
    cheapest = found->second.currentCost;
    chosen = std::string(code);
  }
  if (!chosen || cheapest > points) return std::nullopt;
  return chosen;
}

GemPlan PlanGems(const GemView& view) {
  GemPlan plan;
  int gems = view.gems;
  bool boostRunning = view.boostRunning;
  if (!boostRunning && gems >= Constants::INCOME_BOOST_COST) {
    plan.incomeBoost = true;
    gems -= Constants::INCOME_BOOST_COST;
    boostRunning = true;
  }
  // While the boost is off, what it costs is kept for it.
  const int spare = boostRunning ? gems : gems - Constants::INCOME_BOOST_COST;
  int left = spare;
  if (view.levelSeconds >= kBombAfterSeconds && !view.prestigeEarned && left >= Constants::BOMB_COST) {
    plan.bomb = true;
    left -= Constants::BOMB_COST;
  }
  if (left > 0) plan.pictures = std::min(view.picturesLeft, view.pictureCost > 0 ? left / view.pictureCost : 0);
  return plan;
}
