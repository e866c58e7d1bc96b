#include "core/PurchaseHandler.h"

#include <cstdint>

#include "core/BallList.h"
#include "core/GameEvents.h"
#include "core/GameState.h"

bool PurchaseHandler::CanTrade(const std::string& kind) const {
  if (GameState::current == nullptr || GameEvents::current == nullptr) {
    Warn("PurchaseHandler: no game state or event bus; the purchase of '" + kind + "' is ignored");
    return false;
  }
  // FindBall reports an unknown kind itself.
  return GameState::current->FindBall(kind) != nullptr;
}

void PurchaseHandler::BuyBall(const std::string& kind) {
  if (!CanTrade(kind)) return;
  GameState& state = *GameState::current;
  const std::int64_t price = BallList::GetBallCost(kind);
  if (price > state.money) return;
  if (state.ownedBalls >= state.GetMaxBalls()) return;

  // The ball first: every handler of the new ball (the roster, the field) runs before the price
  // is charged, and the charge's button refresh then sees the roster with the ball in it.
  GameEvents::current->IncreaseNumberOfBalls(kind);
  GameEvents::current->ChangeMoney(-price, false);
}

void PurchaseHandler::BuySpeed(const std::string& kind) {
  if (!CanTrade(kind)) return;
  const std::int64_t price = BallList::GetSpeedCost(kind);
  if (price > GameState::current->money) return;
  GameState::current->IncreaseBallSpeed(kind);
  GameEvents::current->ChangeMoney(-price, false);
}

void PurchaseHandler::BuyPower(const std::string& kind) {
  if (!CanTrade(kind)) return;
  const std::int64_t price = BallList::GetPowerCost(kind);
  if (price > GameState::current->money) return;
  GameState::current->IncreaseBallPower(kind);
  GameEvents::current->ChangeMoney(-price, false);
}

void PurchaseHandler::BuyOne(const std::string& kind, RowPurchase what) {
  switch (what) {
    case RowPurchase::Ball:
      BuyBall(kind);
      break;
    case RowPurchase::Speed:
      BuySpeed(kind);
      break;
    case RowPurchase::Power:
      BuyPower(kind);
      break;
  }
}

int PurchaseHandler::Buy(const std::string& kind, RowPurchase what, BuyAmount amount) {
  if (!CanTrade(kind)) return 0;
  const GameState& state = *GameState::current;
  // One is the single purchase itself, which checks the money and the limit on its own.
  const BulkQuote quote = amount == BuyAmount::One ? BulkQuote{1, 0, true} : QuoteBulk(kind, what, amount);
  if (!quote.affordable) return 0;

  int bought = 0;
  for (; bought < quote.count; ++bought) {
    const std::int64_t before = state.money;
    BuyOne(kind, what);
    // The quote priced these very purchases, so each one goes through; one that does not (a
    // handler changed the money or the limit meanwhile) ends the run.
    if (state.money == before) break;
  }
  return bought;
}
