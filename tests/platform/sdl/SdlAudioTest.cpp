/*
 * Runs SdlAudio against generated WAV files and checks it through IsPlaying, the captured log and,
 * for the stream, SDL_mixer's own state. The first fixture opens the device on a scratch folder
 * holding a short tone, two long pieces and a file that is not audio; its tests then start and
 * stop clips by source number. The second fixture opens the device under a named driver and checks
 * what reaches stderr and the log. SDL reads the driver from the environment, so both set the
 * variable before opening.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/SdlAudio.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Lowest byte first, as WAV stores numbers: 22050 is 0x5622, so four bytes come out as 22 56 00
// 00.
void WriteLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/// `seconds` of a 440 Hz tone as 16-bit mono PCM.
void WriteTone(const fs::path& path, double seconds = 0.5) {
  constexpr std::uint32_t kRate = 22050;
  // Half a second gives 11025 samples, or 22050 bytes of data; 30 seconds give 661500 samples, or
  // 1323000 bytes.
  const auto kSamples = static_cast<std::uint32_t>(kRate * seconds);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data,
  // 22086 for the half-second tone.
  WriteLittleEndian(out, 36 + kSamples * 2, 4);
  out.write("WAVEfmt ", 8);
  WriteLittleEndian(out, 16, 4);
  WriteLittleEndian(out, 1, 2);  // PCM
  WriteLittleEndian(out, 1, 2);  // mono
  WriteLittleEndian(out, kRate, 4);
  // Bytes per second, then bytes per sample frame, then bits per sample; with one 16-bit channel a
  // frame is 2 bytes. These have to agree with the rate and channel count above.
  WriteLittleEndian(out, kRate * 2, 4);
  WriteLittleEndian(out, 2, 2);
  WriteLittleEndian(out, 16, 2);
  out.write("data", 4);
  WriteLittleEndian(out, kSamples * 2, 4);
  for (std::uint32_t i = 0; i < kSamples; ++i) {
    const double sample = std::sin(2.0 * 3.14159265358979 * 440.0 * i / kRate) * 8000.0;
    // Goes through the signed type first, because converting a negative double straight to an
    // unsigned integer is undefined. A sample of -8000 becomes 57536, the same 16 bits.
    WriteLittleEndian(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(sample)), 2);
  }
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No sound card is needed: SDL's dummy driver mixes into nothing. An explicit choice wins.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    root = fs::temp_directory_path() / ("pelloquay-audio-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root / "sounds");
    WriteTone(root / "sounds" / "tone.wav");
    WriteTone(root / "sounds" / "piece.wav", 30.0);  // 1.3 MB: long enough to be streamed
    WriteTone(root / "sounds" / "other_piece.wav", 30.0);
    // The name resolves to a real file, so this clip fails at decoding and not at lookup.
    std::ofstream(root / "sounds" / "broken.wav") << "this is not a sound";
    log.SetEchoToStderr(false);
    log.StartCapture();
    resources = std::make_unique<Resources>(root, &log);
    audio = SdlAudio::Open(*resources, log);
    // A fatal failure here keeps the test body from running with a null device.
    ASSERT_NE(audio, nullptr) << "the dummy driver always opens";
  }
  void TearDown() override {
    // Closes the device while the resources and the log it was opened with still exist, and before
    // its files are deleted.
    audio.reset();
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  int LinesContaining(const std::string& text) const {
    int count = 0;
    // Counts entries of every level, each once, however often the text occurs in it.
    for (const Log::Entry& entry : log.Captured()) count += entry.text.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  fs::path root;
  Log log;
  std::unique_ptr<Resources> resources;
  std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, EachSourcePlaysOnItsOwnChannelAndStopsAlone) {
  audio->Play(1, "sounds/tone", true);  // found with ".wav" appended
  audio->Play(2, "sounds/tone.wav", true);
  EXPECT_TRUE(audio->IsPlaying(1));
  EXPECT_TRUE(audio->IsPlaying(2));
  EXPECT_FALSE(audio->IsPlaying(3));

  audio->Stop(1);
  EXPECT_FALSE(audio->IsPlaying(1));
  EXPECT_TRUE(audio->IsPlaying(2)) << "stopping one source leaves the other playing";
  for (const Log::Entry& entry : log.Captured()) ADD_FAILURE() << "unexpected: " << entry.text;
}

// A long piece is streamed, not held whole: it plays beside the chunks, stops alone, follows its
// volume, and a second long piece takes the one stream over.
TEST_F(SdlAudioTest, ALongLoopingPieceIsStreamedBesideTheShortSounds) {
  audio->Play(1, "sounds/piece", true);
  audio->Play(2, "sounds/tone", true);
  EXPECT_TRUE(audio->IsPlaying(1));
  EXPECT_TRUE(audio->IsPlaying(2));
  // SDL_mixer keeps music apart from its chunk channels, so this tells the stream from a sound
  // played as a chunk.
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "the piece is the stream";

  audio->SetVolume(1, 0.5f);
  // Passing -1 asks for the volume without changing it; half of 128 is 64.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

  audio->Play(3, "sounds/other_piece", true);
  EXPECT_TRUE(audio->IsPlaying(3));
  EXPECT_FALSE(audio->IsPlaying(1)) << "one stream at a time: the second piece took it over";
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME) << "the new source's own volume";

  audio->Stop(3);
  EXPECT_FALSE(audio->IsPlaying(3));
  EXPECT_TRUE(audio->IsPlaying(2)) << "stopping the stream leaves the short sounds playing";
  for (const Log::Entry& entry : log.Captured()) ADD_FAILURE() << "unexpected: " << entry.text;
}

TEST_F(SdlAudioTest, MoreSourcesThanChannelsGrowThePool) {
  // SDL_mixer starts with 8 mixing channels. The checks wait until all 40 sources have started, so
  // a source whose channel was taken by a later one would show.
  constexpr int kSources = 40;
  for (int source = 0; source < kSources; ++source) audio->Play(source, "sounds/tone", true);
  for (int source = 0; source < kSources; ++source) EXPECT_TRUE(audio->IsPlaying(source)) << source;
}

TEST_F(SdlAudioTest, AFreedChannelServesTheNextSourceWithoutPlayingForTheOldOne) {
  audio->Play(1, "sounds/tone", true);
  audio->Stop(1);
  audio->Play(7, "sounds/tone", true);  // may take source 1's idle channel
  EXPECT_TRUE(audio->IsPlaying(7));
  EXPECT_FALSE(audio->IsPlaying(1));

  audio->Play(1, "sounds/tone", true);
  EXPECT_TRUE(audio->IsPlaying(1));
  EXPECT_TRUE(audio->IsPlaying(7)) << "source 1 came back on a channel of its own";
}

TEST_F(SdlAudioTest, AClipThatCannotBeHadIsReportedOnceAndIgnored) {
  struct Case {
    const char* clip;
    const char* message;
  };
  const std::vector<Case> cases{{"sounds/nothing", "Sound not found: sounds/nothing"},
                                {"sounds/broken", "Sound could not be read"},
                                {"../escape", "Sound name refused"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    // Asked for as a sound and as a loop (which first measures the file): still said once.
    for (int attempt = 0; attempt < 4; ++attempt) audio->Play(5, c.clip, attempt % 2 == 1);
    EXPECT_FALSE(audio->IsPlaying(5));
    EXPECT_EQ(LinesContaining(c.message), 1);
  }
}

TEST_F(SdlAudioTest, ASecondDeviceIsRefusedWhileOneIsOpen) {
  EXPECT_EQ(SdlAudio::Open(*resources, log), nullptr);
  EXPECT_EQ(LinesContaining("No audio device"), 1);

  audio.reset();
  // The returned pointer is a temporary, so this second device closes again at the end of the
  // statement.
  EXPECT_NE(SdlAudio::Open(*resources, log), nullptr) << "the output is free again once the first is closed";
}

/// Opens the device through a named SDL audio driver, and puts the process's choice back after.
class AudioDriverTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // Copied into a string before the variable is overwritten, since the pointer from getenv may
    // not survive setenv.
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER")) saved_ = chosen;
    // Overwrites an existing choice, unlike the other fixture, because the parameter decides which
    // driver is tested.
    setenv("SDL_AUDIODRIVER", GetParam(), 1);
    log.SetEchoToStderr(false);
    log.StartCapture();
  }
  void TearDown() override {
    if (saved_.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    }
  }

  Log log;
  Resources resources{fs::temp_directory_path(), &log};

 private:
  std::string saved_;
};

// From a machine without a sound card, where every start printed ALSA's nine lines of errors.
TEST_P(AudioDriverTest, TheDriversOwnMessagesStayOffTheTerminalAndNoDeviceIsSaidOnce) {
  ::testing::internal::CaptureStderr();
  // Opened and closed inside the stderr capture, so messages a driver library prints directly at
  // either moment are caught too.
  std::unique_ptr<SdlAudio> audio = SdlAudio::Open(resources, log);
  const bool opened = audio != nullptr;
  audio.reset();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  std::vector<std::string> told;
  for (const Log::Entry& entry : log.Captured()) {
    // Only what the player is told counts here; the reason for a failed open is looked for
    // separately in the whole log.
    if (entry.level == Log::Level::Player) told.push_back(entry.text);
  }
  if (opened) {
    EXPECT_TRUE(told.empty());  // a machine with a sound card: nothing to tell
  } else {
    EXPECT_EQ(told, std::vector<std::string>{"No audio device: playing silently"});
    EXPECT_TRUE(log.Contains("Audio device not opened: ")) << "the reason is in the full log";
  }
}

// Whether "alsa" opens depends on the machine, so either branch may run; the made-up name covers
// the branch without a device everywhere.
INSTANTIATE_TEST_SUITE_P(Drivers, AudioDriverTest, ::testing::Values("alsa", "no_such_driver"));

}  // namespace
}  // namespace platform
