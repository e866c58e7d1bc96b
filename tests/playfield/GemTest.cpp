#include <gtest/gtest.h>

#include "PlayfieldFixture.h"
#include "playfield/Gem.h"

namespace {

class GemTest : public PlayfieldFixture {};

TEST_F(GemTest, TappingAGemTwiceInQuickSuccessionAddsOneGem) {
  platform::GameObject& object = scene.Instantiate(GemTemplate(), {0.0f, 0.0f, 1.0f});
  Gem& gem = *object.GetComponent<Gem>();
  const int gemsBefore = state->gems;

  // Both taps land before the end of the frame, while the object still exists.
  gem.OnTap();
  gem.OnTap();

  EXPECT_EQ(state->gems, gemsBefore + 1);
  EXPECT_TRUE(gem.destroyed);
  EXPECT_TRUE(object.IsDestroyed());
  Frames(1);
  EXPECT_TRUE(Live("gem").empty());
}

TEST_F(GemTest, ATapOnTheFieldReachesTheGemUnderIt) {
  scene.Instantiate(GemTemplate(), {2.0f, 3.0f, 1.0f});
  Frames(1);  // its start step, and its collider joins the physics

  EXPECT_TRUE(scene.TapWorld({2.2f, 3.1f}));
  EXPECT_EQ(state->gems, 1);
}

}  // namespace
