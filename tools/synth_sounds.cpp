// Synthesises the game's sounds and writes them as 16-bit mono 44.1 kHz WAV files:
//   music.wav  a calm tune of pad chords, an arpeggio and a soft bass that loops without a seam
//   click.wav  a short soft tick for the interface
//   break.wav  a bright pop with a crunch for a breaking block
// Usage: synth_sounds [output folder]   (default: the source tree's assets/sounds)
// Everything is computed from fixed numbers and a fixed noise seed, so a re-run writes the same
// bytes and the committed files can always be regenerated.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<float>;

// ---------------------------------------------------------------------------------------------
// Building blocks

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

/// A small xorshift generator: std's distributions differ between library versions, and the
/// noise must be the same everywhere.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  /// Uniform in [-1, 1).
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

/// A band-pass filter (constant peak gain), from the usual biquad recipe.
class BandPass {
 public:
  BandPass(double centreHz, double q) {
    const double w = kTwoPi * centreHz / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0 * std::cos(w) / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double Process(double x) {
    const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_, b2_, a1_, a2_;
  double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

/// Attack, then exponential decay, then a short fade so a cut tail never clicks.
double PluckEnvelope(double t, double length, double attack, double decay) {
  if (t < 0.0 || t >= length) return 0.0;
  const double rise = t < attack ? t / attack : 1.0;
  const double fadeStart = length - 0.05;
  const double fade = t > fadeStart ? (length - t) / 0.05 : 1.0;
  return rise * std::exp(-t / decay) * fade;
}

/// Smooth rise over `attack`, hold, smooth fall over `release` after `hold` (raised cosines).
double PadEnvelope(double t, double attack, double hold, double release) {
  if (t < 0.0 || t >= hold + release) return 0.0;
  if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
  if (t < hold) return 1.0;
  return 0.5 + 0.5 * std::cos(std::numbers::pi * (t - hold) / release);
}

void Normalize(Samples& samples, float peak) {
  float highest = 0.0f;
  for (float s : samples) highest = std::max(highest, std::fabs(s));
  if (highest <= 0.0f) return;
  for (float& s : samples) s *= peak / highest;
}

/// Fades the last `seconds` of a one-shot to silence.
void FadeTail(Samples& samples, double seconds) {
  const auto count = std::min(samples.size(), static_cast<std::size_t>(seconds * kSampleRate));
  for (std::size_t i = 0; i < count; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / count;
}

// ---------------------------------------------------------------------------------------------
// The music

/// Notes are added onto a circular buffer, so tails that run past the end sound over the start
/// and the file loops without a seam.
class LoopBuffer {
 public:
  explicit LoopBuffer(std::size_t length) : samples_(length, 0.0f) {}

  /// Adds `voice(t)` for t in [0, seconds) starting at `start` seconds into the loop.
  template <typename Voice>
  void Add(double start, double seconds, Voice voice) {
    const auto first = static_cast<std::size_t>(std::llround(start * kSampleRate));
    const auto count = static_cast<std::size_t>(seconds * kSampleRate);
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      samples_[(first + i) % samples_.size()] += static_cast<float>(voice(t));
    }
  }
  Samples& samples() { return samples_; }

 private:
  Samples samples_;
};

struct Chord {
  int bass;                   ///< MIDI note of the root, low
  std::vector<int> tones;     ///< MIDI notes of the pad, around middle C
  std::vector<int> arpeggio;  ///< MIDI notes the arpeggio walks, an octave up
};

// C major, slow: Cmaj7 Am7 Fmaj7 G6 | Cmaj7 Em7 Fmaj7 Gsus4-ish, one bar of 4 beats each.
const std::vector<Chord> kProgression{
    {36, {55, 59, 64}, {60, 64, 67, 71}},  // Cmaj7
    {45, {55, 60, 64}, {57, 60, 64, 67}},  // Am7
    {41, {57, 60, 64}, {53, 57, 60, 64}},  // Fmaj7
    {43, {55, 59, 62}, {55, 59, 62, 64}},  // G6
    {36, {55, 59, 64}, {60, 64, 67, 71}},  // Cmaj7
    {40, {55, 59, 62}, {52, 55, 59, 62}},  // Em7
    {41, {57, 60, 64}, {53, 57, 60, 65}},  // Fmaj7 (with the fourth on top)
    {43, {55, 60, 62}, {55, 60, 62, 67}},  // Gsus4, which leans back to C at the loop
};

constexpr double kBeat = 0.75;  // 80 beats a minute
constexpr double kBar = 4.0 * kBeat;

double PadVoice(double hz, double t) {
  // Two slightly detuned sines beat slowly against each other: a soft, moving pad.
  return std::sin(kTwoPi * hz * 0.9985 * t) + std::sin(kTwoPi * hz * 1.0015 * t);
}

double KeyVoice(double hz, double t) {
  // A bell-like electric piano: the overtones die faster than the fundamental.
  return std::sin(kTwoPi * hz * t) + 0.25 * std::exp(-t / 0.15) * std::sin(kTwoPi * 2.0 * hz * t) +
         0.08 * std::exp(-t / 0.08) * std::sin(kTwoPi * 3.0 * hz * t);
}

double BassVoice(double hz, double t) { return std::sin(kTwoPi * hz * t) + 0.15 * std::sin(kTwoPi * 2.0 * hz * t); }

Samples Music() {
  const double loopSeconds = kBar * static_cast<double>(kProgression.size());
  LoopBuffer loop(static_cast<std::size_t>(std::llround(loopSeconds * kSampleRate)));

  // The arpeggio walks up and down; the second half of the loop answers with the other order.
  const int upDown[8] = {0, 1, 2, 3, 2, 1, 2, 1};
  const int downUp[8] = {3, 2, 1, 0, 1, 2, 1, 3};

  for (std::size_t bar = 0; bar < kProgression.size(); ++bar) {
    const Chord& chord = kProgression[bar];
    const double barStart = kBar * static_cast<double>(bar);

    // Pad: swells in, holds the bar and overlaps the next chord as it fades.
    for (int tone : chord.tones) {
      const double hz = MidiToHz(tone);
      loop.Add(barStart, kBar + 1.2,
               [hz](double t) { return 0.05 * PadEnvelope(t, 0.6, kBar, 1.2) * PadVoice(hz, t); });
    }

    // Arpeggio in eighth notes, the first of each beat a little stronger.
    const int* pattern = bar < kProgression.size() / 2 ? upDown : downUp;
    for (int step = 0; step < 8; ++step) {
      const double hz = MidiToHz(chord.arpeggio[pattern[step]] + 12);
      const double gain = step % 2 == 0 ? 0.16 : 0.11;
      loop.Add(barStart + step * kBeat / 2.0, 1.4,
               [hz, gain](double t) { return gain * PluckEnvelope(t, 1.4, 0.006, 0.45) * KeyVoice(hz, t); });
    }

    // Bass on the first and third beats.
    for (int beat : {0, 2}) {
      const double hz = MidiToHz(chord.bass);
      loop.Add(barStart + beat * kBeat, 1.6,
               [hz](double t) { return 0.22 * PluckEnvelope(t, 1.6, 0.015, 0.7) * BassVoice(hz, t); });
    }
  }

  Samples music = std::move(loop.samples());
  Normalize(music, 0.45f);
  return music;
}

// ---------------------------------------------------------------------------------------------
// The effects

Samples Click() {
  const double seconds = 0.05;
  Samples click(static_cast<std::size_t>(seconds * kSampleRate));
  double phase = 0.0;
  for (std::size_t i = 0; i < click.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // A tick that drops from 2 kHz to 1.1 kHz in a few milliseconds, over a soft low knock.
    const double hz = 1100.0 + 900.0 * std::exp(-t / 0.004);
    phase += kTwoPi * hz / kSampleRate;
    const double attack = std::min(1.0, t / 0.0005);
    const double tick = std::sin(phase) * std::exp(-t / 0.007);
    const double knock = 0.35 * std::sin(kTwoPi * 600.0 * t) * std::exp(-t / 0.012);
    click[i] = static_cast<float>(attack * (tick + knock));
  }
  Normalize(click, 0.45f);
  FadeTail(click, 0.005);
  return click;
}

Samples Break() {
  const double seconds = 0.17;
  Samples crack(static_cast<std::size_t>(seconds * kSampleRate));
  Noise noise(0x5eed1234u);
  BandPass crunchBand(2600.0, 0.9);
  double popPhase = 0.0;
  double grain = 1.0;
  for (std::size_t i = 0; i < crack.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double attack = std::min(1.0, t / 0.001);

    // The pop: a tone falling from 1 kHz to 250 Hz.
    const double popHz = 250.0 + 750.0 * std::exp(-t / 0.03);
    popPhase += kTwoPi * popHz / kSampleRate;
    const double pop = 0.6 * std::sin(popPhase) * std::exp(-t / 0.035);

    // The crunch: band-passed noise, broken into grains that change level every 4 ms.
    if (i % (kSampleRate / 250) == 0) grain = 0.55 + 0.45 * noise.Next();
    const double crunch = 1.6 * grain * crunchBand.Process(noise.Next()) * std::exp(-t / 0.045);

    // The sparkle: two high notes that ring briefly.
    const double sparkle =
        0.18 * (std::sin(kTwoPi * 2637.0 * t) + std::sin(kTwoPi * 3520.0 * t)) * std::exp(-t / 0.025);

    crack[i] = static_cast<float>(attack * (pop + crunch + sparkle));
  }
  Normalize(crack, 0.55f);
  FadeTail(crack, 0.015);
  return crack;
}

// ---------------------------------------------------------------------------------------------
// Writing

void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const Samples& samples) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "Cannot write %s\n", path.string().c_str());
    return false;
  }
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  PutLittleEndian(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLittleEndian(out, 16, 4);  // format chunk size
  PutLittleEndian(out, 1, 2);   // PCM
  PutLittleEndian(out, 1, 2);   // mono
  PutLittleEndian(out, kSampleRate, 4);
  PutLittleEndian(out, kSampleRate * 2, 4);  // bytes per second
  PutLittleEndian(out, 2, 2);                // bytes per frame
  PutLittleEndian(out, 16, 2);               // bits per sample
  out.write("data", 4);
  PutLittleEndian(out, dataBytes, 4);
  for (float s : samples) {
    const auto value = static_cast<std::int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    PutLittleEndian(out, static_cast<std::uint16_t>(value), 2);
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "Writing %s failed\n", path.string().c_str());
    return false;
  }
  std::printf("%s: %.3f s, %zu bytes\n", path.string().c_str(), static_cast<double>(samples.size()) / kSampleRate,
              44 + static_cast<std::size_t>(dataBytes));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(PELLOQUAY_SOURCE_ASSETS) / "sounds";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "Cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
    return 1;
  }

  const bool written = WriteWav(folder / "music.wav", Music()) && WriteWav(folder / "click.wav", Click()) &&
                       WriteWav(folder / "break.wav", Break());
  return written ? 0 : 1;
}
