/*
 * Keeps one ball kind's roster entry: built from the price and value tables or from a saved
 * record, changed by purchases, and copied back out for saving. Each purchase method moves a count
 * or level together with the price of the next such purchase, so the two stay in step. They work
 * on the entry alone: money, multipliers and the ball limit are not touched here.
 */
#include "core/BallInfo.h"

#include <utility>

#include "core/Constants.h"
#include "core/Rounding.h"

// Current prices start equal to the opening ones, and both levels keep their default of 1 from the
// header.
BallInfo::BallInfo(int countValue, std::int64_t initialCostValue, std::int64_t initialSpeedCostValue,
                   std::int64_t initialPowerCostValue, float initialSpeed, int initialPower, double costGrowth,
                   double speedCostGrowth, double powerCostGrowth, float speedIncrease, float powerIncrease,
                   std::string imageName, std::string displayName, std::string descriptionText)
    : count(countValue),
      initialCost(initialCostValue),
      initialSpeedCost(initialSpeedCostValue),
      initialPowerCost(initialPowerCostValue),
      cost(initialCostValue),
      speedCost(initialSpeedCostValue),
      powerCost(initialPowerCostValue),
      speed(initialSpeed),
      power(initialPower),
      speedIncreaseRate(speedIncrease),
      powerIncreaseRate(powerIncrease),
      costGrowthRate(costGrowth),
      speedCostGrowthRate(speedCostGrowth),
      powerCostGrowthRate(powerCostGrowth),
      image(std::move(imageName)),
      name(std::move(displayName)),
      description(std::move(descriptionText)) {}

// Takes the current prices, stats and levels as stored instead of replaying purchases from the
// opening values.
BallInfo::BallInfo(const SeriazibleBallInfo& saved)
    : count(saved.count),
      initialCost(saved.initialCost),
      initialSpeedCost(saved.initialSpeedCost),
      initialPowerCost(saved.initialPowerCost),
      cost(saved.cost),
      speedCost(saved.speedCost),
      powerCost(saved.powerCost),
      speed(saved.speed),
      speedLevel(saved.speedLevel),
      power(saved.power),
      powerLevel(saved.powerLevel),
      speedIncreaseRate(saved.speedIncreaseRate),
      powerIncreaseRate(saved.powerIncreaseRate),
      costGrowthRate(saved.costGrowthRate),
      speedCostGrowthRate(saved.speedCostGrowthRate),
      powerCostGrowthRate(saved.powerCostGrowthRate),
      image(saved.image),
      name(saved.name),
      description(saved.description) {}

BallInfo BallInfo::FromTables(int countValue, const BasePrice& prices, const BallValue& values) {
  return BallInfo(countValue, prices.unlockPrice, prices.speedPrice, prices.powerPrice, values.initialSpeed,
                  values.initialPower, values.costGrowthRate, values.speedCostGrowthRate, values.powerCostGrowthRate,
                  values.speedIncreaseRate, values.powerIncreaseRate, values.image, values.niceName,
                  values.description);
}

SeriazibleBallInfo BallInfo::GetSeriazible() const {
  // A new field needs a line here and in the loading constructor: one left out still compiles, and
  // the record keeps its default, such as level 0.
  SeriazibleBallInfo saved;
  saved.count = count;
  saved.initialCost = initialCost;
  saved.cost = cost;
  saved.speed = speed;
  saved.speedLevel = speedLevel;
  saved.initialSpeedCost = initialSpeedCost;
  saved.speedCost = speedCost;
  saved.power = power;
  saved.powerLevel = powerLevel;
  saved.powerCost = powerCost;
  saved.initialPowerCost = initialPowerCost;
  saved.costGrowthRate = costGrowthRate;
  saved.speedCostGrowthRate = speedCostGrowthRate;
  saved.powerCostGrowthRate = powerCostGrowthRate;
  saved.speedIncreaseRate = speedIncreaseRate;
  saved.powerIncreaseRate = powerIncreaseRate;
  saved.image = image;
  saved.name = name;
  saved.description = description;
  return saved;
}

// The prices grow in double and round halves to even, so a kind's price sequence is the same
// on every machine and matches what players have always paid.

void BallInfo::Buy() {
  count += 1;
  // Grows from the last rounded price, not from initialCost: at a rate of 1.5, a cost of 5 gives
  // 7.5, stored as 8, and the next is 12.
  cost = RoundToLong(costGrowthRate * static_cast<double>(cost));
}

void BallInfo::Remove() {
  count -= 1;
  // Undoes one Buy for rates above 1: rounding moved the price by at most 0.5, and dividing
  // shrinks that below 0.5. At 1.5, 8 becomes 5.33 and rounds back to 5.
  cost = RoundToLong(static_cast<double>(cost) / costGrowthRate);
}

void BallInfo::BuySpeed() {
  speed += speedIncreaseRate;
  speedLevel += 1;
  speedCost = RoundToLong(speedCostGrowthRate * static_cast<double>(speedCost));
}

void BallInfo::BuyPower() {
  // The step is a float (scatter adds 11.2): the sum is taken in float before it is rounded, so
  // the fractions of repeated steps never accumulate into the power.
  const float raised = powerIncreaseRate + static_cast<float>(power);
  // From a power of 10, three steps of 11.2 give 21, 32 and 43; carried fractions would reach 43.6
  // and round to 44.
  power = RoundToInt(static_cast<double>(raised));
  powerLevel += 1;
  powerCost = RoundToLong(powerCostGrowthRate * static_cast<double>(powerCost));
}
