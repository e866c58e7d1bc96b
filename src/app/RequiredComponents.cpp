/*
 * Looks up the game's shared components through their `current` pointers, gathers the name of each
 * one that is absent or belongs to another scene, and reports them all in one logged and thrown
 * message.
 */
#include "app/RequiredComponents.h"

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "playfield/Game.h"
#include "playfield/Grid.h"

namespace {

/// Whether the component is there and part of this scene: one left over from another scene would
/// have the game drive that scene's objects.
bool InScene(const platform::Component* component, const platform::Scene& scene) {
  return component != nullptr && &component->GetScene() == &scene;
}

}  // namespace

void RequireGameComponents(const platform::Scene& scene) {
  std::vector<std::string> missing;
  if (!InScene(GameState::current, scene)) missing.emplace_back("the game state (GameState)");
  if (!InScene(GameEvents::current, scene)) missing.emplace_back("the event bus (GameEvents)");
  // The grid is looked for only once the field is known to be there, since it is reached through
  // the field; a missing field is therefore reported alone.
  if (!InScene(Game::current, scene)) {
    missing.emplace_back("the field (Game)");
  } else if (Game::current->gridObject == nullptr || Game::current->gridObject->GetComponent<Grid>() == nullptr) {
    missing.emplace_back("the grid (a Grid on the field's gridObject)");
  }
  if (missing.empty()) return;

  std::string message = "The game cannot start: the scene is missing ";
  for (std::size_t i = 0; i < missing.size(); ++i) message += (i > 0 ? ", " : "") + missing[i];
  // The log is optional; the exception is thrown with or without it.
  if (platform::Log* log = scene.platform().log) log->TellWarning(message);
  throw MissingComponentError(message);
}
