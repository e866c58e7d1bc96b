#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/BallList.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "progression/BallRow.h"
#include "support/GameFixture.h"

/// The real game with handles on the ball shop: its rows, the widgets of its modals found by name
/// under their parents (as the headless player finds them), the balls on the field, and money
/// given through the bus as the game gives it.
class BallShopFixture : public GameFixture {
 protected:
  BallList& shop() { return *BallList::current; }
  GameState& state() { return *GameState::current; }

  void Give(std::int64_t money) { GameEvents::current->ChangeMoney(money, false); }

  std::string TextUnder(const std::string& parent, const std::string& name) {
    return Under(parent, name).GetComponent<platform::Text>()->text;
  }

  BallRow& Row(const std::string& kind) { return *Under("ball_list", "ball_row_" + kind).GetComponent<BallRow>(); }
  static bool Interactable(const platform::GameObject* button) {
    return button->GetComponent<platform::Button>()->interactable;
  }
  static float Alpha(const platform::GameObject* button) { return button->GetComponent<platform::Image>()->color.a; }

  /// Live balls of the kind on the field (a removed one goes at the end of its frame).
  std::size_t BallsOnField(const std::string& kind) { return scene->FindAllWithTag(kind).size(); }

  /// Unlocks the first kind on offer, paying for it; returns the kind.
  std::string UnlockOffered() {
    const std::string kind = shop().nextKinds.at(0);
    Give(shop().unlockCost);
    shop().UnlockBall(kind);
    return kind;
  }

  /// Every kind shown in the list, top to bottom.
  std::vector<std::string> ShownRows() {
    std::vector<std::string> names;
    for (const platform::GameObject* child : Object("ball_list").Children()) {
      if (!child->IsDestroyed()) names.push_back(child->name);
    }
    return names;
  }
};
