// Synthesises the game's sounds and writes them as 16-bit mono WAV files:
//   music.wav  two and a half calm minutes in six sections that loop without a seam (22.05 kHz)
//   click.wav  a short soft tick for the interface (44.1 kHz)
//   break.wav  a bright pop with a crunch for a breaking block (44.1 kHz)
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

// The effects are short and bright, so they keep the full rate. The music is long and soft: its
// highest partials stay far below 11 kHz, so half the rate loses nothing and halves the file;
// the mixer converts it to the device's rate once, when it loads it.
constexpr int kSampleRate = 44100;
constexpr int kMusicRate = 22050;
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
//
// Two and a half minutes in six sections of eight bars, so a long idle session hears the tune
// develop instead of a short loop coming round again:
//   opening   the chords with an eighth-note arpeggio, pad and a pulsing bass
//   theme     the same chords with a flute tune over them; the arpeggio steps down out of its way
//   turn      the relative minor and a borrowed B flat; a marimba in quarters, a bell tune, held bass
//   still     the quietest part: a warm pad, a few bell notes, the marimba coming back halfway
//   return    the theme varied over new chords, with a second line on the keys: the fullest part
//   homeward  a cadence that thins out and hangs on G sus4, which leans into the opening again

/// Notes are added onto a circular buffer, so tails that run past the end sound over the start
/// and the file loops without a seam.
class LoopBuffer {
 public:
  LoopBuffer(double seconds, int rate)
      : samples_(static_cast<std::size_t>(std::llround(seconds * rate)), 0.0f), rate_(rate) {}

  /// Adds `voice(t)` for t in [0, seconds) starting at `start` seconds into the loop.
  template <typename Voice>
  void Add(double start, double seconds, Voice voice) {
    const auto first = static_cast<std::size_t>(std::llround(start * rate_));
    const auto count = static_cast<std::size_t>(seconds * rate_);
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate_;
      samples_[(first + i) % samples_.size()] += static_cast<float>(voice(t));
    }
  }
  Samples& samples() { return samples_; }

 private:
  Samples samples_;
  int rate_;
};

struct Chord {
  int bass;                   ///< MIDI note of the root, low
  std::vector<int> pad;       ///< MIDI notes of the pad, around middle C
  std::vector<int> arpeggio;  ///< MIDI notes the arpeggio walks, low to high
};

// Voiced so that neighbouring chords keep their common tones and step between the others, and no
// two pad tones sit a semitone apart.
const Chord kCmaj7{36, {55, 59, 64}, {60, 64, 67, 71}};
const Chord kCmaj7OverE{40, {55, 59, 64}, {52, 55, 60, 64}};
const Chord kAm7{45, {55, 60, 64}, {57, 60, 64, 67}};
const Chord kAm9{45, {55, 59, 64}, {57, 60, 64, 71}};
const Chord kFmaj7{41, {57, 60, 64}, {53, 57, 60, 64}};
const Chord kFmaj7RootOnTop{41, {57, 60, 64}, {53, 57, 60, 65}};
const Chord kFmaj9{41, {57, 60, 64, 67}, {53, 57, 60, 67}};
const Chord kG6{43, {55, 59, 62}, {55, 59, 62, 64}};
const Chord kG{43, {55, 59, 62}, {55, 59, 62, 67}};
const Chord kGsus4{43, {55, 60, 62}, {55, 60, 62, 67}};  // leans back to C
const Chord kEm7{40, {55, 59, 62}, {52, 55, 59, 62}};
const Chord kDm7{38, {57, 60, 65}, {50, 53, 57, 60}};
const Chord kDm9{38, {53, 57, 60, 64}, {50, 57, 60, 64}};
const Chord kBbmaj7{34, {53, 57, 62}, {58, 62, 65, 69}};  // borrowed from C minor: the one dark colour

/// One note of a tune; beats count from the downbeat of its bar.
struct Note {
  double beat;
  double beats;
  int pitch;
};
using Bar = std::vector<Note>;
using Tune = std::vector<Bar>;  ///< one bar of notes for each bar of its section, or none at all

enum class Arpeggio { kNone, kUpDown, kDownUp, kRolling, kWave, kMarimba };
enum class Bass { kPulse, kHeld, kWalking };
enum class Pad { kClear, kWarm };
enum class TuneVoice { kFlute, kBell };

struct Section {
  std::vector<const Chord*> bars;
  Arpeggio firstHalf;   ///< the arpeggio of bars 1-4
  Arpeggio secondHalf;  ///< and of bars 5-8
  Bass bass;
  Pad pad;
  Tune tune;
  TuneVoice tuneVoice = TuneVoice::kFlute;
  Tune counter = {};   ///< a second line on the keys, under the tune
  double level = 1.0;  ///< loudness, eased towards the next section's over the last bar
};

constexpr double kBeat = 0.75;  // 80 beats a minute
constexpr double kBar = 4.0 * kBeat;
constexpr int kBarsPerSection = 8;
constexpr double kSectionSeconds = kBar * kBarsPerSection;

// The tunes keep to the chord tones on the strong beats and step between them; where the chord
// holds a note a semitone off, the tune leaves it alone.

const Tune kThemeTune{
    {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 2, 71}},  // Cmaj7: E D B
    {{0, 3, 72}, {3, 1, 76}},                    // Am7
    {{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 2, 76}},  // Fmaj7
    {{0, 3, 74}, {3, 1, 71}},                    // G6
    {{0, 1.5, 76}, {1.5, 0.5, 79}, {2, 2, 83}},  // Cmaj7, reaching up this time
    {{0, 2, 79}, {2, 2, 74}},                    // Em7
    {{0, 1.5, 72}, {1.5, 0.5, 74}, {2, 2, 76}},  // Fmaj7
    {{0, 2, 74}, {2, 2, 71}},                    // G, which turns to A minor
};

const Tune kTurnTune{
    {{0, 1, 76}, {1, 1, 79}, {2, 2, 83}},  // Am9
    {{0, 2, 81}, {2, 2, 76}},              // Fmaj7
    {{0, 1, 81}, {1, 1, 79}, {2, 2, 76}},  // Dm9
    {{0, 3, 71}, {3, 1, 74}},              // Em7
    {{0, 1, 76}, {1, 1, 79}, {2, 2, 84}},  // Am7
    {{0, 2, 81}, {2, 2, 79}},              // Fmaj9
    {{0, 2, 77}, {2, 2, 74}},              // B flat maj7
    {{0, 4, 72}},                          // Gsus4
};

const Tune kStillTune{
    {{1, 3, 76}}, {{1, 3, 74}}, {{1, 3, 72}}, {{0, 2, 71}, {2, 2, 67}},  // falling by steps
    {{1, 3, 76}}, {{1, 3, 79}}, {{1, 3, 81}}, {{0, 4, 74}},              // and rising again
};

const Tune kReturnTune{
    {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 71}},  // Cmaj7: the theme, filled in
    {{0, 2, 72}, {2, 1, 76}, {3, 1, 79}},                    // Am7
    {{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 2, 76}},              // Fmaj7
    {{0, 2, 74}, {2, 1, 76}, {3, 1, 79}},                    // G6
    {{0, 1.5, 83}, {1.5, 0.5, 81}, {2, 2, 79}},              // Em7
    {{0, 2, 76}, {2, 2, 72}},                                // Am7
    {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 2, 74}},              // Dm7
    {{0, 4, 72}},                                            // Gsus4
};

const Tune kReturnCounter{
    {{0, 2, 64}, {2, 2, 67}}, {{0, 2, 64}, {2, 2, 60}}, {{0, 2, 69}, {2, 2, 64}}, {{0, 4, 67}},
    {{0, 2, 67}, {2, 2, 64}}, {{0, 2, 67}, {2, 2, 69}}, {{0, 2, 69}, {2, 2, 65}}, {{0, 4, 67}},
};

const Tune kHomewardTune{
    {{0, 2, 81}, {2, 2, 79}}, {{0, 4, 76}}, {{0, 2, 79}, {2, 2, 74}}, {{0, 4, 72}},  // settling
    {{0, 2, 76}, {2, 2, 72}}, {{0, 4, 74}}, {{0, 2, 72}, {2, 2, 69}}, {{0, 4, 67}},  // down to G
};

const std::vector<Section> kSections{
    // opening
    {.bars = {&kCmaj7, &kAm7, &kFmaj7, &kG6, &kCmaj7, &kEm7, &kFmaj7RootOnTop, &kGsus4},
     .firstHalf = Arpeggio::kUpDown,
     .secondHalf = Arpeggio::kDownUp,
     .bass = Bass::kPulse,
     .pad = Pad::kClear,
     .tune = {},
     .level = 0.80},
    // theme
    {.bars = {&kCmaj7, &kAm7, &kFmaj7, &kG6, &kCmaj7, &kEm7, &kFmaj7, &kG},
     .firstHalf = Arpeggio::kRolling,
     .secondHalf = Arpeggio::kRolling,
     .bass = Bass::kPulse,
     .pad = Pad::kClear,
     .tune = kThemeTune,
     .level = 0.88},
    // turn
    {.bars = {&kAm9, &kFmaj7, &kDm9, &kEm7, &kAm7, &kFmaj9, &kBbmaj7, &kGsus4},
     .firstHalf = Arpeggio::kMarimba,
     .secondHalf = Arpeggio::kMarimba,
     .bass = Bass::kHeld,
     .pad = Pad::kWarm,
     .tune = kTurnTune,
     .tuneVoice = TuneVoice::kBell,
     .level = 0.84},
    // still
    {.bars = {&kFmaj7, &kEm7, &kDm7, &kCmaj7OverE, &kFmaj9, &kEm7, &kDm9, &kGsus4},
     .firstHalf = Arpeggio::kNone,
     .secondHalf = Arpeggio::kMarimba,
     .bass = Bass::kHeld,
     .pad = Pad::kWarm,
     .tune = kStillTune,
     .tuneVoice = TuneVoice::kBell,
     .level = 0.64},
    // return
    {.bars = {&kCmaj7, &kAm7, &kFmaj7, &kG6, &kEm7, &kAm7, &kDm7, &kGsus4},
     .firstHalf = Arpeggio::kWave,
     .secondHalf = Arpeggio::kWave,
     .bass = Bass::kWalking,
     .pad = Pad::kClear,
     .tune = kReturnTune,
     .counter = kReturnCounter,
     .level = 1.00},
    // homeward
    {.bars = {&kFmaj7, &kG6, &kEm7, &kAm7, &kDm9, &kBbmaj7, &kFmaj7RootOnTop, &kGsus4},
     .firstHalf = Arpeggio::kRolling,
     .secondHalf = Arpeggio::kUpDown,
     .bass = Bass::kPulse,
     .pad = Pad::kClear,
     .tune = kHomewardTune,
     .level = 0.86},
};

/// The loudness at `seconds` into the loop: each section's own, eased over its last bar into the
/// next one's (the last section's into the first, across the loop point).
double LevelAt(double seconds) {
  const auto index = static_cast<std::size_t>(seconds / kSectionSeconds) % kSections.size();
  const double here = kSections[index].level;
  const double next = kSections[(index + 1) % kSections.size()].level;
  const double intoSection = std::fmod(seconds, kSectionSeconds);
  const double easeStart = kSectionSeconds - kBar;
  if (intoSection < easeStart) return here;
  const double x = (intoSection - easeStart) / kBar;
  return here + (next - here) * (0.5 - 0.5 * std::cos(std::numbers::pi * x));
}

// The voices: sums of a few sines whose upper partials are soft and die early, so nothing is
// sharp to the ear over hours.

double PadVoice(double hz, double t) {
  // Two slightly detuned sines beat slowly against each other: a soft, moving pad.
  return std::sin(kTwoPi * hz * 0.9985 * t) + std::sin(kTwoPi * hz * 1.0015 * t);
}

double WarmPadVoice(double hz, double t) {
  // The pad with its octave shimmering in and out slowly.
  return PadVoice(hz, t) + 0.2 * (0.5 - 0.5 * std::cos(kTwoPi * 0.35 * t)) * std::sin(kTwoPi * 2.0 * hz * t);
}

double KeyVoice(double hz, double t) {
  // A bell-like electric piano: the overtones die faster than the fundamental.
  return std::sin(kTwoPi * hz * t) + 0.25 * std::exp(-t / 0.15) * std::sin(kTwoPi * 2.0 * hz * t) +
         0.08 * std::exp(-t / 0.08) * std::sin(kTwoPi * 3.0 * hz * t);
}

double MarimbaVoice(double hz, double t) {
  // A wooden bar: the fundamental with a quick knock two octaves up.
  return std::sin(kTwoPi * hz * t) + 0.2 * std::exp(-t / 0.03) * std::sin(kTwoPi * 4.0 * hz * t);
}

double BellVoice(double hz, double t) {
  // Harmonic partials with a faint stretched one that gives the bell its shimmer.
  return std::sin(kTwoPi * hz * t) + 0.3 * std::exp(-t / 0.5) * std::sin(kTwoPi * 2.0 * hz * t) +
         0.06 * std::exp(-t / 0.2) * std::sin(kTwoPi * 4.16 * hz * t);
}

double FluteVoice(double hz, double t) {
  // A gentle vibrato grows in over the first half second; the phase is the frequency's integral.
  constexpr double kVibratoHz = 5.0;
  const double depth = 0.004 * std::min(1.0, t / 0.5);
  const double phase = kTwoPi * hz * (t + depth * (1.0 - std::cos(kTwoPi * kVibratoHz * t)) / (kTwoPi * kVibratoHz));
  return std::sin(phase) + 0.15 * std::sin(2.0 * phase) + 0.04 * std::sin(3.0 * phase);
}

double BassVoice(double hz, double t) { return std::sin(kTwoPi * hz * t) + 0.15 * std::sin(kTwoPi * 2.0 * hz * t); }

/// Everything a section's parts need to place their notes.
struct Placing {
  LoopBuffer& loop;
  const Section& section;
  double start;  ///< the section's first beat, in seconds into the loop
  Noise& touch;  ///< small differences in loudness between notes, as a player's hands make
};

double BarStart(const Placing& at, std::size_t bar) { return at.start + kBar * static_cast<double>(bar); }

void AddPads(const Placing& at) {
  const bool warm = at.section.pad == Pad::kWarm;
  // The warm pad swells in and fades out more slowly; either overlaps the next chord as it fades.
  const double attack = warm ? 1.0 : 0.6;
  const double release = warm ? 1.8 : 1.2;
  for (std::size_t bar = 0; bar < at.section.bars.size(); ++bar) {
    const double start = BarStart(at, bar);
    const double gain = 0.05 * LevelAt(start);
    for (int tone : at.section.bars[bar]->pad) {
      const double hz = MidiToHz(tone);
      at.loop.Add(start, kBar + release, [=](double t) {
        const double envelope = gain * PadEnvelope(t, attack, kBar, release);
        return envelope * (warm ? WarmPadVoice(hz, t) : PadVoice(hz, t));
      });
    }
  }
}

/// The steps of each pattern, as indices into the chord's arpeggio notes; 4 is the lowest note an
/// octave up.
const std::vector<int>& PatternOf(Arpeggio arpeggio) {
  static const std::vector<int> none, upDown{0, 1, 2, 3, 2, 1, 2, 1}, downUp{3, 2, 1, 0, 1, 2, 1, 3},
      rolling{0, 2, 1, 3, 2, 4, 3, 1}, wave{0, 1, 2, 3, 4, 3, 2, 1}, marimba{0, 2, 1, 3};
  switch (arpeggio) {
    case Arpeggio::kNone:
      return none;
    case Arpeggio::kUpDown:
      return upDown;
    case Arpeggio::kDownUp:
      return downUp;
    case Arpeggio::kRolling:
      return rolling;
    case Arpeggio::kWave:
      return wave;
    case Arpeggio::kMarimba:
      return marimba;
  }
  return none;
}

void AddArpeggio(const Placing& at) {
  // Under a tune the keys step down an octave and back in level, out of the tune's way.
  const bool underTune = !at.section.tune.empty();
  for (std::size_t bar = 0; bar < at.section.bars.size(); ++bar) {
    const Chord& chord = *at.section.bars[bar];
    const Arpeggio arpeggio = bar < at.section.bars.size() / 2 ? at.section.firstHalf : at.section.secondHalf;
    const std::vector<int>& pattern = PatternOf(arpeggio);
    const bool marimba = arpeggio == Arpeggio::kMarimba;
    const double stepBeats = 4.0 / static_cast<double>(std::max<std::size_t>(1, pattern.size()));
    for (std::size_t step = 0; step < pattern.size(); ++step) {
      const int index = pattern[step];
      const int note = chord.arpeggio[static_cast<std::size_t>(index % 4)] + (index / 4) * 12;
      const double hz = MidiToHz(note + (marimba || underTune ? 0 : 12));
      const double start = BarStart(at, bar) + kBeat * stepBeats * static_cast<double>(step);
      // The first note of each beat a little stronger.
      const double accent = step % 2 == 0 || marimba ? 1.0 : 0.7;
      const double gain =
          (marimba ? 0.15 : 0.16) * accent * (underTune ? 0.75 : 1.0) * LevelAt(start) * (1.0 + 0.06 * at.touch.Next());
      if (marimba) {
        at.loop.Add(start, 1.0,
                    [=](double t) { return gain * PluckEnvelope(t, 1.0, 0.003, 0.3) * MarimbaVoice(hz, t); });
      } else {
        at.loop.Add(start, 1.4, [=](double t) { return gain * PluckEnvelope(t, 1.4, 0.006, 0.45) * KeyVoice(hz, t); });
      }
    }
  }
}

void AddBass(const Placing& at) {
  for (std::size_t bar = 0; bar < at.section.bars.size(); ++bar) {
    const double hz = MidiToHz(at.section.bars[bar]->bass);
    const double barStart = BarStart(at, bar);
    const double level = LevelAt(barStart) * (1.0 + 0.04 * at.touch.Next());
    switch (at.section.bass) {
      case Bass::kHeld: {
        // One long note a bar, swelling in so it does not thump.
        const double gain = 0.12 * level;
        at.loop.Add(barStart, kBar + 0.5,
                    [=](double t) { return gain * PadEnvelope(t, 0.08, kBar - 0.1, 0.6) * BassVoice(hz, t); });
        break;
      }
      case Bass::kPulse:
      case Bass::kWalking:
        for (int beat : {0, 2}) {
          const double gain = 0.22 * level;
          at.loop.Add(barStart + beat * kBeat, 1.6,
                      [=](double t) { return gain * PluckEnvelope(t, 1.6, 0.015, 0.7) * BassVoice(hz, t); });
        }
        if (at.section.bass == Bass::kWalking) {
          // A soft fifth on the last offbeat steps towards the next bar.
          const double fifth = hz * 1.5;
          const double gain = 0.12 * level;
          at.loop.Add(barStart + 3.5 * kBeat, 0.9,
                      [=](double t) { return gain * PluckEnvelope(t, 0.9, 0.015, 0.4) * BassVoice(fifth, t); });
        }
        break;
    }
  }
}

/// A tune note, with a faint echo a dotted eighth later (two for the bell) for a sense of space.
void AddTuneNote(const Placing& at, double start, const Note& note, TuneVoice voice) {
  const double hz = MidiToHz(note.pitch);
  const double hold = note.beats * kBeat;
  const double gain = (voice == TuneVoice::kFlute ? 0.12 : 0.11) * LevelAt(start);
  const std::vector<double> echoes =
      voice == TuneVoice::kFlute ? std::vector<double>{1.0, 0.18} : std::vector<double>{1.0, 0.3, 0.1};
  for (std::size_t echo = 0; echo < echoes.size(); ++echo) {
    const double when = start + 0.75 * kBeat * static_cast<double>(echo);
    const double g = gain * echoes[echo];
    if (voice == TuneVoice::kFlute) {
      at.loop.Add(when, hold + 0.35,
                  [=](double t) { return g * PadEnvelope(t, 0.08, hold, 0.35) * FluteVoice(hz, t); });
    } else {
      at.loop.Add(when, 2.4, [=](double t) { return g * PluckEnvelope(t, 2.4, 0.004, 0.8) * BellVoice(hz, t); });
    }
  }
}

/// The counter line: plucked keys that ring a little past each note.
void AddCounterNote(const Placing& at, double start, const Note& note) {
  const double hz = MidiToHz(note.pitch);
  const double length = note.beats * kBeat + 0.6;
  const double gain = 0.07 * LevelAt(start);
  at.loop.Add(start, length, [=](double t) { return gain * PluckEnvelope(t, length, 0.01, 0.9) * KeyVoice(hz, t); });
}

void AddTunes(const Placing& at) {
  for (std::size_t bar = 0; bar < at.section.tune.size(); ++bar) {
    for (const Note& note : at.section.tune[bar]) {
      AddTuneNote(at, BarStart(at, bar) + note.beat * kBeat, note, at.section.tuneVoice);
    }
  }
  for (std::size_t bar = 0; bar < at.section.counter.size(); ++bar) {
    for (const Note& note : at.section.counter[bar]) AddCounterNote(at, BarStart(at, bar) + note.beat * kBeat, note);
  }
}

Samples Music() {
  LoopBuffer loop(kSectionSeconds * static_cast<double>(kSections.size()), kMusicRate);
  Noise touch(0x70a7c4u);
  for (std::size_t index = 0; index < kSections.size(); ++index) {
    const Placing at{loop, kSections[index], kSectionSeconds * static_cast<double>(index), touch};
    AddPads(at);
    AddArpeggio(at);
    AddBass(at);
    AddTunes(at);
  }

  Samples music = std::move(loop.samples());
  Normalize(music, 0.56f);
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

bool WriteWav(const std::filesystem::path& path, const Samples& samples, int rate) {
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
  PutLittleEndian(out, static_cast<std::uint32_t>(rate), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(rate) * 2, 4);  // bytes per second
  PutLittleEndian(out, 2, 2);                                     // bytes per frame
  PutLittleEndian(out, 16, 2);                                    // bits per sample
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
  std::printf("%s: %.3f s, %zu bytes\n", path.string().c_str(), static_cast<double>(samples.size()) / rate,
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

  const bool written = WriteWav(folder / "music.wav", Music(), kMusicRate) &&
                       WriteWav(folder / "click.wav", Click(), kSampleRate) &&
                       WriteWav(folder / "break.wav", Break(), kSampleRate);
  return written ? 0 : 1;
}
