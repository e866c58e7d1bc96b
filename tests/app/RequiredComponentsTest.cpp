/*
 * Checks RequireGameComponents against small scenes built with chosen parts left out. A table of
 * cases compares the error's text with the parts that are missing and looks for the same text in
 * the log. A second test keeps two scenes alive at once to show that only the scene passed in
 * counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/RequiredComponents.h"
#include "app/SimulatedPlatform.h"
#include "core/GameEvents.h"
#include "core/GameState.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "playfield/Game.h"
#include "playfield/Grid.h"

namespace {

/// Which of the indispensable parts a hand-built scene gets.
struct Parts {
  bool gameState = true;
  bool bus = true;
  bool field = true;
  // Matters only when the field is built, since the Grid is added inside that branch; without a
  // field there is no grid either.
  bool grid = true;
};

/// Builds the parts the way the assembly does, up to the end of the creation steps (no start step
/// runs: the check comes before them).
void Build(platform::Scene& scene, Parts parts) {
  scene.BeginLoad();
  if (parts.gameState) scene.CreateObject("game_state").AddComponent<GameState>();
  if (parts.bus) scene.CreateObject("game_events").AddComponent<GameEvents>();
  if (parts.field) {
    platform::GameObject& field = scene.CreateObject("field");
    platform::GameObject& gridObject = scene.CreateObject("grid", &field);
    // The grid's object exists either way, so the "no grid" case has a valid gridObject that
    // merely lacks its Grid.
    if (parts.grid) gridObject.AddComponent<Grid>();
    field.AddComponent<Game>().gridObject = &gridObject;
  }
  scene.EndLoad();
}

TEST(RequireGameComponents, NamesEveryMissingPartInTheLogAndTheError) {
  struct Case {
    std::string name;
    Parts parts;
    std::vector<std::string> named;  ///< empty: the scene is complete
    std::vector<std::string> notNamed;
  };
  // Parts default to present, so each row names just what it removes. The texts are fragments to
  // search for, which is why "the grid (a Grid" may stop inside its parenthesis.
  const std::vector<Case> cases{
      {"complete", {}, {}, {}},
      {"no grid", {.grid = false}, {"the grid (a Grid"}, {"game state", "event bus", "field (Game)"}},
      {"no game state", {.gameState = false}, {"the game state (GameState)"}, {"grid", "bus", "field"}},
      {"no bus", {.bus = false}, {"the event bus (GameEvents)"}, {"game state", "grid"}},
      {"no field", {.field = false}, {"the field (Game)"}, {"game state", "bus"}},
      {"nothing", {false, false, false, false}, {"game state", "event bus", "field"}, {}},
  };
  for (const Case& c : cases) {
    // Each case gets its own platform and log, so no message carries over. The platform is
    // declared before the scene that uses it and therefore outlives it.
    SimulatedPlatform simulated{1};
    simulated.log.StartCapture();
    platform::Scene scene{simulated.platform};
    Build(scene, c.parts);

    // Stays empty if nothing is thrown. That is right for the complete scene, while an incomplete
    // one then fails the search for its named parts.
    std::string message;
    try {
      RequireGameComponents(scene);
    } catch (const MissingComponentError& error) {
      message = error.what();
    }
    if (c.named.empty()) {
      EXPECT_EQ(message, "") << c.name;
      continue;
    }
    EXPECT_TRUE(simulated.log.Contains(message)) << c.name << ": the log misses " << message;
    for (const std::string& part : c.named)
      EXPECT_NE(message.find(part), std::string::npos) << c.name << ": " << message;
    for (const std::string& part : c.notNamed)
      EXPECT_EQ(message.find(part), std::string::npos) << c.name << ": " << message;
  }
}

TEST(RequireGameComponents, AGameStateLeftInAnotherSceneDoesNotCount) {
  SimulatedPlatform simulated{1};
  platform::Scene other{simulated.platform};
  // Leaves the other scene with a game state alone. The second scene has everything but that, so
  // the two together would look complete.
  Build(other, {.bus = false, .field = false});
  platform::Scene scene{simulated.platform};
  Build(scene, {.gameState = false});

  // The other scene's game state is still `current`: the game would keep the balances there.
  ASSERT_NE(GameState::current, nullptr);
  // Must throw even though the global pointer is set, so the check has to search the given scene.
  EXPECT_THROW(RequireGameComponents(scene), MissingComponentError);
}

}  // namespace
