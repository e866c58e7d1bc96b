/*
 * Takes single blocks through their life: creation, colouring, damage from taps and ball contacts,
 * breaking, the burst it leaves and the shake. The tests call a block's handlers directly, then
 * read its hit points and label, the recorded payments, the broken-block list and the number of
 * running routines. Tap strength and ball power are set before the hit they should affect. Frames
 * are run only where time matters, as for the shake, the burst's removal and the end-of-frame
 * clearing of destroyed objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PlayfieldFixture.h"
#include "platform/Sprite.h"
#include "playfield/Block.h"

namespace {

using platform::Color;
using platform::Vec3;

class BlockTest : public PlayfieldFixture {};

float DistanceBetween(Vec3 a, Vec3 b) { return (a - b).Length(); }

// The number and the body are both drawn by a Sprite, on separate child objects, so the block
// could pick up the wrong one; the pointers are compared with each child's own component to rule
// that out.
TEST_F(BlockTest, AtCreationItFindsItsTwoSpritesShowsItsNumberAndKeepsItsStart) {
  platform::GameObject& object = scene.Instantiate(BlockTemplate(), {1.5f, -2.0f, 1.0f});
  Block& block = *object.GetComponent<Block>();

  ASSERT_NE(block.mText, nullptr);
  EXPECT_EQ(block.mText, block.textObject->GetComponent<platform::Sprite>());
  EXPECT_EQ(block.mSprite, block.visualObject->GetComponent<platform::Sprite>()) << "the colour, not the number";
  EXPECT_EQ(block.mText->label, "5") << "the default hit points, before the grid sets any";
  EXPECT_EQ(block._startPos, (Vec3{1.5f, -2.0f, 1.0f}));

  block.SetHitPoints(1500);
  EXPECT_EQ(block.hitPoints, 1500);
  EXPECT_EQ(block.remainingHitPoints, 1500);
  EXPECT_EQ(block.mText->label, "1.5K");
}

TEST_F(BlockTest, SetColorPaintsTheBlockAndItsEffectAndFallsBackToMagentaSilently) {
  const Color magenta{1.0f, 0.0f, 1.0f, 1.0f};
  // The short form doubles each digit, alpha included: #0f08 reads as 00 ff 00 88, and hex 88 is
  // 136. Five digits fit no form and G is no hex digit, so both of those rows fall back.
  const struct {
    std::string text;
    Color color;
  } cases[] = {{"#FF8000", Color::Rgba8(255, 128, 0)},
               {"#0f08", Color::Rgba8(0, 255, 0, 136)},
               {"navy", Color::Rgba8(0, 0, 128)},
               {"#12345", magenta},
               {"#GG0000", magenta},
               {"", magenta}};
  for (const auto& c : cases) {
    Block& block = PlaceBlock(5);
    // Capture starts after the block is placed, so that nothing logged while placing it is held
    // against SetColor.
    log.StartCapture();
    block.SetColor(c.text);
    EXPECT_EQ(block.mSprite->color, c.color) << c.text;
    EXPECT_EQ(block.particleColor, c.color) << c.text;
    EXPECT_TRUE(log.Captured().empty()) << "the map loader reports bad colours, once per map: " << c.text;
  }
}

TEST_F(BlockTest, ATapDealsTheTruncatedTapValueAndShowsThePlainNumberOrBreaksTheBlock) {
  // The tap value loses its fraction before it is subtracted: 2.7 deals 2, so 1500 becomes 1498,
  // and 0.9 deals 0. What remains is not clamped at zero: 9 against 5 leaves -4, while the payment
  // is still the full 5.
  const struct {
    float tapValue;
    int hitPoints;
    int remaining;
    const char* label;  // nullptr: broken
  } cases[] = {
      {0.9f, 5, 5, "5"},                                   // below 1 deals nothing, yet redraws and shakes
      {1.0f, 5, 4, "4"},      {2.7f, 1500, 1498, "1498"},  // plain digits, not the short "1.5K"
      {5.0f, 5, 0, nullptr},                               // exactly 0 breaks it
      {9.0f, 5, -4, nullptr},
  };
  for (const auto& c : cases) {
    SetBoost("tap_effectiveness", c.tapValue);
    Block& block = PlaceBlock(c.hitPoints);
    payments.clear();
    block.OnTap();

    EXPECT_EQ(block.remainingHitPoints, c.remaining) << c.tapValue;
    if (c.label != nullptr) {
      EXPECT_EQ(block.mText->label, c.label) << c.tapValue;
      EXPECT_FALSE(block.destroyed);
      EXPECT_EQ(scene.routines().RunningCount(), 1u) << "shaking";
      EXPECT_TRUE(payments.empty());
    } else {
      EXPECT_TRUE(block.destroyed) << c.tapValue;
      EXPECT_TRUE(block.Owner().IsDestroyed());
      EXPECT_EQ(payments, (std::vector<Payment>{{c.hitPoints, true}})) << "its full hit points, as income";
    }
    // Ends this row's shake, because the next row expects exactly one running routine in the whole
    // scene.
    block.StopAllRoutines();
  }
}

TEST_F(BlockTest, AContactDealsTheBallsPowerAndSmallScatterBallsAThirdOfTheScatterPower) {
  // A small ball deals the scatter power divided by three and rounded to nearest: 7 gives 2.33 and
  // so 2, 8 gives 2.67 and so 3. The short label keeps two decimals, so 1495 to 1499 still read
  // 1.5K, while 1493 reads 1.49K.
  const struct {
    std::string tag;
    int scatterPower;
    int damage;
    const char* label;  // the short form, where a tap shows every digit; nullptr: not redrawn
    bool shakes;
  } cases[] = {
      {"scatter_small", 1, 1, "1.5K", true},  // a third rounds to 0, raised to 1
      {"scatter_small", 7, 2, "1.5K", true},
      {"scatter_small", 8, 3, "1.5K", true},
      {"scatter_small", 15, 5, "1.5K", true},
      {"scatter", 7, 7, "1.49K", true},
      {"basic", 7, 3, "1.5K", true},
      {"ping_pong", 7, 0, "1.5K", true},  // a ball of power 0 (none in the roster) still shakes it
      {"wall", 7, 0, nullptr, false},
      {"gem", 7, 0, nullptr, false},
      {"block", 7, 0, nullptr, false},
      {"", 7, 0, nullptr, false},
  };
  SetPower("basic", 3);
  for (const auto& c : cases) {
    SetPower("scatter", c.scatterPower);
    Block& block = PlaceBlock(1500);
    // A marker text reveals whether the label was redrawn at all; for a hit of 0 the redrawn text
    // would be the same 1.5K as before.
    block.mText->label = "untouched";
    block.OnCollision(ContactWith(Tagged(c.tag)));

    EXPECT_EQ(block.remainingHitPoints, 1500 - c.damage) << c.tag << " " << c.scatterPower;
    EXPECT_EQ(block.mText->label, c.label != nullptr ? c.label : "untouched") << c.tag;
    EXPECT_EQ(scene.routines().RunningCount(), c.shakes ? 1u : 0u) << c.tag;
    block.StopAllRoutines();
  }
}

// A destroyed object stays until the end of the frame, so a second ball can still reach the block
// in the same step. Its hit is subtracted, 1 - 1 - 1 = -1, but must bring no second payment,
// record, count or effect.
TEST_F(BlockTest, TwoBallsFinishingABlockInOneStepPayAndRecordItOnce) {
  SetPower("basic", 1);
  Block& block = PlaceBlock(1);
  platform::GameObject& first = Tagged("basic");
  platform::GameObject& second = Tagged("basic");

  block.OnCollision(ContactWith(first));
  block.OnCollision(ContactWith(second));

  EXPECT_EQ(block.remainingHitPoints, -1) << "the late hit still counts against it";
  EXPECT_EQ(payments, (std::vector<Payment>{{1, true}}));
  EXPECT_EQ(state->brokenBlocks, (std::vector<std::pair<int, int>>{{3, 4}}));
  EXPECT_EQ(field->blocks, 999);
  EXPECT_EQ(Live("effect").size(), 1u);
}

TEST_F(BlockTest, DestoryBlockReturnsTheFullHitPointsRecordsThePositionAndPaysOnlyWhenReporting) {
  for (const bool report : {true, false}) {
    // A tap of 3 leaves 7 of 10, so the full and the remaining hit points differ and the returned
    // 10 can only be the full value.
    SetBoost("tap_effectiveness", 3.0f);
    Block& block = PlaceBlock(10);
    block.OnTap();
    ASSERT_EQ(block.remainingHitPoints, 7);
    // An entry already in the list shows that breaking a block appends its cell and keeps the
    // earlier ones.
    state->brokenBlocks = {{0, 0}};
    payments.clear();
    const int blocksBefore = field->blocks;

    EXPECT_EQ(block.DestoryBlock(report), 10) << "hitPoints, not what was left";
    EXPECT_EQ(state->brokenBlocks, (std::vector<std::pair<int, int>>{{0, 0}, {3, 4}}));
    EXPECT_TRUE(block.destroyed);
    EXPECT_TRUE(Live("block").empty()) << "removed at the end of the frame, out of lookups at once";
    if (report) {
      EXPECT_EQ(payments, (std::vector<Payment>{{10, true}}));
      EXPECT_EQ(field->blocks, blocksBefore - 1);
    } else {
      EXPECT_TRUE(payments.empty()) << "the bomb pays for itself";
      EXPECT_EQ(field->blocks, blocksBefore) << "and counts the block itself";
    }
    Frames(1);
  }
}

TEST_F(BlockTest, TheBreakEffectBurstsHalfACellUpAndRightInTheBlocksColourAndGoesOneSecondLater) {
  Block& block = PlaceBlock(5, {1.0f, 2.0f, 1.0f});
  // A rotation other than zero, and a block at z 1, make it visible that the burst copies the
  // rotation but not the depth.
  block.Owner().localRotation = 30.0f;
  block.DestoryBlock(false);

  const std::vector<platform::GameObject*> effects = Live("effect");
  ASSERT_EQ(effects.size(), 1u);
  const platform::GameObject& effect = *effects.front();
  EXPECT_NEAR(effect.Position().x, 1.0f + kUnit * 0.5f, 1e-6f);
  EXPECT_NEAR(effect.Position().y, 2.0f + kUnit * 0.5f, 1e-6f);
  EXPECT_EQ(effect.Position().z, 0.0f);
  EXPECT_EQ(effect.localRotation, 30.0f);
  EXPECT_EQ(effect.GetComponent<platform::ParticleBurst>()->color, Color::Rgba8(255, 128, 0));

  // Each frame lasts 0.02 s, so 45 frames make 0.9 s and 6 more make 1.02 s, just past the
  // removal.
  Frames(45);
  EXPECT_EQ(Live("effect").size(), 1u) << "still bursting at 0.9 s";
  Frames(6);
  EXPECT_TRUE(Live("effect").empty()) << "removed at 1.0 s";
}

TEST_F(BlockTest, AShakeJittersWithinItsRadiusAndEndsBackAtTheStartAfterTwoTenthsOfASecond) {
  // A tap value below 1 shakes the block without damaging it, so the block cannot break during the
  // test.
  SetBoost("tap_effectiveness", 0.9f);
  Block& block = PlaceBlock(5);
  platform::GameObject& drawn = *block.visualObject;
  const Vec3 start = block._startPos;
  const Vec3 collider = block.Owner().Position();
  EXPECT_EQ(start, drawn.Position());

  block.OnTap();
  bool moved = false;
  // Eight frames cover 0.16 s of the 0.2 s shake; the four run after the loop bring it to 0.24 s,
  // past its end.
  for (int frame = 0; frame < 8; ++frame) {
    ASSERT_EQ(scene.routines().RunningCount(), 1u) << "frame " << frame;
    EXPECT_LE(DistanceBetween(drawn.Position(), start), block._distance + 1e-6f);
    EXPECT_EQ(block.Owner().Position(), collider) << "the collider's object stays on its cell";
    moved = moved || drawn.Position() != start;
    Frames(1);
  }
  EXPECT_TRUE(moved);
  Frames(4);
  EXPECT_EQ(scene.routines().RunningCount(), 0u);
  EXPECT_EQ(drawn.Position(), start);
}

TEST_F(BlockTest, AHitMidShakeStartsTheShakeOver) {
  SetBoost("tap_effectiveness", 0.9f);
  Block& block = PlaceBlock(5);

  // The second tap comes 0.12 s into the first shake. Eight frames later the first would be 0.28 s
  // old and over, but the second is only at 0.16 s; four more take it to 0.24 s.
  block.OnTap();
  Frames(6);
  block.OnTap();
  EXPECT_LE(block._timer, platform::Time::kFixedStep) << "back to its first frame";
  EXPECT_EQ(scene.routines().RunningCount(), 1u) << "the first shake was stopped";

  Frames(8);
  EXPECT_EQ(scene.routines().RunningCount(), 1u) << "past the first shake's end, the second still runs";
  Frames(4);
  EXPECT_EQ(scene.routines().RunningCount(), 0u);
  EXPECT_EQ(block.visualObject->Position(), block._startPos);
}

/// Taps its blocks from inside a frame, before the frame's routines run: where a ball's contact
/// hits a block.
struct TapsDuringTheFrame : platform::Component {
  std::vector<Block*> blocks;
  void Update() override {
    for (Block* block : blocks) block->OnTap();
    // Emptying the list makes each assignment good for one tap per block, in the next frame only.
    blocks.clear();
  }
};

// A shake restarted in place must take exactly the frames of a fresh one: a restart that let the
// running shake also step in the frame of the hit would end a frame early and draw one random
// number too many, moving every later draw of the game.
TEST_F(BlockTest, AShakeRestartedInPlaceLastsAsLongAsAFreshOneAndAStoppedOneStartsAgain) {
  SetBoost("tap_effectiveness", 0.9f);
  Block& restarted = PlaceBlock(5, {0.0f, 0.0f, 1.0f});
  Block& fresh = PlaceBlock(5, {3.0f, 0.0f, 1.0f});
  auto& tapper = scene.CreateObject("tapper").AddComponent<TapsDuringTheFrame>();
  Frames(1);

  tapper.blocks = {&restarted};
  Frames(6);
  // One block is hit in mid-shake and the other at rest, in the same frame, so from here their
  // timers must match frame by frame.
  tapper.blocks = {&restarted, &fresh};
  Frames(1);
  EXPECT_EQ(scene.routines().RunningCount(), 2u) << "one shake each: the restart made no routine";
  EXPECT_EQ(restarted._timer, fresh._timer);

  // Being exactly at the start position stands for a finished shake, since the jitter moves the
  // drawn object off it.
  auto still = [](const Block& block) { return block.visualObject->Position() == block._startPos; };
  int frame = 0;
  // The limit of 30 frames, three times a shake's length, keeps the loop from running forever if a
  // shake never ends.
  while (!still(fresh) && frame < 30) {
    EXPECT_FALSE(still(restarted)) << "frame " << frame;
    EXPECT_EQ(restarted._timer, fresh._timer) << "frame " << frame;
    Frames(1);
    ++frame;
  }
  EXPECT_TRUE(still(restarted)) << "both end in the same frame, " << frame;
  EXPECT_EQ(scene.routines().RunningCount(), 0u);

  // A shake stopped from outside is over: the next hit starts one again.
  restarted.OnTap();
  // The block must notice that its shake was stopped; rewinding the timer of a routine that no
  // longer runs would leave the count at 0.
  restarted.StopAllRoutines();
  restarted.OnTap();
  EXPECT_EQ(scene.routines().RunningCount(), 1u);
}

}  // namespace
