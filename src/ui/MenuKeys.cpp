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
  if (key == platform::Key::Escape) return menu.CloseTopmost();
  // A number opens no panel under a window that keeps the taps off the bar; the key is taken, so
  // nothing else hears it either.
  if (menu.SomethingCoversTheMenus()) return true;
  for (const MenuKey& menuKey : kMenuKeys) {
    if (menuKey.key != key || menuKey.panel == nullptr) continue;
    menu.TogglePanel(menuKey.panel);
    return true;
  }
  return false;
}
