#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Scene.h"

namespace platform {
namespace {

/// Activity as its definition has it: the object and every parent active.
bool ActiveByWalk(const GameObject& object) {
  for (const GameObject* walked = &object; walked != nullptr; walked = walked->Parent()) {
    if (!walked->ActiveSelf()) return false;
  }
  return true;
}

class GameObjectTest : public ::testing::Test {
 protected:
  Platform platform;
  Scene scene{platform};
};

// root > middle > leaf, each step of a case applied in turn; the cached flag must follow.
TEST_F(GameObjectTest, ActiveInHierarchyFollowsSetActiveAndReparenting) {
  GameObject& root = scene.CreateObject("root");
  GameObject& middle = scene.CreateObject("middle", &root);
  GameObject& leaf = scene.CreateObject("leaf", &middle);
  GameObject& other = scene.CreateObject("other");

  struct Step {
    const char* what;
    std::function<void()> apply;
    bool middleActive;
    bool leafActive;
  };
  const std::vector<Step> steps{
      {"the root switched off takes its grandchild along", [&] { root.SetActive(false); }, false, false},
      {"a child switched on under an inactive root stays off", [&] { leaf.SetActive(true); }, false, false},
      {"the root back on wakes the whole chain", [&] { root.SetActive(true); }, true, true},
      {"the leaf moved under an inactive parent goes off", [&] { other.SetActive(false), leaf.SetParent(&other); },
       true, false},
      {"the leaf moved to the top level is on again", [&] { leaf.SetParent(nullptr); }, true, true},
      {"the middle moved under the inactive object takes nothing (leaf is gone)", [&] { middle.SetParent(&other); },
       false, true},
      {"the leaf moved back under the now inactive middle goes off", [&] { leaf.SetParent(&middle); }, false, false},
      {"the inactive object switched on wakes middle and leaf", [&] { other.SetActive(true); }, true, true},
      {"the leaf switched off itself leaves its parent on", [&] { leaf.SetActive(false); }, true, false},
  };
  for (const Step& step : steps) {
    step.apply();
    EXPECT_EQ(middle.ActiveInHierarchy(), step.middleActive) << step.what;
    EXPECT_EQ(leaf.ActiveInHierarchy(), step.leafActive) << step.what;
    for (const auto& object : scene.Objects()) {
      EXPECT_EQ(object->ActiveInHierarchy(), ActiveByWalk(*object)) << step.what << ": " << object->name;
    }
  }
}

// Many switches and moves on a small forest, checked against the walk after each: whatever the
// order of operations, the cached flag never goes stale.
TEST_F(GameObjectTest, ActiveInHierarchyMatchesTheWalkAfterAnySequenceOfChanges) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 8; ++i) objects.push_back(&scene.CreateObject("o" + std::to_string(i)));
  std::uint32_t state = 12345;
  auto next = [&state](std::uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  };
  for (int round = 0; round < 2000; ++round) {
    GameObject& object = *objects[next(8)];
    if (next(2) == 0) {
      object.SetActive(next(2) == 0);
    } else {
      const std::uint32_t pick = next(9);  // 8: the top level
      object.SetParent(pick == 8 ? nullptr : objects[pick]);
    }
    for (const GameObject* checked : objects) {
      ASSERT_EQ(checked->ActiveInHierarchy(), ActiveByWalk(*checked)) << "round " << round << ", " << checked->name;
    }
  }
}

}  // namespace
}  // namespace platform
