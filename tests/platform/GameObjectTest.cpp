#include <gtest/gtest.h>

#include <bit>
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

/// The world position and scale composed from the top of the chain down, as each read once did.
struct WalkedTransform {
  Vec3 position;
  Vec3 scale;
};
WalkedTransform TransformByWalk(const GameObject& object) {
  if (object.Parent() == nullptr) return {object.LocalPosition(), object.LocalScale()};
  const WalkedTransform parent = TransformByWalk(*object.Parent());
  const Vec3& local = object.LocalPosition();
  const Vec3& scale = object.LocalScale();
  return {{parent.position.x + local.x * parent.scale.x, parent.position.y + local.y * parent.scale.y,
           parent.position.z + local.z * parent.scale.z},
          {parent.scale.x * scale.x, parent.scale.y * scale.y, parent.scale.z * scale.z}};
}

/// Bit for bit: the seeded runs hash positions, so even the sign of a zero must not change.
bool SameBits(Vec3 a, Vec3 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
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

// Moves, rescales, world placements and reparenting anywhere in a small forest, each followed by
// reads of some objects only (so parts of it stay out of date across changes): every read must
// give the bits the full walk gives.
TEST_F(GameObjectTest, TheCachedWorldTransformMatchesTheWalkAfterAnySequenceOfChanges) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 8; ++i) objects.push_back(&scene.CreateObject("o" + std::to_string(i)));
  std::uint32_t state = 777;
  auto next = [&state](std::uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  };
  // Signed values with zeros of both signs and scales of zero among them.
  auto value = [&next] {
    static constexpr float kValues[] = {0.0f, -0.0f, 1.0f, -1.5f, 0.3f, 2.0f, 0.46f, -7.25f};
    return kValues[next(8)];
  };
  auto vec = [&value] { return Vec3{value(), value(), value()}; };

  for (int round = 0; round < 3000; ++round) {
    GameObject& object = *objects[next(8)];
    switch (next(4)) {
      case 0:
        object.SetLocalPosition(vec());
        break;
      case 1:
        object.SetLocalScale(vec());
        break;
      case 2:
        object.SetPosition(vec());
        break;
      default: {
        const std::uint32_t pick = next(9);  // 8: the top level
        object.SetParent(pick == 8 ? nullptr : objects[pick]);
      }
    }
    for (int reads = 0; reads < 3; ++reads) {
      const GameObject& read = *objects[next(8)];
      const WalkedTransform expected = TransformByWalk(read);
      ASSERT_TRUE(SameBits(read.Position(), expected.position)) << "round " << round << ", " << read.name;
      ASSERT_TRUE(SameBits(read.LossyScale(), expected.scale)) << "round " << round << ", " << read.name;
    }
  }
}

}  // namespace
}  // namespace platform
