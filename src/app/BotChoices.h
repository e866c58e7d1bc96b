#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/BallInfo.h"
#include "core/OrderedMap.h"

struct PrestigePerk;

// The bot's decision rules, apart from the scene so that each is a plain function of what the
// player can see: which upgrade, which perk, which kind and which prestige perk.

/// The three purchases a shop row offers for its kind, in the order the row shows them.
enum class Upgrade : std::uint8_t { Ball, Speed, Power };

/// One purchase the shop offers, with what it is modelled to add to the income rate.
struct UpgradeOption {
  std::string kind;
  Upgrade upgrade = Upgrade::Ball;
  double gain = 0.0;       ///< income model units a second (see `KindRate`)
  std::int64_t price = 0;  ///< dollars, as the shop charges it
  double GainPerDollar() const { return price > 0 ? gain / static_cast<double>(price) : 0.0; }

  friend bool operator==(const UpgradeOption&, const UpgradeOption&) = default;
};

/// How the chooser sees the field: what a ball's hit is worth at most, and the shared factor on
/// every kind's power.
struct IncomeModel {
  /// A hit never earns more than the block it breaks holds: power above a block's hit points is
  /// spent on nothing. The mean hit points of the level's blocks; infinite with no blocks.
  double hitCap = 0.0;
  /// The perk and prestige factor on power. The speed factor is shared by every kind and every
  /// option alike, so it cannot change which option wins and is left out.
  double powerFactor = 1.0;
};

/// A kind's damage rate, which is its income rate: balls × speed × what a hit takes off a block.
double KindRate(const BallInfo& info, const IncomeModel& model);

/// The price of an option as the shop would charge it now (the game's lookups, in play).
using PriceLookup = std::function<std::int64_t(const std::string& kind, Upgrade upgrade)>;

/// Every ball, speed and power purchase of the roster, in roster order, each with the rate it
/// adds: the kind's rate after the roster entry takes the purchase (`Buy`, `BuySpeed`,
/// `BuyPower` on a copy, so the game's own steps decide the next values) less its rate now.
/// No ball option while the ball limit is reached.
std::vector<UpgradeOption> UpgradeOptions(const OrderedMap<std::string, BallInfo>& roster, bool atBallLimit,
                                          const IncomeModel& model, const PriceLookup& price);

/// The option with the best gain per dollar, affordable or not (a player saves for it rather than
/// spend on a worse one); ties go to the earlier option. None when no option gains anything.
std::optional<UpgradeOption> BestUpgrade(const std::vector<UpgradeOption>& options);

/// Which of the offered perks the bot claims, by code: 0 or 1. Income first (speed and power
/// act on every ball at once), then the price cuts, then the rest.
int ChoosePerk(const std::vector<std::string>& offeredCodes);

/// Which kind the bot takes from an unlock offer: the one whose first ball earns most in the
/// income model (ties: the first offered). -1 for an empty offer.
int ChooseKind(const std::vector<std::string>& offeredKinds, const IncomeModel& model);

/// The prestige perk the bot buys next with `points`: the cheapest, at equal prices speed, power,
/// the completion bonus, the three price cuts, then more balls; never the offline cap (the bot
/// plays without leaving). None when the cheapest costs more than the points.
std::optional<std::string> ChoosePrestigePerk(const OrderedMap<std::string, PrestigePerk>& perks, int points);

/// What the bot sees when it spends gems.
struct GemView {
  int gems = 0;
  int picturesLeft = 0;         ///< pictures of the catalogue still locked
  int pictureCost = 3;          ///< gems a picture costs
  bool boostRunning = false;    ///< the income boost's countdown runs
  double levelSeconds = 0.0;    ///< how long the level being played has taken so far
  bool prestigeEarned = false;  ///< the world has earned enough for a prestige
};

/// What the gems go to now, in this order: the income boost, the bomb, then pictures.
struct GemPlan {
  bool incomeBoost = false;
  bool bomb = false;
  int pictures = 0;

  friend bool operator==(const GemPlan&, const GemPlan&) = default;
};

/// A level that has taken this long is worth a bomb (see `PlanGems`).
constexpr double kBombAfterSeconds = 180.0;

/// The income boost triples every income for half an hour, which no picture or bomb comes near,
/// so it comes first: bought whenever it is not running and the gems cover it, and while it is
/// not running the gems are kept for it. The gems above that reserve go to a bomb when the level
/// has dragged on for `kBombAfterSeconds` and the world has not yet earned its prestige (then a
/// slow level is the sign to prestige, and a bomb would hide it), and the rest to pictures.
GemPlan PlanGems(const GemView& view);
