#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/WidgetFixture.h"

namespace platform {
namespace {

class WidgetLayoutTest : public WidgetFixture {};

// ---------------------------------------------------------------------------------------------
// Bounds and layout

TEST_F(WidgetLayoutTest, CanvasKeepsTheReferenceWidthAndTakesItsHeightFromTheScreenAspect) {
  const struct {
    Screen screen;
    float height;
    float unitsPerPixel;
  } cases[] = {
      {{1125, 2436}, 2436.0f, 1.0f}, {{750, 1334}, 2001.0f, 1.5f},
      {{2250, 4872}, 2436.0f, 0.5f}, {{1080, 1920}, 2000.0f, 1125.0f / 1080.0f},
      {{1125, 1125}, 1125.0f, 1.0f},
  };
  for (const auto& c : cases) {
    scene.SetScreen(c.screen);
    SCOPED_TRACE(::testing::Message() << c.screen.width << "x" << c.screen.height);
    EXPECT_EQ(canvas.Bounds(), (Rect{0.0f, 0.0f, 1125.0f, c.height}));
    EXPECT_FLOAT_EQ(canvas.UnitsPerPixel(), c.unitsPerPixel);
  }
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(WidgetLayoutTest, AScreenWithNoAreaIsLaidOutAsTheDefaultScreenWithOneWarning) {
  scene.SetScreen(Screen{0, 0});
  EXPECT_EQ(canvas.Bounds(), (Rect{0.0f, 0.0f, 1125.0f, 2436.0f}));
  EXPECT_FLOAT_EQ(canvas.UnitsPerPixel(), 1.0f);
  EXPECT_EQ(canvas.Bounds(), (Rect{0.0f, 0.0f, 1125.0f, 2436.0f}));
  ASSERT_EQ(log.Captured().size(), 1u) << "one warning, not one per frame";
  EXPECT_TRUE(log.Contains("Warning: Canvas: the screen is 0x0 pixels"));
}

TEST_F(WidgetLayoutTest, NestedWidgetsResolveTheirAnchorsInsideTheirParents) {
  scene.SetScreen(Screen{1125, 2000});
  // A footer pinned to the bottom of the canvas, and a panel with an inset body holding widgets
  // anchored to its corner, its centre and its lower-left quarter.
  Widget("footer", Anchored({0, 1}, {1, 1}, {0, 1}, {0, 200}));
  GameObject& panel = Widget("panel", RectTransform::At(100, 200, 800, 1000));
  GameObject& body = Widget("body", RectTransform::Stretch(10, 20, 30, 40), &panel);
  Widget("corner", Anchored({1, 1}, {1, 1}, {1, 1}, {100, 50}, {-5, -5}), &body);
  Widget("centred", Anchored({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}), &body);
  Widget("quarter", Anchored({0, 0.5f}, {0.5f, 1}, {0, 0}, {0, 0}), &body);

  const struct {
    const char* name;
    Rect expected;
  } cases[] = {
      {"footer", {0, 1800, 1125, 200}}, {"panel", {100, 200, 800, 1000}},  {"body", {110, 220, 760, 940}},
      {"corner", {765, 1105, 100, 50}}, {"centred", {390, 640, 200, 100}}, {"quarter", {110, 690, 380, 470}},
  };
  for (const auto& c : cases) EXPECT_EQ(RectOf(c.name), c.expected) << c.name;
  EXPECT_EQ(canvas.RectOf(canvasObject), canvas.Bounds());
}

TEST_F(WidgetLayoutTest, AWidgetNotUnderTheCanvasIsLaidOutInTheCanvasBounds) {
  GameObject& loose = scene.CreateObject("loose");
  loose.rect = RectTransform::Stretch(10, 10, 10, 10);
  GameObject& inner = scene.CreateObject("inner", &loose);
  inner.rect = RectTransform::At(5, 5, 50, 50);

  EXPECT_EQ(canvas.RectOf(loose), (Rect{10, 10, 1105, 2416}));
  EXPECT_EQ(canvas.RectOf(inner), (Rect{15, 15, 50, 50}));
}

TEST_F(WidgetLayoutTest, ScaleAppliesAboutTheCentreAndCarriesTheChildrenWithIt) {
  GameObject& button = Widget("button", RectTransform::At(100, 100, 200, 100));
  button.SetLocalScale({1.5f, 0.5f, 1.0f});
  Widget("label", RectTransform::Stretch(), &button);
  Widget("icon", RectTransform::At(0, 0, 100, 50), &button);
  button.AddComponent<Button>();

  // The centre (200, 150) stays put; x grows by half, y shrinks by half.
  EXPECT_EQ(RectOf("button"), (Rect{50, 125, 300, 50}));
  EXPECT_EQ(RectOf("label"), RectOf("button"));
  EXPECT_EQ(RectOf("icon"), (Rect{50, 125, 150, 25}));

  // Taps follow the drawn rectangle, not the unscaled one.
  EXPECT_EQ(ButtonNameAt({60, 150}), "button") << "left of the unscaled rectangle, inside the scaled one";
  EXPECT_EQ(ButtonNameAt({150, 110}), "") << "inside the unscaled rectangle, above the scaled one";
}

// ---------------------------------------------------------------------------------------------
// Lists

/// A 300-unit-high list over a backdrop, holding four rows, the second of them inactive, and a label in a row.
class ListTest : public WidgetFixture {
 protected:
  ListTest() {
    // A backdrop drawn before the list, for the tests that tap around it.
    Widget("behind", RectTransform::At(100, 100, 900, 700));
    GameObject& listObject = Widget("list", RectTransform::At(100, 300, 900, 300));
    list = &listObject.AddComponent<ListLayout>();
    list->padding = 16;
    list->spacing = 10;
    // A row's own y is ignored: the stack decides where it goes.
    Widget("first", RectTransform::At(20, 777, 400, 100), &listObject);
    Widget("hidden", RectTransform::At(0, 0, 900, 60), &listObject).SetActive(false);
    GameObject& wide = Widget("wide", Anchored({0, 0}, {1, 0}, {0, 0}, {-40, 150}, {20, 0}), &listObject);
    Widget("label", RectTransform::Stretch(5, 5, 5, 5), &wide);
    Widget("last", RectTransform::At(0, 0, 900, 120), &listObject);
  }

  ListLayout* list = nullptr;
  // 16 + 100 + 10 + 150 + 10 + 120 + 16
  static constexpr float kContentHeight = 422.0f;
};

TEST_F(ListTest, RowsStackBelowThePaddingWithSpacingAndSkipInactiveRows) {
  EXPECT_EQ(RectOf("first"), (Rect{120, 316, 400, 100}));
  EXPECT_EQ(RectOf("wide"), (Rect{120, 426, 860, 150}));
  EXPECT_EQ(RectOf("label"), (Rect{125, 431, 850, 140}));
  EXPECT_EQ(RectOf("last"), (Rect{100, 586, 900, 120}));
  EXPECT_FLOAT_EQ(list->ContentHeight(), kContentHeight);
  EXPECT_FLOAT_EQ(list->MaxScroll(), kContentHeight - 300);

  // Showing the hidden row pushes the rows after it down by its height and one spacing.
  W("hidden").SetActive(true);
  EXPECT_EQ(RectOf("hidden"), (Rect{100, 426, 900, 60}));
  EXPECT_EQ(RectOf("wide"), (Rect{120, 496, 860, 150}));
  EXPECT_FLOAT_EQ(list->ContentHeight(), kContentHeight + 70);
}

TEST_F(ListTest, ScrollMovesEveryRowUpAndScrollByClampsToTheContent) {
  list->scroll = 50;
  EXPECT_EQ(RectOf("first"), (Rect{120, 266, 400, 100}));
  EXPECT_EQ(RectOf("label"), (Rect{125, 381, 850, 140}));

  const struct {
    float from;
    float delta;
    float expected;
  } cases[] = {
      {0, 40, 40},
      {40, 1000, kContentHeight - 300},
      {100, -1000, 0},
      {0, -5, 0},
      {std::numeric_limits<float>::quiet_NaN(), 10, 0},  // a broken scroll returns to the top
  };
  for (const auto& c : cases) {
    list->scroll = c.from;
    list->ScrollBy(c.delta);
    EXPECT_FLOAT_EQ(list->scroll, c.expected) << "from " << c.from << " by " << c.delta;
  }
}

TEST_F(ListTest, AScrollByNoNumberIsIgnoredWithAWarning) {
  list->scroll = 30;
  list->ScrollBy(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(list->scroll, 30);
  EXPECT_TRUE(log.Contains("Warning: ListLayout on 'list': ignored a scroll by inf"));
}

TEST_F(ListTest, ContentThatFitsCannotScrollAndAnEmptyListIsItsPadding) {
  W("last").SetActive(false);
  W("wide").SetActive(false);
  EXPECT_FLOAT_EQ(list->ContentHeight(), 16 + 100 + 16);
  EXPECT_FLOAT_EQ(list->MaxScroll(), 0);
  list->ScrollBy(25);
  EXPECT_FLOAT_EQ(list->scroll, 0);

  W("first").SetActive(false);
  EXPECT_FLOAT_EQ(list->ContentHeight(), 32);
}

TEST_F(ListTest, RowsScrolledOutOfTheListCannotBeTappedAndDoNotShadowWhatIsBehind) {
  // A button behind the list (drawn before it), and buttons in two rows and inside one.
  GameObject& behind = W("behind");
  behind.AddComponent<Button>();
  W("first").AddComponent<Button>();
  W("wide").AddComponent<Button>();
  AddButton("buy", RectTransform::At(700, 10, 100, 80), &W("first"));
  list->scroll = 150;  // first: y 166..266, wide: 276..426, last: 436..556

  const struct {
    Vec2 point;
    const char* expected;
  } cases[] = {
      {{200, 200}, "behind"},                          // inside "first", above the list
      {{850, 200}, "behind"},                          // on the "buy" button inside "first", still above the list
      {{200, 290}, "behind"},                          // the part of "wide" above the list's top
      {{200, 310}, "wide"},   {{200, 560}, "behind"},  // between rows
  };
  for (const auto& c : cases) EXPECT_EQ(ButtonNameAt(c.point), c.expected) << c.point.x << ", " << c.point.y;

  behind.SetActive(false);
  EXPECT_FALSE(canvas.BlocksTap({200, 200})) << "a clipped row does not keep the tap from the field";
  EXPECT_TRUE(canvas.BlocksTap({200, 310}));
}

TEST_F(WidgetLayoutTest, AListOfColumnsFillsLinesLeftToRightEachAsTallAsItsTallestRow) {
  // Three columns of 300 in a list 900 wide; each row placed in its column as if it were the list.
  GameObject& listObject = Widget("grid", RectTransform::At(100, 300, 900, 250));
  auto& grid = listObject.AddComponent<ListLayout>();
  grid.columns = 3;
  grid.padding = 10;
  grid.spacing = 20;
  Widget("a", RectTransform::At(10, 0, 280, 100), &listObject);
  Widget("b", RectTransform::At(10, 0, 280, 150), &listObject);
  Widget("hidden", RectTransform::At(0, 0, 300, 500), &listObject).SetActive(false);
  Widget("c", Anchored({0, 0}, {1, 0}, {0, 0}, {-20, 80}, {10, 0}), &listObject);
  Widget("d", RectTransform::At(0, 0, 300, 120), &listObject);
  AddButton("e", RectTransform::At(50, 0, 100, 60), &listObject);

  const struct {
    const char* name;
    Rect expected;
  } cases[] = {
      {"a", {110, 310, 280, 100}},
      {"b", {410, 310, 280, 150}},
      {"c", {710, 310, 280, 80}},
      // The second line starts below the first line's tallest row.
      {"d", {100, 480, 300, 120}},
      {"e", {450, 480, 100, 60}},
  };
  for (const auto& c : cases) EXPECT_EQ(RectOf(c.name), c.expected) << c.name;
  // 10 + 150 + 20 + 120 + 10: two lines, not five rows.
  EXPECT_FLOAT_EQ(grid.ContentHeight(), 310);
  EXPECT_FLOAT_EQ(grid.MaxScroll(), 60);
  EXPECT_EQ(ButtonNameAt({500, 510}), "e");

  // A row shown takes its place in the line, and the rows after it move on by one column.
  W("hidden").SetActive(true);
  EXPECT_EQ(RectOf("hidden"), (Rect{700, 310, 300, 500}));
  EXPECT_EQ(RectOf("c"), (Rect{110, 830, 280, 80}));
  EXPECT_EQ(RectOf("e"), (Rect{750, 830, 100, 60}));
  EXPECT_FLOAT_EQ(grid.ContentHeight(), 10 + 500 + 20 + 120 + 10);

  grid.columns = 0;  // counts as one column
  EXPECT_EQ(RectOf("b"), (Rect{110, 430, 280, 150}));
}

}  // namespace
}  // namespace platform
