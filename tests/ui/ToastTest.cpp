#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "ui/Toast.h"

namespace {

using platform::Time;

/// A toast built the way the scene assembly builds it: the box and its text are children of the
/// toast's own top-level object, so all three survive a scene replacement together.
class ToastTest : public ::testing::Test {
 protected:
  ToastTest() {
    log.SetEchoToStderr(false);
    log.StartCapture();
    platform.log = &log;

    scene.BeginLoad();
    platform::GameObject& root = scene.CreateObject("Toast");
    platform::GameObject& box = scene.CreateObject("ToastBox", &root);
    box.AddComponent<platform::Image>();
    box.SetActive(false);
    platform::GameObject& label = scene.CreateObject("ToastText", &box);
    label.AddComponent<platform::Text>().text = "leftover";
    toast = &root.AddComponent<Toast>();
    toast->container = &box;
    toast->text = &label;
    scene.EndLoad();
    scene.RunFrame(Time::kFixedStep);
  }

  /// Runs whole fixed-step frames until `seconds` have passed since the fixture's clock was reset.
  void RunUntil(double seconds) {
    while (elapsedFrames * Time::kFixedStep < seconds - 1e-6) {
      scene.RunFrame(Time::kFixedStep);
      ++elapsedFrames;
    }
  }

  float BoxAlpha() const { return toast->containerImage->color.a; }
  float TextAlpha() const { return toast->textMesh->color.a; }
  bool BoxShown() const { return toast->container->ActiveSelf(); }

  platform::Log log;
  platform::Platform platform;
  platform::Scene scene{platform};
  Toast* toast = nullptr;
  int elapsedFrames = 0;
};

TEST_F(ToastTest, AwakeRegistersTheToastAndFindsItsWidgets) {
  EXPECT_EQ(Toast::current, toast);
  EXPECT_EQ(toast->textMesh, toast->text->GetComponent<platform::Text>());
  EXPECT_EQ(toast->containerImage, toast->container->GetComponent<platform::Image>());
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(ToastTest, ShowSetsTheTextAndStartsFromFullyTransparent) {
  toast->Show("Level bonus $250");

  EXPECT_EQ(toast->textMesh->text, "Level bonus $250");
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(toast->containerImage->color, (platform::Color{0.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(toast->textMesh->color, (platform::Color{1.0f, 1.0f, 1.0f, 0.0f}));
}

TEST_F(ToastTest, AnEmptyMessageShowsAnEmptyBox) {
  toast->Show("");
  RunUntil(0.5);

  EXPECT_EQ(toast->textMesh->text, "");
  EXPECT_TRUE(BoxShown());
  EXPECT_GT(BoxAlpha(), 0.4f);
}

// The box fades to (almost) half-transparent black and the text to (almost) opaque white in about
// 0.25 s, holds for a second, then fades out in about 0.25 s and hides. Moving values may be a
// frame early or late; the held values are exact.
struct FadeCheckpoint {
  double seconds;
  float boxAlpha;
  float textAlpha;
  float tolerance;  ///< on the box alpha; the text's is twice as wide
  bool shown;
};

TEST_F(ToastTest, FadesInHoldsAndFadesOut) {
  const std::vector<FadeCheckpoint> checkpoints{
      {0.12, 0.20f, 0.40f, 0.045f, true},  // fading in, 0.04 per 20 ms frame for the box
      {0.40, 0.48f, 0.96f, 1e-4f, true},   // holding at the last level set below one half
      {1.20, 0.48f, 0.96f, 1e-4f, true},   // still holding
      {1.40, 0.26f, 0.52f, 0.045f, true},  // fading out from one half
      {1.60, 0.02f, 0.04f, 1e-4f, false},  // hidden; the colours keep the last level set
      {3.00, 0.02f, 0.04f, 1e-4f, false},
  };

  toast->Show("Thanks for your purchase");
  for (const FadeCheckpoint& point : checkpoints) {
    RunUntil(point.seconds);
    SCOPED_TRACE("at " + std::to_string(point.seconds) + " s");
    EXPECT_NEAR(BoxAlpha(), point.boxAlpha, point.tolerance);
    EXPECT_NEAR(TextAlpha(), point.textAlpha, 2.0f * point.tolerance);
    EXPECT_EQ(BoxShown(), point.shown);
  }
  EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(ToastTest, FadeInStopsBelowHalfAndFadeOutStartsAtHalfWithOpaqueText) {
  toast->Show("Ad failed to laod");
  RunUntil(1.2);
  const float held = BoxAlpha();
  EXPECT_NEAR(held, 0.48f, 1e-4f) << "the last level set below one half";
  EXPECT_NEAR(TextAlpha(), 0.96f, 1e-4f);

  while (BoxAlpha() == held) {
    ASSERT_LT(elapsedFrames, 100) << "the hold never ended";
    RunUntil((elapsedFrames + 1) * Time::kFixedStep);
  }
  EXPECT_FLOAT_EQ(BoxAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(TextAlpha(), 1.0f);
  EXPECT_NEAR(elapsedFrames * Time::kFixedStep, 1.27, 0.03) << "held for one second after fading in";

  while (BoxShown()) {
    ASSERT_LT(elapsedFrames, 200) << "the toast never hid";
    RunUntil((elapsedFrames + 1) * Time::kFixedStep);
  }
  EXPECT_NEAR(elapsedFrames * Time::kFixedStep, 1.53, 0.03);
}

// Each message shows for its whole time, one after the other: fading in from transparent, holding
// and fading out as a message alone does.
TEST_F(ToastTest, AMessageThatComesWhileAnotherShowsWaitsItsTurnAndThenShowsForItsWholeTime) {
  toast->Show("first");
  RunUntil(0.5);
  toast->Show("second");
  EXPECT_EQ(toast->textMesh->text, "first") << "the message on show is not cut short";
  EXPECT_EQ(toast->Waiting(), (std::deque<std::string>{"second"}));

  // The first ends about 1.5 s after its Show; the second begins as it goes.
  double secondBegan = 0.0;
  while (toast->textMesh->text == "first") {
    ASSERT_LT(elapsedFrames, 200) << "the first message never ended";
    RunUntil((elapsedFrames + 1) * Time::kFixedStep);
  }
  secondBegan = elapsedFrames * Time::kFixedStep;
  EXPECT_NEAR(secondBegan, 1.55, 0.05);
  EXPECT_EQ(toast->textMesh->text, "second");
  EXPECT_TRUE(BoxShown());
  EXPECT_LT(BoxAlpha(), 0.05f) << "fading in from transparent";
  EXPECT_TRUE(toast->Waiting().empty());

  RunUntil(secondBegan + 0.8);
  EXPECT_NEAR(BoxAlpha(), 0.48f, 1e-4f) << "holding";
  RunUntil(secondBegan + 1.6);
  EXPECT_FALSE(BoxShown());
  EXPECT_EQ(scene.routines().RunningCount(), 0u);

  // With nothing on show, the next message shows at once again.
  toast->Show("third");
  EXPECT_EQ(toast->textMesh->text, "third");
  EXPECT_TRUE(BoxShown());
}

TEST_F(ToastTest, ABurstOfMessagesIsCutToTheLastFewWithoutRepeats) {
  const struct {
    std::vector<std::string> sent;  ///< after "on show", in this order
    std::deque<std::string> waiting;
  } cases[] = {
      {{"on show"}, {}},                             // the same as the one on show
      {{"a", "a", "a"}, {"a"}},                      // a repeat in a row is shown once
      {{"a", "b", "a"}, {"a", "b", "a"}},            // not in a row: each in turn
      {{"a", "b", "c", "d", "e"}, {"c", "d", "e"}},  // at most three wait, the newest kept
      {{"a", "b", "c", "c", "d"}, {"b", "c", "d"}},  // a repeat takes no place in line
      {{"a", "on show"}, {"a", "on show"}},          // after another it shows again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sent));
    log.StartCapture();
    toast->Show("on show");
    for (const std::string& message : c.sent) toast->Show(message);
    EXPECT_EQ(toast->Waiting(), c.waiting);
    const std::size_t leftOut = c.sent.size() - c.waiting.size();
    EXPECT_EQ(log.Captured().size(), leftOut) << "each message left out is in the log";
    if (leftOut > 0) {
      EXPECT_TRUE(log.Contains("Toast: not shown"));
    }

    // Every message in line shows in turn, and then the box is gone: the burst holds the screen
    // for at most four messages' time.
    std::vector<std::string> shown{toast->textMesh->text};
    for (int frame = 0; frame < 4 * 80; ++frame) {
      scene.RunFrame(Time::kFixedStep);
      if (BoxShown() && toast->textMesh->text != shown.back()) shown.push_back(toast->textMesh->text);
    }
    EXPECT_FALSE(BoxShown()) << "still showing after four messages' time";
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
    std::vector<std::string> expected{"on show"};
    expected.insert(expected.end(), c.waiting.begin(), c.waiting.end());
    EXPECT_EQ(shown, expected);
  }
}

TEST_F(ToastTest, TheToastSurvivesASceneReplacementAndStillShows) {
  scene.CreateObject("Field");
  scene.Clear();

  EXPECT_EQ(scene.Find("Field"), nullptr);
  ASSERT_NE(scene.Find("Toast"), nullptr);
  EXPECT_EQ(Toast::current, toast);
  toast->Show("Save file damaged");
  RunUntil(0.5);
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(toast->textMesh->text, "Save file damaged");
}

TEST_F(ToastTest, DestroyingTheToastClearsCurrent) {
  scene.Destroy(toast->Owner());
  scene.RunFrame(Time::kFixedStep);
  EXPECT_EQ(Toast::current, nullptr);
}

TEST(ToastWithoutWidgetsTest, MissingWidgetsAreLoggedAndShowDoesNotCrash) {
  platform::Log log;
  log.SetEchoToStderr(false);
  log.StartCapture();
  platform::Platform platform;
  platform.log = &log;
  platform::Scene scene{platform};

  scene.BeginLoad();
  platform::GameObject& box = scene.CreateObject("ToastBox");
  Toast& toast = scene.CreateObject("Toast").AddComponent<Toast>();
  toast.container = &box;  // no image on the box, and no text object at all
  scene.EndLoad();

  EXPECT_TRUE(log.Contains("Warning: Toast: the container has no image widget"));
  EXPECT_TRUE(log.Contains("Warning: Toast: no text object set"));
  toast.Show("nobody sees this");
  scene.RunFor(2.0);
  EXPECT_FALSE(box.ActiveSelf());
}

}  // namespace
