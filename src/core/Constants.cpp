#include "core/Constants.h"

#include <utility>

BallValue::BallValue(float initialSpeedValue, int initialPowerValue, double costGrowth, double speedCostGrowth,
                     double powerCostGrowth, float speedIncrease, float powerIncrease, std::string imageName,
                     std::string displayName, std::string descriptionText)
    : initialSpeed(initialSpeedValue),
      initialPower(initialPowerValue),
      costGrowthRate(costGrowth),
      speedCostGrowthRate(speedCostGrowth),
      powerCostGrowthRate(powerCostGrowth),
      speedIncreaseRate(speedIncrease),
      powerIncreaseRate(powerIncrease),
      image(std::move(imageName)),
      niceName(std::move(displayName)),
      description(std::move(descriptionText)) {}

OrderedMap<std::string, BallValue> Constants::BuildBallValues() {
  // Growth rates are doubles, speeds and increase rates floats: the price and upgrade formulas
  // compute in exactly these types. The pictures are not in table order: "basic" is ball_2.
  // The texts are shown to players as they stand, spelling included.
  OrderedMap<std::string, BallValue> values;
  values.insert("basic",
                BallValue(1.0f, 1, 1.81, 1.81, 1.81, 0.51f, 1.08f, "ball_2", "Basic Ball", "Just a plain old ball"));
  values.insert("sniper", BallValue(1.38f, 4, 1.81, 1.81, 1.81, 0.63f, 4.1f, "ball_1", "Sniper Ball",
                                    "Automatically targets the nearest block"));
  values.insert("scatter", BallValue(1.26f, 12, 1.81, 1.81, 1.81, 0.69f, 11.2f, "ball_3", "Scatter Ball",
                                     "Spawns smaller balls while bouncing off the wall"));
  values.insert("ping_pong", BallValue(6.0f, 1, 1.81, 2.31, 2.31, 1.3f, 1.0f, "ball_4", "Ping-Pong Ball",
                                       "Not too powerfull but crazy fast"));
  values.insert("wrecking", BallValue(0.54f, 900, 1.81, 1.91, 1.51, 0.33f, 873.0f, "ball_5", "Wrecking Ball",
                                      "Hella slow but packs a punch"));
  return values;
}
