/*
 * Ranks the upgrades on offer by the income each adds for its price. UpgradeOptions prices and
 * simulates each step per ball kind, and BestUpgrade picks one from that list.
 */
#include "app/UpgradeChoice.h"

#include <algorithm>

double KindRate(const BallInfo& info, const IncomeModel& model) {
  const double power = static_cast<double>(info.power) * model.powerFactor;
  // The cap applies per hit: with power 8, factor 2 and cap 10 a hit counts 10, not 16, so more
  // power gains nothing.
  return static_cast<double>(info.count) * static_cast<double>(info.speed) * std::min(power, model.hitCap);
}

std::vector<UpgradeOption> UpgradeOptions(const OrderedMap<std::string, BallInfo>& roster, bool atBallLimit,
                                          const IncomeModel& model, const PriceLookup& price) {
  std::vector<UpgradeOption> options;
  for (const auto& [kind, info] : roster) {
    const double now = KindRate(info, model);
    auto add = [&](Upgrade upgrade, void (BallInfo::*step)()) {
      // The step runs on a copy, so the roster stays unchanged.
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
    // Strictly greater: on a tie the earlier option stays.
    if (!best || option.GainPerDollar() > best->GainPerDollar()) best = option;
  }
  return best;
}
