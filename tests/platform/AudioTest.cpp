#include <gtest/gtest.h>

#include "platform/Audio.h"

namespace platform {
namespace {

constexpr int kMusic = 1;
constexpr int kEffects = 2;

TEST(SilentAudio, LoopsPlayUntilStoppedAndOneShotsEndAtOnce) {
  SilentAudio audio;
  audio.Play(kMusic, "sounds/music", true);
  audio.Play(kEffects, "sounds/click", false);

  EXPECT_TRUE(audio.IsPlaying(kMusic));
  EXPECT_FALSE(audio.IsPlaying(kEffects));
  EXPECT_EQ(audio.playCount, 2);

  audio.Stop(kMusic);
  EXPECT_FALSE(audio.IsPlaying(kMusic));
  audio.Stop(kMusic);  // stopping twice, or a source that never played, is harmless
  audio.Stop(99);
  EXPECT_FALSE(audio.IsPlaying(99));
}

TEST(SilentAudio, PlayingReplacesWhatTheSourcePlayed) {
  SilentAudio audio;
  audio.Play(kMusic, "sounds/music", true);
  audio.Play(kMusic, "sounds/music", true);
  audio.Play(kEffects, "sounds/ambience", true);

  // Stopping once is enough after the loop was restarted: it replaced, it did not stack.
  audio.Stop(kMusic);
  EXPECT_FALSE(audio.IsPlaying(kMusic));
  EXPECT_TRUE(audio.IsPlaying(kEffects));

  // A one-shot on a looping source ends the loop.
  audio.Play(kEffects, "sounds/click", false);
  EXPECT_FALSE(audio.IsPlaying(kEffects));
  EXPECT_EQ(audio.playCount, 4);
}

}  // namespace
}  // namespace platform
