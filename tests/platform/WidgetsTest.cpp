/*
 * Checks which button a tap reaches, what a click runs and how a slider turns its value into a
 * fraction. Hit testing runs from a table: a row gets a fresh scene, may change it, and then puts
 * one point to both ButtonAt and BlocksTap, whose answers can differ. The click tests go mainly
 * through canvas.Click, which runs the listeners of the button at the point and reports whether
 * the interface took the tap or leaves it to the field. The slider test needs no canvas and sets
 * the slider's fields directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/WidgetFixture.h"

namespace platform {
namespace {

class WidgetsTest : public WidgetFixture {};

// ---------------------------------------------------------------------------------------------
// Hit testing

/// Overlapping buttons, a covering panel, a see-through overlay, a label over a button and a
/// button inside a button, each in its own corner of the canvas.
struct HitScene {
  // Creation order is part of the layout: later siblings lie on top, so "panel" has to follow
  // "under" and "glass" has to follow "seen". Parents must also be added before their children,
  // because objects["card"] gives null for a name not added yet, and Add would then hang the child
  // on the canvas.
  explicit HitScene(Scene& scene) : scene_(scene) {
    GameObject& canvasObject = scene.CreateObject("canvas");
    canvas = &canvasObject.AddComponent<Canvas>();
    root = &canvasObject;

    Add<Button>("back", RectTransform::At(0, 0, 400, 400));
    Add<Button>("front", RectTransform::At(200, 200, 400, 400));
    Add<Button>("under", RectTransform::At(700, 0, 200, 200));
    Add<Image>("panel", RectTransform::At(700, 0, 400, 400));
    Add<Button>("seen", RectTransform::At(0, 600, 200, 200));
    Add<Image>("glass", RectTransform::At(0, 600, 400, 400))->raycastTarget = false;
    Add<Button>("labelled", RectTransform::At(600, 600, 300, 200));
    Add<Text>("caption", RectTransform::Stretch(), objects["labelled"]);
    Add<Button>("card", RectTransform::At(0, 1200, 600, 300));
    Add<Button>("badge", RectTransform::At(10, 10, 100, 100), objects["card"]);
  }

  template <typename T>
  T* Add(const std::string& name, RectTransform rect, GameObject* parent = nullptr) {
    GameObject& object = scene_.CreateObject(name, parent != nullptr ? parent : root);
    object.rect = rect;
    objects[name] = &object;
    return &object.AddComponent<T>();
  }
  // at() throws on a name that was not added, so a misspelt name in a case fails at once, where
  // the map's own [] would insert a null pointer.
  GameObject& operator[](const std::string& name) { return *objects.at(name); }

  Scene& scene_;
  Canvas* canvas = nullptr;
  GameObject* root = nullptr;
  std::map<std::string, GameObject*> objects;
};

TEST_F(WidgetsTest, ButtonAtPicksTheTopmostInteractableButtonThatNothingCovers) {
  const struct {
    const char* what;
    // An empty function leaves the scene as built; the loop tests for it first, since calling an
    // empty std::function throws.
    std::function<void(HitScene&)> change;
    // In canvas units. A right edge is outside its rect: "back" spans x 0 to 400, so (400, 100)
    // hits nothing. A child's rect counts from its parent: "badge" at (10, 10) in "card" at (0,
    // 1200) reaches from (10, 1210) to (110, 1310) and takes (50, 1250).
    Vec2 point;
    // Empty for no button. An empty name together with blocks = true is a tap that stops at the
    // interface without clicking, as on the panel or the dimmed button.
    const char* expected;
    bool blocks;
  } cases[] = {
      {"only the back button", nullptr, {100, 100}, "back", true},
      {"the later sibling is on top", nullptr, {300, 300}, "front", true},
      {"the front button alone", nullptr, {500, 500}, "front", true},
      {"a panel covers the button under it", nullptr, {750, 50}, "", true},
      {"an image that lets taps through", nullptr, {50, 650}, "seen", true},
      {"text does not cover a button", nullptr, {700, 650}, "labelled", true},
      {"a child is above its parent", nullptr, {50, 1250}, "badge", true},
      {"the parent around its child", nullptr, {300, 1300}, "card", true},
      {"nothing there", nullptr, {1000, 2000}, "", false},
      {"the edge is outside", nullptr, {400, 100}, "", false},
      {"an inactive button is not there", [](HitScene& s) { s["front"].SetActive(false); }, {300, 300}, "back", true},
      {"under an inactive parent", [](HitScene& s) { s["card"].SetActive(false); }, {50, 1250}, "", false},
      {"a dimmed button takes the tap but is not clicked",
       [](HitScene& s) { s["front"].GetComponent<Button>()->interactable = false; },
       {300, 300},
       "",
       true},
      {"a disabled button component is not a button",
       [](HitScene& s) { s["front"].GetComponent<Button>()->enabled = false; },
       {300, 300},
       "back",
       true},
      {"a panel that no longer catches taps",
       [](HitScene& s) { s["panel"].GetComponent<Image>()->raycastTarget = false; },
       {750, 50},
       "under",
       true},
      {"an inactive canvas hides everything", [](HitScene& s) { s.root->SetActive(false); }, {100, 100}, "", false},
      {"a destroyed button is gone at once",
       [](HitScene& s) { s.scene_.Destroy(s["front"]); },
       {300, 300},
       "back",
       true},
  };
  for (const auto& c : cases) {
    // Built anew for the row, or a button destroyed or disabled by one case would be missing from
    // the next.
    Scene caseScene{platform};
    HitScene hits(caseScene);
    if (c.change) c.change(hits);
    Button* button = hits.canvas->ButtonAt(c.point);
    EXPECT_EQ(button != nullptr ? button->Owner().name : "", c.expected) << c.what;
    EXPECT_EQ(hits.canvas->BlocksTap(c.point), c.blocks) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------
// Clicking

TEST_F(WidgetsTest, ClickRunsTheListenersInTheOrderAdded) {
  std::vector<std::string> heard;
  Button& button = AddButton("buy", RectTransform::At(0, 0, 100, 100));
  // The name is copied into the listener because the loop variable is gone by the time the click
  // runs; heard outlives the clicks and can be held by reference.
  for (const char* name : {"a", "b", "c"}) button.AddListener([&heard, name] { heard.push_back(name); });

  EXPECT_TRUE(canvas.Click({50, 50}));
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(canvas.Click({500, 500})) << "a tap on nothing reaches the field";
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(WidgetsTest, AListenerMayRemoveEveryListenerOrDestroyTheButtonDuringTheClick) {
  std::vector<std::string> heard;
  Button& button = AddButton("once", RectTransform::At(0, 0, 100, 100));
  button.AddListener([&] {
    heard.push_back("first");
    button.RemoveAllListeners();
    button.AddListener([&] { heard.push_back("added during the click"); });
  });
  // Held only by the listener: were the click running the live list, the removal would free it
  // while it still has to run.
  button.AddListener([&heard, name = std::make_shared<std::string>("second")] { heard.push_back(*name); });

  EXPECT_TRUE(canvas.Click({50, 50}));
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"})) << "the click runs the listeners it began with";
  heard.clear();
  // The first listener emptied the list and then added one, so this click finds just that one.
  EXPECT_TRUE(canvas.Click({50, 50}));
  EXPECT_EQ(heard, (std::vector<std::string>{"added during the click"}));

  // Destroying the button leaves the rest of this click running; the object goes at frame end.
  Button& doomed = AddButton("doomed", RectTransform::At(200, 0, 100, 100));
  // Copied while the button still exists: after the frame below, doomed refers to a removed object
  // and must not be touched.
  const std::uint64_t id = doomed.Owner().Id();
  doomed.AddListener([&] { scene.Destroy(doomed.Owner()); });
  doomed.AddListener([&] { heard.push_back("after destroy"); });
  EXPECT_TRUE(canvas.Click({250, 50}));
  EXPECT_EQ(heard.back(), "after destroy");
  scene.RunFrame(Time::kFixedStep);
  for (const auto& object : scene.Objects()) EXPECT_NE(object->Id(), id);
  EXPECT_FALSE(canvas.Click({250, 50}));
}

TEST_F(WidgetsTest, ADimmedOrHiddenButtonRunsNothing) {
  int clicks = 0;
  GameObject& panel = Widget("panel", RectTransform::At(0, 0, 500, 500));
  Button& button = AddButton("ok", RectTransform::At(0, 0, 100, 100), &panel);
  button.AddListener([&] { ++clicks; });

  button.interactable = false;
  EXPECT_TRUE(canvas.Click({50, 50})) << "a dimmed button still keeps the tap from the field";
  // The two Click calls answer different questions: the canvas says whether the tap was taken, the
  // button whether it was clicked. Dimmed, they give true and false.
  EXPECT_FALSE(button.Click());
  // Switched on again so that the hidden panel is what refuses the next clicks.
  button.interactable = true;
  panel.SetActive(false);
  EXPECT_FALSE(button.Click()) << "a button under a hidden panel";
  EXPECT_FALSE(canvas.Click({50, 50}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetsTest, AButtonThatClosesItsPanelStillTakesTheTap) {
  // Were the interface asked only after the click, this tap would also land on the field.
  GameObject& panel = Widget("panel", RectTransform::At(0, 0, 500, 500));
  panel.AddComponent<Image>();
  Button& close = AddButton("close", RectTransform::At(0, 0, 100, 100), &panel);
  close.AddListener([&] { panel.SetActive(false); });

  EXPECT_TRUE(canvas.Click({50, 50}));
  EXPECT_FALSE(panel.ActiveSelf());
  // The same point blocks nothing once the panel is closed, so the true from Click rests on what
  // was there before the listener ran.
  EXPECT_FALSE(canvas.BlocksTap({50, 50}));
}

// ---------------------------------------------------------------------------------------------
// Slider

TEST(SliderTest, FractionIsTheValueAcrossTheRangeClampedAndZeroForAnEmptyRange) {
  // NaN compares false with everything, so a clamp made of plain comparisons can let it through;
  // the table wants 0 for it, both as the value and as the upper bound.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    // The fraction is (value - min) / (max - min): 15 in 10..20 is 5 / 10 = 0.5, and 2 in -4..4 is
    // 6 / 8 = 0.75. The range 5..5 would divide by zero, and the reversed 1..0 would give 0.5 by
    // the formula, yet both must come out as 0.
    float min, max, value, expected;
  } cases[] = {
      {0, 1, 0.25f, 0.25f}, {10, 20, 15, 0.5f}, {0, 1, 2, 1},   {0, 1, -1, 0},     {5, 5, 5, 0},
      {1, 0, 0.5f, 0},      {0, 1, nan, 0},     {0, nan, 1, 0}, {-4, 4, 2, 0.75f},
  };
  Platform platform;
  Scene scene{platform};
  Slider& slider = scene.CreateObject("bar").AddComponent<Slider>();
  for (const auto& c : cases) {
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.value = c.value;
    EXPECT_FLOAT_EQ(slider.Fraction(), c.expected) << c.min << ".." << c.max << " at " << c.value;
  }
}

}  // namespace
}  // namespace platform
