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
