#include "rewards/Bomb.h"

#include "core/Constants.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Widgets.h"
#include "playfield/Game.h"
#include "ui/MenuHandler.h"

namespace {

// The button rests this long after a bomb, longer than the field's pause before the next level.
constexpr float kReEnableSeconds = 2.0f;

bool GemsSuffice() { return GameState::current != nullptr && GameState::current->gems >= Constants::BOMB_COST; }

}  // namespace

void Bomb::Start() {
  bus_ = GameEvents::current;
  if (bus_ == nullptr) {
    Warn("Bomb: no event bus; the bomb's button will not follow the gems");
  } else {
    gemsSubscription_ = bus_->onGemsChange.Subscribe([this](std::int32_t change) { ChangeGems(change); });
  }
  ChangeButtonState();
}

void Bomb::OnDestroy() {
  // Handlers left on a bus that outlives us would call into a destroyed component.
  if (bus_ != nullptr && bus_ == GameEvents::current) bus_->onGemsChange.Unsubscribe(gemsSubscription_);
  bus_ = nullptr;
}

void Bomb::SetButton(bool interactable) {
  if (button != nullptr) button->interactable = interactable;
}

void Bomb::ChangeButtonState() {
  const bool can = GemsSuffice();
  if (platform::Log* log = GetPlatform().log) log->Line(can ? "setting button to : True" : "setting button to : False");
  SetButton(can);
}

void Bomb::ChangeGems(std::int32_t /*change*/) { SetButton(GemsSuffice()); }

void Bomb::Boom() {
  // A second bomb while the field pauses before the next level would find no block, charge the
  // gems for nothing and queue a second level change, skipping a level.
  Game* field = Game::current;
  if (!GemsSuffice() || field == nullptr || field->IsChangingLevel()) return;

  if (MenuHandler::current != nullptr) MenuHandler::current->DismissAll();
  if (GameEvents::current != nullptr) GameEvents::current->ChangeGems(-Constants::BOMB_COST);
  SetButton(false);
  field->BlowUpLevel();
  StartRoutine(ReEnableButton());
}

platform::Routine Bomb::ReEnableButton() {
  co_await platform::WaitSeconds{kReEnableSeconds};
  SetButton(GemsSuffice());
}
