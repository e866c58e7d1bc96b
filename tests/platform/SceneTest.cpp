/*
 * Checks the order and timing of the calls a Scene makes on its components, along with its
 * lookups, object tree and clock. Recorder components append strings to the fixture's Journal, and
 * tests compare that list with an expected sequence after driving the scene frame by frame. A
 * frame of Time::kFixedStep holds one fixed step, so one FixedUpdate and one Update per live
 * component is the normal yield. Several tests run a first frame and then clear the journal, which
 * keeps Awake and Start out of the lists they compare. The static_asserts check StepHooks while
 * compiling, not when the tests run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

namespace platform {
namespace {

/// Records every lifecycle call of the components it watches, in order.
struct Journal {
  std::vector<std::string> calls;
};

// Entries have the form "a.Start", and tests compare whole strings, so the spelling here and in
// the expected lists must agree. Two recorders with the same label could not be told apart.
class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Awake() override { journal_.calls.push_back(label_ + ".Awake"); }
  void Start() override { journal_.calls.push_back(label_ + ".Start"); }
  void FixedUpdate() override { journal_.calls.push_back(label_ + ".FixedUpdate"); }
  void Update() override { journal_.calls.push_back(label_ + ".Update"); }
  void OnDestroy() override { journal_.calls.push_back(label_ + ".OnDestroy"); }
  void OnApplicationPause(bool paused) override { journal_.calls.push_back(label_ + (paused ? ".Pause" : ".Resume")); }

 private:
  Journal& journal_;
  std::string label_;
};

// GoogleTest builds a new fixture for each test, so no journal entry or object carries over from
// one test to the next.
class SceneTest : public ::testing::Test {
 protected:
  // The journal outlives the scene: components write to it while the scene is torn down.
  Journal journal;
  Platform platform;
  Scene scene{platform};

  // The label doubles as the object's name, so scene.Find(label) finds the object whose recorder
  // writes under that label. The returned reference is good only while that object lives.
  Recorder& AddRecorder(const std::string& label, GameObject* parent = nullptr) {
    return scene.CreateObject(label, parent).AddComponent<Recorder>(journal, label);
  }
};

TEST_F(SceneTest, EveryAwakeOfALoadRunsBeforeAnyStartAndStartsFollowCreationOrder) {
  scene.BeginLoad();
  AddRecorder("a");
  AddRecorder("b");
  EXPECT_TRUE(journal.calls.empty()) << "nothing wakes while the scene loads";
  scene.EndLoad();
  scene.RunFrame(Time::kFixedStep);

  // Each phase finishes for both components before the next begins. The list is compared after the
  // frame, so it fixes the order but not whether EndLoad or RunFrame makes the Awake calls.
  const std::vector<std::string> expected{"a.Awake",       "b.Awake",       "a.Start",  "b.Start",
                                          "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update"};
  EXPECT_EQ(journal.calls, expected);
}

TEST_F(SceneTest, AComponentAddedDuringPlayWakesAtOnceAndStartsBeforeItsFirstFrame) {
  // An empty frame puts the scene in play. No load is open afterwards, so Awake has to run inside
  // AddComponent, while Start waits for the next frame.
  scene.RunFrame(Time::kFixedStep);
  AddRecorder("late");
  EXPECT_EQ(journal.calls, std::vector<std::string>{"late.Awake"});
  scene.RunFrame(Time::kFixedStep);
  const std::vector<std::string> expected{"late.Awake", "late.Start", "late.FixedUpdate", "late.Update"};
  EXPECT_EQ(journal.calls, expected);
}

TEST_F(SceneTest, ATemplateIsBuiltWholeBeforeItsComponentsWake) {
  struct SeesSibling : Component {
    bool sawRecorder = false;
    void Awake() override { sawRecorder = Owner().GetComponent<Recorder>() != nullptr; }
  };
  Template recipe{"thing", "block", [this](GameObject& object) {
                    // The order of these two matters: if Awake ran inside this AddComponent, no
                    // Recorder would exist yet and sawRecorder would stay false.
                    object.AddComponent<SeesSibling>();
                    object.AddComponent<Recorder>(journal, "thing");
                  }};
  GameObject& built = scene.Instantiate(recipe, Vec3{1.0f, 2.0f, 0.0f});
  EXPECT_TRUE(built.GetComponent<SeesSibling>()->sawRecorder);
  EXPECT_EQ(built.tag, "block");
  // The extra parentheses keep the commas inside the braces from being read as macro argument
  // separators.
  EXPECT_EQ(built.Position(), (Vec3{1.0f, 2.0f, 0.0f}));
}

TEST_F(SceneTest, DestructionWaitsForTheEndOfTheFrameAndTakesTheChildren) {
  struct DestroysInUpdate : Component {
    GameObject* victim = nullptr;
    bool victimStillThere = false;
    void Update() override {
      GetScene().Destroy(*victim);
      GetScene().Destroy(*victim);  // asking twice changes nothing
      // Evaluated in the same Update as the Destroy calls: Find no longer returns the parent, yet
      // its Recorder can still be reached through the pointer.
      victimStillThere = GetScene().Find("parent") == nullptr && victim->GetComponent<Recorder>() != nullptr;
    }
  };
  Recorder& parent = AddRecorder("parent");
  AddRecorder("child", &parent.Owner());
  auto& killer = scene.CreateObject("killer").AddComponent<DestroysInUpdate>();
  killer.victim = &parent.Owner();

  scene.RunFrame(Time::kFixedStep);

  EXPECT_TRUE(killer.victimStillThere) << "a destroyed object leaves lookups at once but lives until the frame ends";
  EXPECT_EQ(scene.Find("parent"), nullptr);
  EXPECT_EQ(scene.Find("child"), nullptr);
  // Only the killer is left. The child was never passed to Destroy and went with its parent.
  EXPECT_EQ(scene.Objects().size(), 1u);
  const auto count = [&](const std::string& call) {
    return std::count(journal.calls.begin(), journal.calls.end(), call);
  };
  // An exact count, because the parent was destroyed twice and must still hear OnDestroy once.
  EXPECT_EQ(count("parent.OnDestroy"), 1);
  EXPECT_EQ(count("child.OnDestroy"), 1);
}

TEST_F(SceneTest, DelayedDestructionHappensAtTheFirstFrameEndAfterTheDelay) {
  AddRecorder("doomed");
  // The first run stops at 0.08 s, short of the 0.1 s delay. The second brings the total to 0.1 s,
  // and the object must be gone by then.
  scene.Destroy(*scene.Find("doomed"), 0.1f);
  scene.RunFor(0.08);
  EXPECT_NE(scene.Find("doomed"), nullptr);
  scene.RunFor(0.02);
  EXPECT_EQ(scene.Find("doomed"), nullptr);
}

TEST_F(SceneTest, InactiveObjectsGetNoCallsAndLeaveLookups) {
  Recorder& parent = AddRecorder("parent");
  AddRecorder("child", &parent.Owner());
  scene.RunFrame(Time::kFixedStep);
  journal.calls.clear();

  // Only the parent's own flag changes. The child falls silent and leaves Find through its
  // ancestor, and returns later without a SetActive of its own.
  parent.Owner().SetActive(false);
  scene.RunFrame(Time::kFixedStep);
  EXPECT_TRUE(journal.calls.empty());
  EXPECT_EQ(scene.Find("child"), nullptr);

  parent.Owner().SetActive(true);
  EXPECT_NE(scene.Find("child"), nullptr);
}

TEST_F(SceneTest, LookupsByTagAndComponentKeepCreationOrder) {
  for (const char* name : {"b1", "w1", "b2"}) {
    GameObject& object = scene.CreateObject(name);
    object.tag = name[0] == 'b' ? "block" : "wall";
    object.AddComponent<Recorder>(journal, name);
  }
  const std::vector<GameObject*> blocks = scene.FindAllWithTag("block");
  // ASSERT rather than EXPECT, since the next lines index the vector and must not run on a shorter
  // one.
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0]->name, "b1");
  EXPECT_EQ(blocks[1]->name, "b2");
  EXPECT_EQ(scene.FindWithTag("wall")->name, "w1");
  EXPECT_EQ(scene.FindComponents<Recorder>().size(), 3u);
  // With three recorders in the scene, FindComponent must return the one created first, which sits
  // on b1.
  EXPECT_EQ(&scene.FindComponent<Recorder>()->Owner(), blocks[0]);
}

TEST_F(SceneTest, WorldPositionComposesParentsPositionAndScale) {
  GameObject& parent = scene.CreateObject("parent");
  parent.SetLocalPosition({1.0f, 2.0f, 0.0f});
  parent.SetLocalScale({2.0f, 2.0f, 1.0f});
  GameObject& child = scene.CreateObject("child", &parent);
  child.SetLocalPosition({1.0f, -1.0f, 0.0f});
  // World position is the parent's position plus its scale times the local position: 1 + 2 * 1 = 3
  // and 2 + 2 * -1 = 0.
  EXPECT_EQ(child.Position(), (Vec3{3.0f, 0.0f, 0.0f}));
  child.SetPosition({5.0f, 6.0f, 0.0f});
  // SetPosition solves the same formula for the local position: (5 - 1) / 2 = 2 and (6 - 2) / 2 =
  // 2.
  EXPECT_EQ(child.LocalPosition(), (Vec3{2.0f, 2.0f, 0.0f}));
  EXPECT_EQ(child.LossyScale(), (Vec3{2.0f, 2.0f, 1.0f}));
}

TEST_F(SceneTest, AnObjectCannotBecomeItsOwnAncestor) {
  GameObject& parent = scene.CreateObject("parent");
  GameObject& child = scene.CreateObject("child", &parent);
  // Both calls must leave the tree as it was. A cycle would have no root, so a walk up the parents
  // would never end.
  parent.SetParent(&child);
  parent.SetParent(&parent);
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &parent);
  EXPECT_TRUE(child.ActiveInHierarchy());
}

// The scene calls the per-step hooks only of types that have their own; a type that inherits an
// override from a class in between has one, and a type that hides the hook gets called anyway.
class PrivateFixedUpdate : public Component {
  // Private by the class default. StepHooks::Of must report the override even though outside code
  // cannot name it.
  void FixedUpdate() override {}
};
// Declares no hook itself, so a check that looked only at a type's own members would miss the two
// it inherits from Recorder.
class InheritsRecorder : public Recorder {
 public:
  using Recorder::Recorder;
};
// Giving Sprite or Body a FixedUpdate or Update of its own stops the build here, so these lines
// must change together with those classes.
static_assert(!StepHooks::Of<Sprite>().fixedUpdate && !StepHooks::Of<Sprite>().update);
static_assert(!StepHooks::Of<Body>().fixedUpdate && !StepHooks::Of<Body>().update);
static_assert(!StepHooks::Of<ParticleBurst>().fixedUpdate && StepHooks::Of<ParticleBurst>().update);
static_assert(StepHooks::Of<Recorder>().fixedUpdate && StepHooks::Of<Recorder>().update);
static_assert(StepHooks::Of<InheritsRecorder>().fixedUpdate && StepHooks::Of<InheritsRecorder>().update);
static_assert(StepHooks::Of<PrivateFixedUpdate>().fixedUpdate && !StepHooks::Of<PrivateFixedUpdate>().update);

TEST_F(SceneTest, StepCallsFollowCreationOrderAcrossTypesWithAndWithoutHooks) {
  AddRecorder("a");
  scene.CreateObject("quiet").AddComponent<Sprite>();
  GameObject& mixed = scene.CreateObject("mixed");
  // The Sprite shares an object with a recorder, so skipping a component without hooks must not
  // skip its neighbour.
  mixed.AddComponent<Sprite>();
  mixed.AddComponent<InheritsRecorder>(journal, "b");
  AddRecorder("c", &mixed);
  scene.RunFrame(Time::kFixedStep);
  journal.calls.clear();

  scene.RunFrame(Time::kFixedStep);
  const std::vector<std::string> expected{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate",
                                          "a.Update",      "b.Update",      "c.Update"};
  EXPECT_EQ(journal.calls, expected);
}

TEST_F(SceneTest, ADisabledComponentOrInactiveParentGetsNoStepCallsUntilBack) {
  Recorder& parent = AddRecorder("parent");
  Recorder& child = AddRecorder("child", &parent.Owner());
  // Stays inactive throughout and serves as the new parent in the last case below.
  GameObject& shelf = scene.CreateObject("shelf");
  shelf.SetActive(false);
  scene.RunFrame(Time::kFixedStep);

  struct Case {
    const char* what;
    std::function<void(bool)> set;
  };
  // Each setter takes the child out of play with false and undoes exactly that with true, so the
  // cases can run in turn on the same objects. The lambdas hold references to the locals above and
  // must not outlive this test.
  const std::vector<Case> cases{
      {"the component disabled", [&](bool on) { child.enabled = on; }},
      {"its object inactive", [&](bool on) { child.Owner().SetActive(on); }},
      {"its parent inactive", [&](bool on) { parent.Owner().SetActive(on); }},
      {"its object moved under an inactive object",
       [&](bool on) { child.Owner().SetParent(on ? &parent.Owner() : &shelf); }},
  };
  for (const Case& c : cases) {
    c.set(false);
    journal.calls.clear();
    scene.RunFrame(Time::kFixedStep);
    // Counts only the child's entries, because the parent stays active in three of the four cases
    // and keeps recording.
    EXPECT_EQ(std::count(journal.calls.begin(), journal.calls.end(), "child.FixedUpdate"), 0) << c.what;
    EXPECT_EQ(std::count(journal.calls.begin(), journal.calls.end(), "child.Update"), 0) << c.what;

    c.set(true);
    journal.calls.clear();
    scene.RunFrame(Time::kFixedStep);
    // Comparing the whole list also rules out a second Awake or Start on the way back, and shows
    // that the child keeps its place after being moved to another parent and back.
    const std::vector<std::string> expected{"parent.FixedUpdate", "child.FixedUpdate", "parent.Update", "child.Update"};
    EXPECT_EQ(journal.calls, expected) << c.what << ", back on";
  }
}

// A component that destroys others in its fixed update: those after it in the pass are skipped at
// once, those before it have had their call, and nothing is freed before the frame ends.
TEST_F(SceneTest, AnObjectDestroyedDuringThePassGetsNoMoreStepCalls) {
  struct Destroyer : Component {
    std::vector<GameObject*> victims;
    void FixedUpdate() override {
      for (GameObject* victim : victims) GetScene().Destroy(*victim);
      // The objects are freed when the frame ends, so keeping the pointers would make the next
      // FixedUpdate destroy dead objects.
      victims.clear();
    }
  };
  Recorder& before = AddRecorder("before");
  auto& destroyer = scene.CreateObject("destroyer").AddComponent<Destroyer>();
  Recorder& after = AddRecorder("after");
  AddRecorder("last");
  scene.RunFrame(Time::kFixedStep);
  journal.calls.clear();

  destroyer.victims = {&before.Owner(), &after.Owner()};
  scene.RunFrame(Time::kFixedStep);
  // "before" ran ahead of the destroyer and keeps its FixedUpdate but gets no Update; "after" gets
  // neither. Both OnDestroy calls come once the Update pass is over.
  const std::vector<std::string> expected{"before.FixedUpdate", "last.FixedUpdate", "last.Update", "before.OnDestroy",
                                          "after.OnDestroy"};
  EXPECT_EQ(journal.calls, expected);

  journal.calls.clear();
  scene.RunFrame(Time::kFixedStep);
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"last.FixedUpdate", "last.Update"}));
}

TEST_F(SceneTest, FixedStepsComeFromTheTimeResidual) {
  Recorder& watched = AddRecorder("r");
  (void)watched;
  scene.RunFrame(0.05f);  // two steps, 0.01 s left over
  scene.RunFrame(0.01f);  // the left-over completes a third
  scene.RunFrame(1.0f);   // capped at a quarter second: 12 steps, never a catch-up storm
  // 2 + 1 + 12 steps of 0.02 s.
  EXPECT_EQ(scene.time().fixedStepCount(), 15);
  // Game time counts whole steps only: 15 * 0.02 = 0.3 s, although the capped frames add up to
  // 0.31 s.
  EXPECT_NEAR(scene.time().gameTime(), 0.3, 1e-9);
  EXPECT_EQ(scene.time().frameCount(), 3);
}

TEST_F(SceneTest, PauseAndResumeReachLiveComponents) {
  AddRecorder("r");
  scene.RunFrame(Time::kFixedStep);
  journal.calls.clear();
  // No frame runs between these calls and the comparison, so the components must be told directly,
  // not at the next frame.
  scene.Pause(true);
  scene.Pause(false);
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"r.Pause", "r.Resume"}));
}

TEST_F(SceneTest, ClearKeepsTheObjectsMarkedToSurvive) {
  AddRecorder("kept");
  AddRecorder("gone");
  scene.KeepOnClear(*scene.Find("kept"));
  // The lookups below must reflect the clearing without a frame being run.
  scene.Clear();
  EXPECT_NE(scene.Find("kept"), nullptr);
  EXPECT_EQ(scene.Find("gone"), nullptr);
}

}  // namespace
}  // namespace platform
