#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/Physics.h"
#include "platform/Pointer.h"
#include "platform/ViewMapping.h"
#include "platform/WidgetFixture.h"

namespace platform {
namespace {

class TapCounter : public Component {
 public:
  int taps = 0;
  void OnTap() override { ++taps; }
};

// A third of the reference screen, so that a canvas unit is a third of a pixel: a slop or a
// scroll counted in the wrong units shows.
constexpr Screen kScreen{375, 812};

/// A canvas with a "buy" button over a crate on the field, bare canvas beside the button (the
/// crate reaches under it), and a list of five tall rows, each a button, low on the screen.
class PointerTest : public WidgetFixture {
 protected:
  static constexpr Vec2 kButtonCentre{300.0f, 275.0f};
  static constexpr Vec2 kBareCanvas{600.0f, 275.0f};
  static constexpr Vec2 kRowCentre{562.0f, 1666.0f};  ///< the first row's middle

  PointerTest() {
    scene.SetScreen(kScreen);
    AddButton("buy", RectTransform::At(100, 200, 400, 150)).AddListener([this] { ++clicks["buy"]; });

    // The crate is six units wide: from under the button's middle well into the bare canvas.
    crate.SetPosition({WorldAt(kButtonCentre).x, WorldAt(kButtonCentre).y, 0.0f});
    Body::AddBox(crate, {6.0f, 3.0f}, Layer::Block);

    list = &MakeList("rows");
    scene.RunFrame(Time::kFixedStep);  // components start, colliders are in the world
  }

  ListLayout& MakeList(const std::string& name) {
    GameObject& object = Widget(name, RectTransform::At(0, 1500, 1125, 600));
    auto& layout = object.AddComponent<ListLayout>();
    for (int row = 0; row < 5; ++row) {
      const std::string rowName = name + "_" + std::to_string(row);
      AddButton(rowName, RectTransform::At(0, 0, 1125, 300), &object).AddListener([this, rowName] {
        ++clicks[rowName];
      });
    }
    return layout;
  }

  ViewMapping Mapping() const { return ViewMapping::ForScreen(scene.screen()); }
  Vec2 PixelAt(Vec2 canvasPoint) const { return Mapping().CanvasToScreen(canvasPoint); }
  Vec2 WorldAt(Vec2 canvasPoint) const { return Mapping().CanvasToWorld(canvasPoint); }
  int Clicks(const std::string& name) { return clicks[name]; }

  /// Presses at a canvas point, moves straight up by `travel` canvas units in a few steps and
  /// releases there.
  TapOutcome PressAndMoveUp(Vec2 from, float travel) {
    pointer.Press(PixelAt(from));
    for (int step = 1; step <= 4; ++step) pointer.Move(PixelAt({from.x, from.y - travel * step / 4.0f}));
    return pointer.Release(PixelAt({from.x, from.y - travel}));
  }

  Pointer& pointer = scene.pointer();
  GameObject& crate = scene.CreateObject("crate");
  TapCounter& crateTaps = crate.AddComponent<TapCounter>();
  ListLayout* list = nullptr;
  std::map<std::string, int> clicks;
};

TEST_F(PointerTest, ATapGoesToTheButtonAndNotToTheCrateUnderIt) {
  EXPECT_EQ(pointer.Tap(PixelAt(kButtonCentre)), TapOutcome::Interface);
  EXPECT_EQ(Clicks("buy"), 1);
  EXPECT_EQ(crateTaps.taps, 0);
}

TEST_F(PointerTest, ATapOnBareCanvasReachesTheField) {
  EXPECT_EQ(pointer.Tap(PixelAt(kBareCanvas)), TapOutcome::Field);
  EXPECT_EQ(crateTaps.taps, 1);
  EXPECT_EQ(Clicks("buy"), 0);

  EXPECT_EQ(pointer.Tap(PixelAt({1000.0f, 900.0f})), TapOutcome::Missed) << "nothing there";
  EXPECT_EQ(crateTaps.taps, 1);
}

TEST_F(PointerTest, APressIsATapUntilItTravelsPastTheSlopAndThenScrollsItsList) {
  struct Case {
    float travel;  ///< canvas units, straight up
    bool tap;
  };
  const std::vector<Case> cases{{0.0f, true}, {29.0f, true}, {31.0f, false}, {300.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "travel " << c.travel);
    list->scroll = 0.0f;
    clicks.clear();

    const TapOutcome outcome = PressAndMoveUp(kRowCentre, c.travel);
    EXPECT_EQ(outcome, c.tap ? TapOutcome::Interface : TapOutcome::None);
    EXPECT_EQ(Clicks("rows_0"), c.tap ? 1 : 0);
    EXPECT_EQ(Clicks("rows_1") + Clicks("rows_2"), 0) << "the drag taps no row it passes over";
    // A tap leaves the list still; a drag moves the content with the finger, the whole way.
    EXPECT_NEAR(list->scroll, c.tap ? 0.0f : c.travel, 1e-3f);
  }
  EXPECT_EQ(crateTaps.taps, 0);
}

TEST_F(PointerTest, APressOffTheScreenDoesNothing) {
  const std::vector<Vec2> outside{
      {-1.0f, 100.0f}, {375.0f, 100.0f}, {100.0f, 812.0f}, {100.0f, -0.5f}, {std::nanf(""), 100.0f}};
  for (const Vec2 pixel : outside) {
    SCOPED_TRACE(testing::Message() << pixel.x << ", " << pixel.y);
    pointer.Press(pixel);
    EXPECT_FALSE(pointer.Held());
    EXPECT_EQ(pointer.Release(pixel), TapOutcome::None);
    // Nor does a release inside, with nothing pressed.
    EXPECT_EQ(pointer.Release(PixelAt(kButtonCentre)), TapOutcome::None);
  }
  EXPECT_EQ(Clicks("buy"), 0);
  EXPECT_EQ(crateTaps.taps, 0);
}

TEST_F(PointerTest, APressReleasedOffTheScreenOrCancelledTapsNothing) {
  pointer.Press(PixelAt(kButtonCentre));
  EXPECT_EQ(pointer.Release({-3.0f, 50.0f}), TapOutcome::None);
  EXPECT_FALSE(pointer.Held());

  pointer.Press(PixelAt(kButtonCentre));
  pointer.Cancel();
  EXPECT_EQ(pointer.Release(PixelAt(kButtonCentre)), TapOutcome::None);
  EXPECT_EQ(Clicks("buy"), 0);
}

TEST_F(PointerTest, AListDestroyedMidDragIsNotTouched) {
  pointer.Press(PixelAt(kRowCentre));
  pointer.Move(PixelAt({kRowCentre.x, kRowCentre.y - 100.0f}));
  ASSERT_TRUE(pointer.Dragging());
  ASSERT_NEAR(list->scroll, 100.0f, 1e-3f);

  // Asked to go: it is still in memory until the frame ends, and already out of play.
  scene.Destroy(list->Owner());
  pointer.Move(PixelAt({kRowCentre.x, kRowCentre.y - 200.0f}));
  EXPECT_NEAR(list->scroll, 100.0f, 1e-3f);

  // Gone, and a new list in its place (perhaps at the same address): not the one pressed.
  scene.RunFrame(Time::kFixedStep);
  ListLayout& replacement = MakeList("replacement");
  pointer.Move(PixelAt({kRowCentre.x, kRowCentre.y - 300.0f}));
  EXPECT_EQ(replacement.scroll, 0.0f);
  EXPECT_EQ(pointer.Release(PixelAt({kRowCentre.x, kRowCentre.y - 300.0f})), TapOutcome::None);
}

TEST_F(PointerTest, TheWheelScrollsTheTopmostEnabledListUnderIt) {
  list->scroll = 500.0f;
  EXPECT_TRUE(pointer.Wheel(1.0f, PixelAt(kRowCentre)));
  EXPECT_NEAR(list->scroll, 500.0f - Pointer::kWheelStep, 1e-3f) << "away from the player shows what is above";
  EXPECT_TRUE(pointer.Wheel(-2.0f, PixelAt(kRowCentre)));
  EXPECT_NEAR(list->scroll, 500.0f + Pointer::kWheelStep, 1e-3f);

  EXPECT_FALSE(pointer.Wheel(1.0f, PixelAt(kButtonCentre))) << "no list there";
  EXPECT_FALSE(pointer.Wheel(std::nanf(""), PixelAt(kRowCentre)));
  EXPECT_FALSE(pointer.Wheel(1.0f, {-1.0f, PixelAt(kRowCentre).y}));
  EXPECT_NEAR(list->scroll, 500.0f + Pointer::kWheelStep, 1e-3f);

  // A panel's list opened over it takes the wheel; switched off, it lets the one below have it.
  ListLayout& over = MakeList("over");
  scene.RunFrame(Time::kFixedStep);
  over.scroll = 500.0f;
  pointer.Wheel(1.0f, PixelAt(kRowCentre));
  EXPECT_NEAR(over.scroll, 500.0f - Pointer::kWheelStep, 1e-3f);
  EXPECT_NEAR(list->scroll, 500.0f + Pointer::kWheelStep, 1e-3f);
  over.enabled = false;
  pointer.Wheel(1.0f, PixelAt(kRowCentre));
  EXPECT_NEAR(list->scroll, 500.0f, 1e-3f);
}

TEST_F(PointerTest, TheLastCanvasMadeIsAskedFirst) {
  // A toast on a top-level canvas of its own, over the game's button.
  GameObject& toastCanvas = scene.CreateObject("toast_canvas");
  auto& toast = toastCanvas.AddComponent<Canvas>();
  GameObject& box = scene.CreateObject("toast_box", &toastCanvas);
  box.rect = RectTransform::At(0, 150, 1125, 250);
  box.AddComponent<Button>().AddListener([this] { ++clicks["toast"]; });

  EXPECT_EQ(pointer.Tap(PixelAt(kButtonCentre)), TapOutcome::Interface);
  EXPECT_EQ(Clicks("toast"), 1);
  EXPECT_EQ(Clicks("buy"), 0);

  // Switched off, it is not drawn and takes nothing.
  toast.enabled = false;
  EXPECT_EQ(pointer.Tap(PixelAt(kButtonCentre)), TapOutcome::Interface);
  EXPECT_EQ(Clicks("toast"), 1);
  EXPECT_EQ(Clicks("buy"), 1);
}

TEST_F(PointerTest, ALetterboxedViewportMapsTheWindowsPixelsToTheGame) {
  // A square window: the game is a 462 x 1000 column with bars 269 pixels wide either side.
  const PixelRect viewport = LetterboxViewport(1000, 1000, Screen{});
  ASSERT_EQ(viewport, (PixelRect{269, 0, 462, 1000}));
  scene.SetScreen({viewport.width, viewport.height});
  const ViewMapping window{viewport};

  // The window's middle is the camera's centre, the world origin.
  GameObject& pin = scene.CreateObject("pin");
  Body::AddBox(pin, {0.5f, 0.5f}, Layer::Block);
  auto& pinTaps = pin.AddComponent<TapCounter>();
  scene.RunFrame(Time::kFixedStep);
  EXPECT_EQ(pointer.Tap(window.OutputToScreen({500.0f, 500.0f})), TapOutcome::Field);
  EXPECT_EQ(pinTaps.taps, 1);

  // Twenty pixels in from the column's left edge is 48.7 canvas units, short of the button (it
  // starts at 100), so the crate gets it; 60 pixels in (146 units) is on the button.
  EXPECT_EQ(pointer.Tap(window.OutputToScreen({289.0f, 100.0f})), TapOutcome::Field);
  EXPECT_EQ(crateTaps.taps, 1);
  EXPECT_EQ(pointer.Tap(window.OutputToScreen({329.0f, 100.0f})), TapOutcome::Interface);
  EXPECT_EQ(Clicks("buy"), 1);

  // The bars belong to no one.
  EXPECT_EQ(pointer.Tap(window.OutputToScreen({268.0f, 500.0f})), TapOutcome::None);
  EXPECT_EQ(pointer.Tap(window.OutputToScreen({731.0f, 500.0f})), TapOutcome::None);
  EXPECT_EQ(pinTaps.taps, 1);
}

TEST_F(PointerTest, AScreenWithNoAreaTakesNoInput) {
  scene.SetScreen({0, 0});
  pointer.Press({10.0f, 10.0f});
  EXPECT_FALSE(pointer.Held());
  EXPECT_EQ(pointer.Tap({0.0f, 0.0f}), TapOutcome::None);
  EXPECT_FALSE(pointer.Wheel(1.0f, {0.0f, 0.0f}));
}

}  // namespace
}  // namespace platform
