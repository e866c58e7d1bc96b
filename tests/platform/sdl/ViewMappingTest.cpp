#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/ViewMapping.h"

namespace platform {
namespace {

TEST(LetterboxViewportTest, TheLargestPortraitRectangleIsCentredInTheOutput) {
  struct Case {
    int width;
    int height;
    SDL_Rect expected;
  };
  const std::vector<Case> cases{
      {1125, 2436, {0, 0, 1125, 2436}},    // exactly the reference
      {375, 812, {0, 0, 375, 812}},        // a third of it
      {2000, 2436, {437, 0, 1125, 2436}},  // too wide: bars left and right
      {1125, 3000, {0, 282, 1125, 2436}},  // too tall: bars above and below
      {1000, 1000, {269, 0, 462, 1000}},   // 461.8 rounds to 462, not down to 461
      {0, 0, {0, 0, 0, 0}},                // a minimised window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const SDL_Rect viewport = LetterboxViewport(c.width, c.height);
    EXPECT_EQ(viewport.x, c.expected.x);
    EXPECT_EQ(viewport.y, c.expected.y);
    EXPECT_EQ(viewport.w, c.expected.w);
    EXPECT_EQ(viewport.h, c.expected.h);
  }
}

TEST(LetterboxViewportTest, AnAspectWithNoAreaFallsBackToTheReferencePortrait) {
  const SDL_Rect viewport = LetterboxViewport(2000, 2436, Screen{0, 0});
  EXPECT_EQ(viewport.w, 1125);
  EXPECT_EQ(viewport.x, 437);
}

// A viewport offset inside its output, as in a letterboxed window.
class ViewMappingTest : public ::testing::Test {
 protected:
  ViewMapping mapping{SDL_Rect{100, 50, 375, 812}};
};

TEST_F(ViewMappingTest, OutputPixelsMapToTheCameraTwentyUnitsTallWithYUp) {
  const float halfWidth = 20.0f * 375.0f / 812.0f / 2.0f;
  struct Case {
    float x;
    float y;
    Vec2 world;
  };
  const std::vector<Case> cases{
      {100.0f, 50.0f, {-halfWidth, 10.0f}},   // the viewport's top-left corner
      {287.5f, 456.0f, {0.0f, 0.0f}},         // its centre
      {475.0f, 862.0f, {halfWidth, -10.0f}},  // its bottom-right corner
      {287.5f, 50.0f + 40.6f, {0.0f, 9.0f}},  // one world unit is viewport height / 20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    const Vec2 world = mapping.OutputPixelToWorld(c.x, c.y);
    EXPECT_NEAR(world.x, c.world.x, 1e-4f);
    EXPECT_NEAR(world.y, c.world.y, 1e-4f);

    // And back, in the viewport's own pixels.
    const SDL_FPoint back = mapping.WorldToViewport(world);
    EXPECT_NEAR(back.x + 100.0f, c.x, 1e-3f);
    EXPECT_NEAR(back.y + 50.0f, c.y, 1e-3f);
  }
}

TEST_F(ViewMappingTest, TheCanvasIsElevenTwentyFiveUnitsAcrossTheViewportWithYDown) {
  const Vec2 topRight = mapping.OutputPixelToCanvas(475.0f, 50.0f);
  EXPECT_NEAR(topRight.x, 1125.0f, 1e-3f);
  EXPECT_NEAR(topRight.y, 0.0f, 1e-3f);
  const Vec2 inside = mapping.OutputPixelToCanvas(200.0f, 150.0f);
  EXPECT_NEAR(inside.x, 300.0f, 1e-3f);
  EXPECT_NEAR(inside.y, 300.0f, 1e-3f);

  const SDL_FRect header = mapping.CanvasToViewport(Rect{0.0f, 300.0f, 1125.0f, 90.0f});
  EXPECT_FLOAT_EQ(header.y, 100.0f);
  EXPECT_FLOAT_EQ(header.w, 375.0f);
  EXPECT_FLOAT_EQ(header.h, 30.0f);
}

TEST_F(ViewMappingTest, OnlyPixelsInsideTheViewportBelongToTheGame) {
  EXPECT_TRUE(mapping.ContainsOutputPixel(100.0f, 50.0f));
  EXPECT_TRUE(mapping.ContainsOutputPixel(474.9f, 861.9f));
  EXPECT_FALSE(mapping.ContainsOutputPixel(99.9f, 400.0f));   // the left bar
  EXPECT_FALSE(mapping.ContainsOutputPixel(475.0f, 400.0f));  // the right bar
  EXPECT_FALSE(mapping.ContainsOutputPixel(200.0f, 862.0f));
}

}  // namespace
}  // namespace platform
