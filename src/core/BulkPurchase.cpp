#include "core/BulkPurchase.h"

#include <algorithm>
#include <limits>

#include "core/BallInfo.h"
#include "core/BallList.h"
#include "core/GameState.h"

namespace {

std::int64_t PriceOf(const BallInfo& entry, RowPurchase what) {
  switch (what) {
    case RowPurchase::Ball:
      return BallList::GetBallCost(entry);
    case RowPurchase::Speed:
      return BallList::GetSpeedCost(entry);
    case RowPurchase::Power:
      return BallList::GetPowerCost(entry);
  }
  return std::numeric_limits<std::int64_t>::max();
}

/// What the purchase does to the kind's entry, as the game state's handlers do it.
void Grow(BallInfo& entry, RowPurchase what) {
  switch (what) {
    case RowPurchase::Ball:
      entry.Buy();
      break;
    case RowPurchase::Speed:
      entry.BuySpeed();
      break;
    case RowPurchase::Power:
      entry.BuyPower();
      break;
  }
}

/// The sum held at the largest amount: a total past it is unaffordable anyway, never negative.
std::int64_t AddHeld(std::int64_t total, std::int64_t price) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  return price > kLargest - total ? kLargest : total + price;
}

}  // namespace

BulkQuote QuoteBulk(const std::string& kind, RowPurchase what, BuyAmount amount) {
  const GameState* state = GameState::current;
  const BallInfo* found = state != nullptr ? state->FindBall(kind) : nullptr;
  if (found == nullptr) return {1, std::numeric_limits<std::int64_t>::max(), false};

  // Balls need room under the limit; upgrades are limited by money alone.
  const int room = what == RowPurchase::Ball ? std::max(0, state->GetMaxBalls() - state->ownedBalls)
                                             : std::numeric_limits<int>::max();
  const int wanted = amount == BuyAmount::One ? 1 : amount == BuyAmount::Ten ? 10 : kMaxBulkPurchases;
  const bool asManyAsAffordable = amount == BuyAmount::Max;

  BallInfo next = *found;
  BulkQuote quote{0, 0, false};
  while (quote.count < wanted) {
    const std::int64_t price = PriceOf(next, what);
    if (asManyAsAffordable && (quote.count >= room || price > state->money - quote.total)) break;
    quote.total = AddHeld(quote.total, price);
    ++quote.count;
    Grow(next, what);
  }

  if (quote.count == 0) return {1, PriceOf(*found, what), false};  // ×Max with not even one affordable
  quote.affordable = quote.total <= state->money && quote.count <= room;
  return quote;
}
