#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "platform/ViewMapping.h"
#include "platform/Widgets.h"

namespace platform {

inline void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace {

TEST(LetterboxViewportTest, TheLargestPortraitRectangleIsCentredInTheOutput) {
  struct Case {
    int width;
    int height;
    PixelRect expected;
  };
  const std::vector<Case> cases{
      {1125, 2436, {0, 0, 1125, 2436}},    // exactly the reference
      {375, 812, {0, 0, 375, 812}},        // a third of it
      {2000, 2436, {437, 0, 1125, 2436}},  // too wide: bars left and right
      {1125, 3000, {0, 282, 1125, 2436}},  // too tall: bars above and below
      {1000, 1000, {269, 0, 462, 1000}},   // 461.8 rounds to 462, not down to 461
      {0, 0, {0, 0, 0, 0}},                // a minimised window
      {-5, 800, {0, 0, 0, 0}},             // nonsense from a backend
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(LetterboxViewport(c.width, c.height), c.expected);
  }
}

TEST(LetterboxViewportTest, AnAspectWithNoAreaFallsBackToTheReferencePortrait) {
  EXPECT_EQ(LetterboxViewport(2000, 2436, Screen{0, 0}), (PixelRect{437, 0, 1125, 2436}));
}

// A viewport offset inside its output, as in a letterboxed window.
class ViewMappingTest : public ::testing::Test {
 protected:
  ViewMapping mapping{PixelRect{100, 50, 375, 812}};
  const float halfWidth = ViewMapping::kCameraHeight * 375.0f / 812.0f / 2.0f;

  Vec2 OutputToWorld(Vec2 output) const { return mapping.ScreenToWorld(mapping.OutputToScreen(output)); }
};

TEST_F(ViewMappingTest, OutputPixelsMapToTheCameraTwentyUnitsTallWithYUp) {
  struct Case {
    Vec2 output;
    Vec2 world;
  };
  const std::vector<Case> cases{
      {{100.0f, 50.0f}, {-halfWidth, 10.0f}},   // the viewport's top-left corner
      {{287.5f, 456.0f}, {0.0f, 0.0f}},         // its centre
      {{475.0f, 862.0f}, {halfWidth, -10.0f}},  // its bottom-right corner
      {{287.5f, 90.6f}, {0.0f, 9.0f}},          // one world unit is viewport height / 20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.output.x << ", " << c.output.y);
    const Vec2 world = OutputToWorld(c.output);
    EXPECT_NEAR(world.x, c.world.x, 1e-4f);
    EXPECT_NEAR(world.y, c.world.y, 1e-4f);

    // And back, through screen pixels to the output.
    const Vec2 back = mapping.ScreenToOutput(mapping.WorldToScreen(world));
    EXPECT_NEAR(back.x, c.output.x, 1e-3f);
    EXPECT_NEAR(back.y, c.output.y, 1e-3f);
  }
  EXPECT_FLOAT_EQ(mapping.WorldWidth(), 2.0f * halfWidth);
}

TEST_F(ViewMappingTest, TheCanvasIsElevenTwentyFiveUnitsAcrossTheViewportWithYDown) {
  const Vec2 topRight = mapping.ScreenToCanvas(mapping.OutputToScreen({475.0f, 50.0f}));
  EXPECT_NEAR(topRight.x, Canvas::kReferenceWidth, 1e-3f);
  EXPECT_NEAR(topRight.y, 0.0f, 1e-3f);
  const Vec2 inside = mapping.ScreenToCanvas(mapping.OutputToScreen({200.0f, 150.0f}));
  EXPECT_NEAR(inside.x, 300.0f, 1e-3f);
  EXPECT_NEAR(inside.y, 300.0f, 1e-3f);

  const Rect header = mapping.CanvasToScreen(Rect{0.0f, 300.0f, 1125.0f, 90.0f});
  EXPECT_FLOAT_EQ(header.y, 100.0f);
  EXPECT_FLOAT_EQ(header.width, 375.0f);
  EXPECT_FLOAT_EQ(header.height, 30.0f);
}

TEST_F(ViewMappingTest, CanvasAndWorldMeetAtTheSamePixel) {
  // The field's middle is the canvas's middle; the canvas's top-left corner is the camera's.
  const float canvasHeight = Canvas::kReferenceWidth * 812.0f / 375.0f;
  struct Case {
    Vec2 canvas;
    Vec2 world;
  };
  const std::vector<Case> cases{
      {{Canvas::kReferenceWidth / 2, canvasHeight / 2}, {0.0f, 0.0f}},
      {{0.0f, 0.0f}, {-halfWidth, 10.0f}},
      {{Canvas::kReferenceWidth, canvasHeight}, {halfWidth, -10.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.canvas.x << ", " << c.canvas.y);
    const Vec2 world = mapping.CanvasToWorld(c.canvas);
    EXPECT_NEAR(world.x, c.world.x, 1e-3f);
    EXPECT_NEAR(world.y, c.world.y, 1e-3f);
    const Vec2 canvas = mapping.WorldToCanvas(c.world);
    EXPECT_NEAR(canvas.x, c.canvas.x, 1e-2f);
    EXPECT_NEAR(canvas.y, c.canvas.y, 1e-2f);
  }
}

TEST_F(ViewMappingTest, OnlyPixelsInsideTheViewportBelongToTheGame) {
  struct Case {
    Vec2 output;
    bool inside;
  };
  const std::vector<Case> cases{
      {{100.0f, 50.0f}, true},    // the corner pixel itself
      {{474.9f, 861.9f}, true},   // the last sliver
      {{99.9f, 400.0f}, false},   // the left bar
      {{475.0f, 400.0f}, false},  // the right bar
      {{200.0f, 862.0f}, false},  // below
      {{200.0f, 49.9f}, false},   // above
      {{std::nanf(""), 400.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.output.x << ", " << c.output.y);
    EXPECT_EQ(mapping.ContainsScreenPixel(mapping.OutputToScreen(c.output)), c.inside);
  }
}

TEST(ViewMappingEdgeTest, AViewportWithNoAreaMapsToTheOriginAndHoldsNothing) {
  const ViewMapping empty = ViewMapping::ForScreen(Screen{0, 0});
  EXPECT_EQ(empty.ScreenToWorld({10.0f, 10.0f}), (Vec2{0.0f, 0.0f}));
  EXPECT_EQ(empty.ScreenToCanvas({10.0f, 10.0f}), (Vec2{0.0f, 0.0f}));
  EXPECT_EQ(empty.WorldWidth(), 0.0f);
  EXPECT_FALSE(empty.ContainsScreenPixel({0.0f, 0.0f}));
}

}  // namespace
}  // namespace platform
