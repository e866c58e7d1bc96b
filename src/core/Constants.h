#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/OrderedMap.h"

/// The opening prices of a ball kind: its unlock (which includes the first ball), its first speed
/// upgrade and its first power upgrade. A plain value; readers copy it.
struct BasePrice {
  std::int64_t unlockPrice = 0;
  std::int64_t speedPrice = 0;
  std::int64_t powerPrice = 0;

  constexpr BasePrice() = default;
  constexpr BasePrice(std::int64_t unlock, std::int64_t speed, std::int64_t power)
      : unlockPrice(unlock), speedPrice(speed), powerPrice(power) {}

  friend bool operator==(const BasePrice&, const BasePrice&) = default;
};

/// The fixed values of a ball kind, copied into the kind's state when it enters the roster.
/// A plain value; readers copy it.
struct BallValue {
  float initialSpeed = 0.0f;
  int initialPower = 0;
  double costGrowthRate = 0.0;
  double speedCostGrowthRate = 0.0;
  double powerCostGrowthRate = 0.0;
  float speedIncreaseRate = 0.0f;
  float powerIncreaseRate = 0.0f;
  std::string image;  ///< name of the kind's picture
  std::string niceName;
  std::string description;

  BallValue() = default;
  BallValue(float initialSpeedValue, int initialPowerValue, double costGrowth, double speedCostGrowth,
            double powerCostGrowth, float speedIncrease, float powerIncrease, std::string imageName,
            std::string displayName, std::string descriptionText);

  friend bool operator==(const BallValue&, const BallValue&) = default;
};

/// Every tuning number of the economy, read by name and never written. The scalars and lists are
/// constant-initialised; BALL_VALUES is an inline variable, so it is built before any static of a
/// file that includes this header, and before main.
///
/// The prestige lists are indexed by prestige level, each clamped to its own last index (the
/// requirement stops growing at level 27, the reward at level 34). BASE_PRICES is indexed by how
/// many kinds the player had before the one being added, whatever that kind is.
class Constants {
  // Declared first: the inline table below is initialised from it.
  static OrderedMap<std::string, BallValue> BuildBallValues();

 public:
  // Ball motion: velocity = direction × speed × frame time × FORCE.
  static constexpr float FORCE = 45.0f;

  // A new game. MONEY widens to 64 bits where it is assigned.
  static constexpr int MONEY = 0;
  static constexpr int LEVEL = 1;
  static constexpr int GEMS = 0;
  static constexpr int OWNED_BALLS = 1;
  static constexpr int MAX_BALLS = 50;
  static constexpr int UNLOCKED_LEVELS = 10;
  static constexpr float EARNINGS_RATE = 0.0f;

  // Offline time, in seconds.
  static constexpr int MAX_IDLE_TIME = 14400;
  static constexpr int MIN_IDLE_TIME = 60;
  static constexpr float IDLE_INCOME_MULTIPLIER = 0.2f;
  static constexpr float IDLE_GEM_CHANCE = 0.05f;
  static constexpr int IDLE_GEMS_AFTER_SECONDS = 1800;

  // Gems, the bomb and the level bonus.
  static constexpr float GEM_CHANCE = 0.2f;
  static constexpr int BOMB_COST = 3;
  static constexpr float LEVEL_COMPLETION = 0.2f;

  // Timed rewards, durations in seconds.
  static constexpr int AD_BONUS_LIFETIME = 1800;
  static constexpr float AD_BONUS_MULTIPLIER = 2.0f;
  static constexpr int INCOME_BOOST_COST = 10;
  static constexpr int INCOME_BOOST_LIFETIME = 1800;
  static constexpr int DAILY_BONUS_LIFETIME = 86400;
  static constexpr int DAILY_BONUS_GEMS = 10;

  // Rewarded-video ad units. Placeholders of the ad service's form: a deployment replaces them
  // with the units of its own ad account.
  static constexpr std::string_view AD_UNIT_IOS = "ca-app-pub-0000000000000000/0000000000";
  static constexpr std::string_view AD_UNIT_ANDROID = "ca-app-pub-0000000000000000/0000000001";

  /// Total earnings in the current world that a prestige at each prestige level requires. 64-bit:
  /// the entries from 3000000000 on do not fit an int.
  static constexpr std::array<std::int64_t, 28> PRESTIGE_LEVELS{
      10000000,    20000000,     30000000,     40000000,     50000000,     75000000,     100000000,
      200000000,   300000000,    400000000,    500000000,    750000000,    1000000000,   2000000000,
      3000000000,  4000000000,   5000000000,   6000000000,   7000000000,   8000000000,   9000000000,
      10000000000, 100000000000, 200000000000, 300000000000, 400000000000, 500000000000, 1000000000000};

  /// Base prestige points granted by a prestige at each prestige level. The 26 at index 14 is the
  /// game's number, lower than its neighbours; it stays as players know it.
  static constexpr std::array<std::int32_t, 35> PRESTIGE_REWARDS{11, 15, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                                                 32, 34, 26, 38, 40, 42, 43, 44, 45, 46, 47, 48,
                                                                 49, 50, 52, 54, 56, 58, 60, 70, 80, 90, 100};

  /// Opening prices by unlock position: row 0 is the starting kind, row n the n-th kind unlocked.
  static constexpr std::array<BasePrice, 5> BASE_PRICES{BasePrice(6, 5, 10), BasePrice(150, 150, 150),
                                                        BasePrice(6000, 6000, 6000), BasePrice(125000, 125000, 125000),
                                                        BasePrice(10000000, 10000000, 10000000)};

  /// The five ball kinds in the order the shop and the unlock dialog list them.
  inline static const OrderedMap<std::string, BallValue> BALL_VALUES = BuildBallValues();
};
