// The game plays assets/sounds/music.wav on a loop for as long as it runs, so the file must be
// long, never clip, never fall silent, and join its end to its start without a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// A 16-bit PCM WAV file as SDL_mixer reads it; the first channel only, in [-1, 1).
struct Wav {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::vector<float> samples;
};

std::uint32_t LittleEndian(const std::vector<char>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

/// Walks the RIFF chunks for "fmt " and "data"; nullopt with `error` set when they are not there.
std::optional<Wav> ReadWav(const fs::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = path.string() + " is not a RIFF WAVE file";
    return std::nullopt;
  }
  Wav wav;
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = LittleEndian(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    if (body + size > bytes.size()) break;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
      haveFormat = LittleEndian(bytes, body, 2) == 1;  // plain PCM
      wav.channels = static_cast<int>(LittleEndian(bytes, body + 2, 2));
      wav.rate = static_cast<int>(LittleEndian(bytes, body + 4, 4));
      wav.bits = static_cast<int>(LittleEndian(bytes, body + 14, 2));
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && haveFormat && wav.bits == 16 && wav.channels > 0 &&
               wav.rate > 0) {
      const std::size_t frameBytes = 2 * static_cast<std::size_t>(wav.channels);
      for (std::size_t frame = body; frame + frameBytes <= body + size; frame += frameBytes) {
        const auto value = static_cast<std::int16_t>(LittleEndian(bytes, frame, 2));
        wav.samples.push_back(static_cast<float>(value) / 32768.0f);
      }
      return wav;
    }
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  error = path.string() + " holds no 16-bit PCM data after a format chunk";
  return std::nullopt;
}

double Rms(const std::vector<float>& samples, std::size_t first, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double s = samples[(first + i) % samples.size()];
    sum += s * s;
  }
  return std::sqrt(sum / static_cast<double>(count));
}

std::vector<double> RmsPerSecond(const std::vector<float>& samples, int rate) {
  std::vector<double> levels;
  const auto second = static_cast<std::size_t>(rate);
  for (std::size_t first = 0; first + second <= samples.size(); first += second) {
    levels.push_back(Rms(samples, first, second));
  }
  return levels;
}

/// How sharply the waveform bends at sample i, indices wrapping round the loop. A wave that flows
/// bends gently from sample to sample, by far less than it steps; a jump bends it by the whole
/// jump. So a note tail cut off at the loop point, whose jump is smaller than the steps of the
/// brighter notes playing on, still stands out here.
double BendAt(const std::vector<float>& samples, std::size_t i) {
  const std::size_t n = samples.size();
  return std::fabs(samples[(i + 1) % n] - 2.0 * samples[i % n] + samples[(i + n - 1) % n]);
}

/// How the loop point compares with the music around it.
struct Seam {
  double bend = 0.0;               ///< at the last and the first sample, whose neighbours lie across the seam
  double largestBendNearby = 0.0;  ///< within 20 ms either side
  double levelBefore = 0.0;        ///< RMS of the last 50 ms
  double levelAfter = 0.0;         ///< RMS of the first 50 ms
  double quietestSecond = 0.0;     ///< RMS of the quietest whole second

  /// A click bends the waveform more than anything around it; a gap is an end or a start far
  /// quieter than even the quietest second of the piece.
  bool Clicks() const { return bend > largestBendNearby; }
  bool HasGap() const { return std::min(levelBefore, levelAfter) < quietestSecond / 4.0; }
};

Seam MeasureSeam(const std::vector<float>& samples, int rate) {
  Seam seam;
  const std::size_t last = samples.size() - 1;
  seam.bend = std::max(BendAt(samples, last), BendAt(samples, 0));
  const auto nearby = static_cast<std::size_t>(rate / 50);
  for (std::size_t k = 1; k <= nearby; ++k) {
    seam.largestBendNearby = std::max({seam.largestBendNearby, BendAt(samples, last - k), BendAt(samples, k)});
  }
  const auto window = static_cast<std::size_t>(rate / 20);
  seam.levelBefore = Rms(samples, samples.size() - window, window);
  seam.levelAfter = Rms(samples, 0, window);
  const std::vector<double> levels = RmsPerSecond(samples, rate);
  seam.quietestSecond = levels.empty() ? 0.0 : *std::min_element(levels.begin(), levels.end());
  return seam;
}

// ---------------------------------------------------------------------------------------------
// The seam measure itself, on loops whose faults are known

constexpr int kFixtureRate = 22050;

/// `seconds` of a 220 Hz sine at 0.3, then `extra` more samples of it, then `silence` samples of
/// nothing.
std::vector<float> SineLoop(double seconds, int extra, int silence) {
  const auto count = static_cast<std::size_t>(seconds * kFixtureRate) + static_cast<std::size_t>(extra);
  std::vector<float> samples;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kFixtureRate;
    samples.push_back(static_cast<float>(0.3 * std::sin(2.0 * std::numbers::pi * 220.0 * t)));
  }
  samples.insert(samples.end(), static_cast<std::size_t>(silence), 0.0f);
  return samples;
}

/// Whole cycles of 220 Hz under the last half second of a lower note at a tenth of their level,
/// whose tail was left out of the start: it stops dead at the loop point.
std::vector<float> LoopWithACutTail() {
  std::vector<float> samples = SineLoop(4.0, 0, 0);
  const auto tailLength = static_cast<std::size_t>(kFixtureRate / 2);
  for (std::size_t k = 0; k < tailLength; ++k) {
    const double beforeEnd = static_cast<double>(tailLength - 1 - k) / kFixtureRate;
    const double fadeIn = std::min(1.0, static_cast<double>(k) / (kFixtureRate / 10.0));
    samples[samples.size() - tailLength + k] +=
        static_cast<float>(0.03 * fadeIn * std::cos(2.0 * std::numbers::pi * 131.0 * beforeEnd));
  }
  return samples;
}

struct SeamCase {
  const char* name;
  std::vector<float> samples;
  bool clicks;
  bool hasGap;
};

TEST(MusicLoopTest, TheSeamMeasureTellsAJoinFromACutAndAGap) {
  const std::vector<SeamCase> cases{
      // 4 s of 220 Hz is 880 whole cycles: the last sample flows into the first.
      {"whole cycles", SineLoop(4.0, 0, 0), false, false},
      // 25 samples more stops the wave near its crest, to restart at zero: the click of a cut note.
      {"cut mid-cycle", SineLoop(4.0, 25, 0), true, false},
      // A quiet tail that does not wrap round: its jump is smaller than the loud wave's steps.
      {"cut tail", LoopWithACutTail(), true, false},
      // Whole cycles, then a tenth of a second of nothing before the loop starts again.
      // The wave kinks where it starts again out of the silence, too.
      {"trailing gap", SineLoop(4.0, 0, kFixtureRate / 10), true, true},
  };
  for (const SeamCase& loop : cases) {
    const Seam seam = MeasureSeam(loop.samples, kFixtureRate);
    EXPECT_EQ(seam.Clicks(), loop.clicks)
        << loop.name << ": bend " << seam.bend << ", nearby " << seam.largestBendNearby;
    EXPECT_EQ(seam.HasGap(), loop.hasGap) << loop.name << ": " << seam.levelBefore << " / " << seam.levelAfter;
  }
}

// ---------------------------------------------------------------------------------------------
// The game's music

struct GameMusic : ::testing::Test {
  static const Wav& Music() {
    static const std::optional<Wav> music = [] {
      std::string error;
      std::optional<Wav> read = ReadWav(fs::path(PELLOQUAY_SOURCE_ASSETS) / "sounds" / "music.wav", error);
      if (!read) ADD_FAILURE() << error;
      return read;
    }();
    static const Wav empty;
    return music ? *music : empty;
  }
};

TEST_F(GameMusic, IsAtLeastTwoMinutesOfPcmTheMixerReads) {
  const Wav& music = Music();
  EXPECT_EQ(music.bits, 16);
  EXPECT_TRUE(music.channels == 1 || music.channels == 2) << music.channels << " channels";
  EXPECT_TRUE(music.rate == 22050 || music.rate == 44100 || music.rate == 48000) << music.rate << " Hz";
  ASSERT_GT(music.rate, 0);
  EXPECT_GE(static_cast<double>(music.samples.size()) / music.rate, 120.0);
}

TEST_F(GameMusic, NeverReachesFullScaleNorFallsSilent) {
  const Wav& music = Music();
  ASSERT_FALSE(music.samples.empty());
  float peak = 0.0f;
  for (float s : music.samples) peak = std::max(peak, std::fabs(s));
  // A clamped synthesis shows as samples pinned at full scale; the effects also need headroom.
  EXPECT_LT(peak, 0.8f);

  // Every second holds music: none below a quarter of the typical second's level (-12 dB), and
  // the typical one well above a whisper (-35 dBFS).
  std::vector<double> levels = RmsPerSecond(music.samples, music.rate);
  std::sort(levels.begin(), levels.end());
  const double median = levels[levels.size() / 2];
  EXPECT_GT(median, std::pow(10.0, -35.0 / 20.0));
  EXPECT_GE(levels.front(), median / 4.0) << "quietest second " << levels.front() << ", median " << median;
}

TEST_F(GameMusic, LoopsWithoutAClickOrAGap) {
  const Wav& music = Music();
  ASSERT_GT(music.samples.size(), static_cast<std::size_t>(music.rate));
  const Seam seam = MeasureSeam(music.samples, music.rate);
  EXPECT_FALSE(seam.Clicks()) << "bend " << seam.bend << " at the loop point, at most " << seam.largestBendNearby
                              << " around it";
  EXPECT_FALSE(seam.HasGap()) << "end " << seam.levelBefore << ", start " << seam.levelAfter << ", quietest second "
                              << seam.quietestSecond;
}

}  // namespace
