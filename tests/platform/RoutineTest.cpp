/*
 * Drives coroutine routines through a real scene, one fixed step per frame, and checks when each
 * part of their bodies runs. A routine runs up to its first wait inside StartRoutine, and later
 * parts run from the scene's frame loop, so the tests alternate between starting routines, calling
 * Frames and reading what was recorded. The coroutine lambdas capture nothing and take their state
 * as parameters: a closure called on the spot is gone after that statement, while parameters live
 * in the coroutine's own frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Routine.h"
#include "platform/Scene.h"

namespace platform {
namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
 protected:
  // Declaration order matters here: the scene is built from the platform, and host refers to a
  // component inside the scene.
  Platform platform;
  Scene scene{platform};
  Host& host = scene.CreateObject("host").AddComponent<Host>();
  std::vector<std::string> log;

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(Time::kFixedStep);
  }
};

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
  host.StartRoutine([](std::vector<std::string>& out) -> Routine {
    for (int i = 0; i < 3; ++i) {
      out.push_back("step " + std::to_string(i));
      co_await NextFrame{};
    }
    out.push_back("end");
  }(log));
  EXPECT_EQ(log, std::vector<std::string>{"step 0"});
  Frames(1);
  EXPECT_EQ(log.size(), 2u);
  // Frame 2 logs "step 2" and frame 3 logs "end"; the remaining three show that a finished routine
  // adds nothing more.
  Frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"step 0", "step 1", "step 2", "end"}));
  EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitSecondsCountsGameTime) {
  // Negative means not resumed yet, since a resumed routine stores the game time.
  double resumedAt = -1.0;
  host.StartRoutine([](Scene& s, double& at) -> Routine {
    co_await WaitSeconds{1.0f};
    at = s.time().gameTime();
  }(scene, resumedAt));
  Frames(49);
  EXPECT_LT(resumedAt, 0.0);
  Frames(1);
  EXPECT_NEAR(resumedAt, 1.0, 1e-9);
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
  auto inner = [](std::vector<std::string>& out) -> Routine {
    out.push_back("inner start");
    co_await NextFrame{};
    out.push_back("inner end");
  };
  // makeInner is taken by value, so the outer coroutine keeps its own copy across suspensions.
  host.StartRoutine([](std::vector<std::string>& out, auto makeInner) -> Routine {
    out.push_back("outer start");
    co_await makeInner(out);
    out.push_back("outer end");
  }(log, inner));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, StopAllEndsOnlyThatComponentsRoutinesEvenFromInsideOne) {
  Host& other = scene.CreateObject("other").AddComponent<Host>();
  int hostTicks = 0;
  int otherTicks = 0;
  auto ticker = [](int& ticks) -> Routine {
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  };
  host.StartRoutine(ticker(hostTicks));
  other.StartRoutine(ticker(otherTicks));
  host.StartRoutine([](Host& self) -> Routine {
    co_await NextFrame{};
    self.StopAllRoutines();  // stops itself too, once it suspends
    co_await NextFrame{};
    ADD_FAILURE() << "a stopped routine was resumed";
  }(host));
  // Expects host's ticker to be resumed before the stopper, which was started after it: one tick
  // at the start plus one in frame 1. The other component's ticker gets 1 + 3 = 4.
  Frames(3);
  EXPECT_EQ(hostTicks, 2) << "started, resumed once, then stopped in the same frame as the stopper ran";
  EXPECT_EQ(otherTicks, 4);
  EXPECT_EQ(scene.routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, ARoutineStartedDuringTheRoutinePassWaitsForTheNextFrame) {
  int childRuns = 0;
  host.StartRoutine([](Host& self, int& runs) -> Routine {
    co_await NextFrame{};
    self.StartRoutine([](int& r) -> Routine {
      ++r;
      co_await NextFrame{};
      ++r;
    }(runs));
  }(host, childRuns));
  Frames(1);
  // The child's first part ran inside StartRoutine; a count of 2 here would mean the same pass had
  // also resumed it.
  EXPECT_EQ(childRuns, 1);
  Frames(1);
  EXPECT_EQ(childRuns, 2);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
  int ticks = 0;
  host.StartRoutine([](int& t) -> Routine {
    while (true) {
      ++t;
      co_await NextFrame{};
    }
  }(ticks));
  scene.Destroy(host.Owner());
  Frames(3);
  EXPECT_EQ(ticks, 2) << "the routine runs in the frame of the destruction, then never again";
  EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AFailureInsideARoutineReachesTheFrameLoop) {
  host.StartRoutine([]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("broken routine");
  }());
  EXPECT_THROW(Frames(1), std::runtime_error);
  EXPECT_EQ(scene.routines().RunningCount(), 0u);
  // The routine that threw has been dropped, so the next frame does not meet its exception again.
  EXPECT_NO_THROW(Frames(1));
}

}  // namespace
}  // namespace platform
