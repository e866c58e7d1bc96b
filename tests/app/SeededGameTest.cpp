#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "core/GameEvents.h"
#include "core/GameState.h"
#include "core/PurchaseHandler.h"
#include "platform/Physics.h"
#include "playfield/Block.h"
#include "support/GameFixture.h"

namespace {

// This value changes only with a reason given in the commit that changes it: a rule of the
// game, the field or the physics that was meant to change. An unexplained change is a fault.
constexpr std::uint64_t kStoredDigest = 0x1eb1f609a5d3c712;

/// FNV-1a, 64 bits, over the exact bytes of what it is given.
class Digest {
 public:
  template <typename T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char byte : bytes) hash_ = (hash_ ^ byte) * 0x100000001b3ULL;
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

/// A seeded game plays the same way every time: the end state after a few levels is stored here
/// and may change only with a reason (a rule of the game that changed), given in the commit.
class SeededGameTest : public GameFixture {
 protected:
  /// Five minutes of a game with eight faster, stronger balls (a level and a bit), one fixed
  /// step per frame, digested: every body's position after every step, and every block that broke
  /// (its cell, its place and the step it broke on).
  std::uint64_t PlayAndDigest() {
    GameEvents::current->ChangeMoney(100'000, false);
    for (int i = 0; i < 7; ++i) PurchaseHandler::current->BuyBall("basic");
    for (int i = 0; i < 3; ++i) PurchaseHandler::current->BuySpeed("basic");
    for (int i = 0; i < 4; ++i) PurchaseHandler::current->BuyPower("basic");

    struct LiveBlock {
      std::uint64_t id;
      std::pair<int, int> cell;
      platform::Vec3 at;
    };
    Digest digest;
    std::vector<LiveBlock> before;
    constexpr int kSteps = 5 * 60 * 50;
    for (int i = 0; i < kSteps; ++i) {
      before.clear();
      for (const Block* block : scene->FindComponents<Block>()) {
        before.push_back({block->Owner().Id(), block->position, block->Owner().Position()});
      }

      Frames(1);
      const std::int64_t step = scene->time().fixedStepCount();

      for (const platform::Body* body : scene->FindComponents<platform::Body>()) {
        const platform::Vec2 at = body->Position();
        digest.Add(at.x);
        digest.Add(at.y);
      }
      std::unordered_set<std::uint64_t> after;
      for (const Block* block : scene->FindComponents<Block>()) after.insert(block->Owner().Id());
      for (const LiveBlock& block : before) {
        if (after.contains(block.id)) continue;
        digest.Add(step);
        digest.Add(block.cell.first);
        digest.Add(block.cell.second);
        digest.Add(block.at.x);
        digest.Add(block.at.y);
        ++brokenBlocks;
      }
    }
    return digest.value();
  }

  int brokenBlocks = 0;
};

TEST_F(SeededGameTest, AFewLevelsPlayTheSameWayEveryTime) {
  // A player who has saved up: twenty basic balls and a few power upgrades.
  GameEvents::current->ChangeMoney(1'000'000, false);
  for (int i = 0; i < 19; ++i) PurchaseHandler::current->BuyBall("basic");
  for (int i = 0; i < 4; ++i) PurchaseHandler::current->BuyPower("basic");
  ASSERT_EQ(GameState::current->ownedBalls, 20);

  Seconds(900);

  const GameState& state = *GameState::current;
  EXPECT_EQ(state.level, 8) << "seven levels were played";
  EXPECT_EQ(state.money, 412035);
  EXPECT_EQ(state.totalEarned, 1002400);
  EXPECT_EQ(state.brokenBlocks.size(), 63u);
}

TEST_F(SeededGameTest, EveryBodyAndEveryBrokenBlockIsTheSameInTwoFreshGames) {
  const std::uint64_t first = PlayAndDigest();
  const int firstBroken = brokenBlocks;
  ASSERT_GE(GameState::current->level, 2) << "the run finishes a level and starts the next";

  NewGame();
  brokenBlocks = 0;
  EXPECT_EQ(PlayAndDigest(), first) << "the second game went differently";
  EXPECT_EQ(brokenBlocks, firstBroken);

  EXPECT_EQ(first, kStoredDigest) << "the seeded game now plays differently: 0x" << std::hex << first;
}

// The headless game draws nothing: its breaks make no particles and its hits format no number,
// yet it must play, break and pay exactly as the drawn game does (the bursts' random draws are
// kept, so every later draw is the same).
TEST_F(SeededGameTest, AGameNothingDrawsPlaysBreaksAndPaysAsTheDrawnOne) {
  scene->SetDrawn(false);
  EXPECT_EQ(PlayAndDigest(), kStoredDigest) << "the game nothing draws went differently";
  EXPECT_GT(brokenBlocks, 0);
  EXPECT_EQ(scene->Find("break_effect"), nullptr) << "a burst nothing draws leaves at the end of its frame";
}

}  // namespace
