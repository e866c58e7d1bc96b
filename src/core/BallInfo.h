#pragma once

#include <cstdint>
#include <string>

struct BasePrice;
struct BallValue;

/// The saved form of one roster entry, written field by field under these names (and in this
/// order) by the save store. A plain value with the same meaning as the `BallInfo` field of
/// each name.
struct SeriazibleBallInfo {
  int count = 0;
  std::int64_t initialCost = 0;
  std::int64_t cost = 0;
  float speed = 0.0f;
  int speedLevel = 0;
  std::int64_t initialSpeedCost = 0;
  std::int64_t speedCost = 0;
  int power = 0;
  int powerLevel = 0;
  std::int64_t powerCost = 0;
  std::int64_t initialPowerCost = 0;
  double costGrowthRate = 0.0;
  double speedCostGrowthRate = 0.0;
  double powerCostGrowthRate = 0.0;
  float speedIncreaseRate = 0.0f;
  float powerIncreaseRate = 0.0f;
  std::string image;
  std::string name;
  std::string description;

  friend bool operator==(const SeriazibleBallInfo&, const SeriazibleBallInfo&) = default;
};

/// One kind's entry in the roster: how many balls of the kind are in play, their base speed and
/// power, the upgrade levels and the base prices of the next ball and the next upgrades. The
/// roster map owns it; it lives until a world reset replaces the roster. Prices grow
/// geometrically per purchase, speed and power by a fixed step per upgrade. The prices here are
/// the roster's own: what the player pays comes from the `BallList` lookups, which apply the
/// multipliers on top.
class BallInfo {
 public:
  int count = 0;
  std::int64_t initialCost = 0;       ///< the unlock price; saved, never computed with
  std::int64_t initialSpeedCost = 0;  ///< saved, never computed with
  std::int64_t initialPowerCost = 0;  ///< saved, never computed with
  std::int64_t cost = 0;
  std::int64_t speedCost = 0;
  std::int64_t powerCost = 0;
  float speed = 0.0f;
  int speedLevel = 1;
  int power = 0;
  int powerLevel = 1;
  float speedIncreaseRate = 0.0f;
  float powerIncreaseRate = 0.0f;
  double costGrowthRate = 1.0;
  double speedCostGrowthRate = 1.0;
  double powerCostGrowthRate = 1.0;
  std::string image;
  std::string name;
  std::string description;

  BallInfo(int countValue, std::int64_t initialCostValue, std::int64_t initialSpeedCostValue,
           std::int64_t initialPowerCostValue, float initialSpeed, int initialPower, double costGrowth,
           double speedCostGrowth, double powerCostGrowth, float speedIncrease, float powerIncrease,
           std::string imageName, std::string displayName, std::string descriptionText);
  explicit BallInfo(const SeriazibleBallInfo& saved);

  /// A kind entering the roster: its opening prices from a `BASE_PRICES` row (chosen by how many
  /// kinds the roster already holds) and everything else from its `BALL_VALUES` entry.
  static BallInfo FromTables(int countValue, const BasePrice& prices, const BallValue& values);

  SeriazibleBallInfo GetSeriazible() const;

  /// One more ball; the next one costs `costGrowthRate` times as much.
  void Buy();
  /// One ball fewer; the price goes back down by the same factor. The shop calls this only
  /// while `count` is above 1.
  void Remove();
  void BuySpeed();
  void BuyPower();

  friend bool operator==(const BallInfo&, const BallInfo&) = default;
};
