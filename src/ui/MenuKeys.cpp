#include "ui/MenuKeys.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "ui/MenuHandler.h"

void MenuKeys::Start() {
  if (token_) return;
  token_ = GetScene().keyboard().Listen([this](platform::Key key) {
    if (!platform::Scene::IsLive(Owner()) || MenuHandler::current == nullptr) return false;
    return Handle(*MenuHandler::current, key);
  });
}

void MenuKeys::OnDestroy() {
  if (token_) GetScene().keyboard().Remove(*token_);
  token_.reset();
}

bool MenuKeys::Handle(MenuHandler& menu, platform::Key key) {
  switch (key) {
    case platform::Key::Escape:
      return menu.CloseTopmost();
    case platform::Key::Digit1:
      menu.TogglePanel("balls");
      return true;
    case platform::Key::Digit2:
      menu.TogglePanel("boosts");
      return true;
    case platform::Key::Digit3:
      menu.TogglePanel("prestige");
      return true;
    case platform::Key::Digit4:
      menu.TogglePanel("levels");
      return true;
  }
  return false;
}
