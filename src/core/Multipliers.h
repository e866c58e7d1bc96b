#pragma once

/// The ten multipliers won by perks and bonuses, held by the game state. Seven are factors
/// (1 leaves a figure as it is), `gemChance` and `offlineGemChance` are added to a chance (0
/// leaves it as it is). A plain value: the perks overwrite single fields, a world reset replaces
/// all but `adBonus`, and the save writes the record whole under these field names.
struct Multipliers {
  float ballCost = 1.0f;          ///< on every ball price
  float ballPowerCost = 1.0f;     ///< on every power upgrade price
  float ballSpeedCost = 1.0f;     ///< on every speed upgrade price
  float nextPerk = 1.0f;          ///< on the level distance to the next perk
  float gemChance = 0.0f;         ///< added to the chance of a gem in a level
  float offlineGemChance = 0.0f;  ///< added to the chance of each offline gem roll
  float levelCompletion = 1.0f;   ///< on the share of a level's value paid as its bonus
  float ballSpeed = 1.0f;         ///< on every ball's speed
  float ballPower = 1.0f;         ///< on every ball's power
  float adBonus = 1.0f;           ///< on all earned income: 2 while the ad bonus runs or once bought

  Multipliers() = default;
  Multipliers(float ballCostValue, float ballPowerCostValue, float ballSpeedCostValue, float nextPerkValue,
              float gemChanceValue, float offlineGemChanceValue, float levelCompletionValue, float ballSpeedValue,
              float ballPowerValue, float adBonusValue)
      : ballCost(ballCostValue),
        ballPowerCost(ballPowerCostValue),
        ballSpeedCost(ballSpeedCostValue),
        nextPerk(nextPerkValue),
        gemChance(gemChanceValue),
        offlineGemChance(offlineGemChanceValue),
        levelCompletion(levelCompletionValue),
        ballSpeed(ballSpeedValue),
        ballPower(ballPowerValue),
        adBonus(adBonusValue) {}

  friend bool operator==(const Multipliers&, const Multipliers&) = default;
};
