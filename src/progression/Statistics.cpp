#include "progression/Statistics.h"

#include <cmath>
#include <limits>

#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Time.h"

namespace {

/// A count held at the int64 limit: a lifetime figure must never wrap negative.
std::int64_t AddHeld(std::int64_t total, std::int64_t amount) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(total, amount, &sum)) return std::numeric_limits<std::int64_t>::max();
  return sum;
}

double HeaderRate() { return GameState::current != nullptr ? GameState::current->moneyPerSec : 0.0; }

}  // namespace

void Statistics::Start() { Subscribe(); }

void Statistics::Subscribe() {
  bus_ = GameEvents::current;
  if (bus_ == nullptr) {
    Warn("Statistics: no event bus; nothing will be counted");
    return;
  }
  blocks_ = bus_->onBlockDestroyed.Subscribe([this] { blocksBroken = AddHeld(blocksBroken, 1); });
  levels_ = bus_->onLevelCompleted.Subscribe([this] { levelsCompleted = AddHeld(levelsCompleted, 1); });
  prestige_ = bus_->onPrestige.Subscribe([this] { prestiges = AddHeld(prestiges, 1); });
  balls_ =
      bus_->onNumberOfBallsIncreased.Subscribe([this](const std::string&) { ballsBought = AddHeld(ballsBought, 1); });
  money_ = bus_->onMoneyChange.Subscribe(
      [this](std::int64_t change, bool countsAsAnIncome) { CountMoney(change, countsAsAnIncome); });
  gems_ = bus_->onGemsChange.Subscribe([this](std::int32_t change) { CountGems(change); });
}

void Statistics::OnDestroy() {
  // A bus that outlives this scene must not call into a destroyed component.
  if (bus_ != nullptr && bus_ == GameEvents::current) {
    bus_->onBlockDestroyed.Unsubscribe(blocks_);
    bus_->onLevelCompleted.Unsubscribe(levels_);
    bus_->onPrestige.Unsubscribe(prestige_);
    bus_->onNumberOfBallsIncreased.Unsubscribe(balls_);
    bus_->onMoneyChange.Unsubscribe(money_);
    bus_->onGemsChange.Unsubscribe(gems_);
  }
  bus_ = nullptr;
}

void Statistics::CountMoney(std::int64_t change, bool countsAsAnIncome) {
  if (GameState::current == nullptr) return;
  // The game state's handler ran first: the gain it booked is this one, through the same
  // multipliers, and the rate it may have just measured is the one to compare.
  if (change >= 1) {
    const std::int64_t income = GameState::current->GetIncome(change);
    moneyEarned = AddHeld(moneyEarned, income);
    if (countsAsAnIncome) minuteIncome = AddHeld(minuteIncome, income);
  }
  const double rate = HeaderRate();
  if (std::isfinite(rate) && rate > bestIncomeRate) bestIncomeRate = rate;
}

void Statistics::CountGems(std::int32_t change) {
  if (change > 0) gemsEarned = AddHeld(gemsEarned, change);
}

void Statistics::FixedUpdate() {
  playSteps = AddHeld(playSteps, 1);
  // Minutes are counted over every run together, so a restart takes the next sample where the
  // last run's minute would have ended.
  if (playSteps % kStepsPerSample != 0) return;
  AddSample(static_cast<double>(minuteIncome) /
            (static_cast<double>(kStepsPerSample) * platform::Time::kFixedStepSeconds));
  minuteIncome = 0;
}

double Statistics::PlaySeconds() const { return static_cast<double>(playSteps) * platform::Time::kFixedStepSeconds; }

void Statistics::AddSample(double rate) {
  incomeHistory.push_back(std::isfinite(rate) && rate > 0.0 ? rate : 0.0);
  while (incomeHistory.size() > kHistoryLength) incomeHistory.pop_front();
}
