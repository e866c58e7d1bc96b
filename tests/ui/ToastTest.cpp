#include <gtest/gtest.h>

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

TEST_F(ToastTest, ASecondShowChangesTheTextAtOnceAndTheFirstSequenceHidesTheBox) {
  toast->Show("first");
  RunUntil(0.5);
  toast->Show("second");
  EXPECT_EQ(toast->textMesh->text, "second");
  EXPECT_EQ(BoxAlpha(), 0.0f) << "the second message fades in from transparent";

  RunUntil(1.0);
  EXPECT_NEAR(BoxAlpha(), 0.48f, 1e-4f) << "the second message has faded in";
  RunUntil(1.45);
  EXPECT_TRUE(BoxShown());
  EXPECT_LT(BoxAlpha(), 0.45f) << "the first sequence is fading out";

  // The first sequence ended about 1.5 s after its Show and hid the box, although the second
  // message is still holding (at the colours the first one's fade-out left).
  RunUntil(1.6);
  EXPECT_FALSE(BoxShown());
  EXPECT_NEAR(BoxAlpha(), 0.02f, 1e-4f);
  EXPECT_EQ(scene.routines().RunningCount(), 1u);

  // The second sequence keeps fading the hidden box from one half until its own end, 1.5 s
  // after its Show.
  RunUntil(1.85);
  const float duringSecondFadeOut = BoxAlpha();
  EXPECT_GT(duringSecondFadeOut, 0.3f);
  RunUntil(1.95);
  EXPECT_LT(BoxAlpha(), duringSecondFadeOut);
  EXPECT_FALSE(BoxShown());
  RunUntil(2.2);
  EXPECT_EQ(scene.routines().RunningCount(), 0u);
  EXPECT_FALSE(BoxShown());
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
