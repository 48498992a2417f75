// The music of each game: a song of a minute or more before it comes round again, written by
// one composer below from a recipe per game (key, tempo, chords, instruments). Every song has
// the same form, four bars a section:
//
//   intro   pad, bass and a quiet arpeggio on the A chords; no tune, no drums
//   A       the tune over the A chords, the drums come in
//   B       a second tune over the B chords, another lead sound, busier hats
//   A'      the A tune's first half again, a new second half, the arpeggio higher
//   bridge  the bridge chords, half-time drums, a long bell line over a fuller pad
//   B'  A'' the key moves up (the recipe's lift), both tunes varied again
//   ...     more sections from the list when a fast song needs them to pass a minute
//   outro   back in the home key, the B chords turned round to lead into the intro
//
// The last bar of every section has a fill (a drum roll, a held note), and each section starts
// with a cymbal. Tunes are made by seeded dice from the chord and the scale, so each section's
// tune is its own and the song is the same on every run. Every drum hit of a kind is the same
// sound (its noise has a fixed seed), so two bars that matched would match sample for sample:
// the tests look for that, and find none. Every note ends by the song's end and the first
// starts from silence, so the song loops with no seam.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/SoundBuilder.h"
#include "platform/audio/Synth.h"

namespace grel {
namespace {
using Wave = SoundBuilder::Wave;

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr double kShortestSong = 62.0;  // seconds: a little past the minute, fills included

enum class Bass { Halves, Eighths, Walking };

struct SongRecipe {
  const char* name;
  std::uint32_t seed;
  double beatsPerMinute;
  int root;                 // MIDI note of the home key's tonic, around middle C
  bool minor;
  int chords[3][4];         // scale degrees (0 = tonic) of each bar: A, B and the bridge
  Wave leads[2];            // the A tune's sound and the B tune's
  float leadGain;
  float padGain;
  float arpGain;
  Bass bass;
  float bassGain;
  float drumGain;           // 0: no kit, only a shaker
  int lift;                 // semitones the key moves up after the bridge
  float peak;
};

enum class Part { Intro, A, B, Bridge, Outro };

struct Section {
  Part part;
  int variant;  // 0 the first time the part is heard, then 1, 2 ...
  int key;      // semitones above the home key
};

// Dice for the tunes: the same seed always writes the same tune.
struct Dice {
  std::uint32_t state;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  int Below(int n) { return int(Next() % std::uint32_t(n)); }
};

// The scale note `step` steps above the tonic (negative below), as a MIDI note.
int ScaleNote(const SongRecipe& r, int step) {
  const int* scale = r.minor ? kMinor : kMajor;
  const int octave = (step >= 0 ? step : step - 6) / 7;
  return r.root + 12 * octave + scale[step - 7 * octave];
}

// The triad on a degree, as scale steps; in a minor key the fifth degree's chord is major, so
// the turn back home pulls.
std::vector<int> Triad(const SongRecipe& r, int degree, int key) {
  std::vector<int> notes = {ScaleNote(r, degree) + key, ScaleNote(r, degree + 2) + key, ScaleNote(r, degree + 4) + key};
  if (r.minor && degree % 7 == 4) notes[1] += 1;
  return notes;
}

// An eighth note in seconds, rounded to an even number of samples: every note and drum of the
// song then starts on a whole sample, so a bar sounds the same wherever it falls.
double EighthOf(const SongRecipe& r) {
  const double samples = 2.0 * std::round(30.0 / r.beatsPerMinute * AudioClip::kSampleRate / 2.0);
  return samples / AudioClip::kSampleRate;
}

std::vector<Section> FormOf(const SongRecipe& r) {
  const double bar = 8 * EighthOf(r);
  const std::vector<Section> body = {{Part::A, 0, 0},      {Part::B, 0, 0},      {Part::A, 1, 0},
                                     {Part::Bridge, 0, 0}, {Part::B, 1, r.lift}, {Part::A, 2, r.lift},
                                     {Part::B, 2, r.lift}, {Part::A, 3, r.lift}, {Part::Bridge, 1, r.lift}};
  std::vector<Section> form = {{Part::Intro, 0, 0}};
  std::size_t next = 0;
  // At least up to the second B, then on until the song passes its minute.
  while (next < 5 || (next < body.size() && double(form.size() + 1) * 4 * bar < kShortestSong)) form.push_back(body[next++]);
  form.push_back({Part::Outro, 0, 0});
  return form;
}

class Composer {
 public:
  Composer(const SongRecipe& recipe, SoundBuilder& builder)
      : r(recipe), b(builder), beat(2 * EighthOf(recipe)), bar(4 * beat), eighth(EighthOf(recipe)) {}

  void Write(const std::vector<Section>& form) {
    for (std::size_t i = 0; i < form.size(); ++i) WriteSection(form[i], double(i) * 4 * bar, i + 1 == form.size());
  }

 private:
  const SongRecipe& r;
  SoundBuilder& b;
  const double beat, bar, eighth;
  // The A tune's first two bars, written once, played again (varied) in A' and A''.
  std::vector<int> aMotif;

  const int* ChordsOf(Part part) const {
    return part == Part::B || part == Part::Outro ? r.chords[1] : part == Part::Bridge ? r.chords[2] : r.chords[0];
  }

  void WriteSection(const Section& s, double at, bool last) {
    const int* degrees = ChordsOf(s.part);
    Dice dice{r.seed * 7919u + std::uint32_t(s.part) * 131u + std::uint32_t(s.variant) * 17u + 1u};
    std::vector<int> tune = TuneFor(s, dice);
    for (int i = 0; i < 4; ++i) {
      const double barAt = at + i * bar;
      // The outro's last bar is the fifth's chord, which leads back into the intro's first.
      const int degree = s.part == Part::Outro && i == 3 ? 4 : degrees[i];
      const std::vector<int> chord = Triad(r, degree, s.key);
      const bool fill = i == 3;
      Pad(s, chord, barAt, last && i == 3);
      BassLine(s, chord, barAt, fill);
      Arpeggio(s, chord, barAt, fill);
      if (s.part != Part::Intro) Tune(s, tune, i, barAt);
      Drums(s, barAt, i, fill);
    }
  }

  // Eight eighths a bar as MIDI notes, 0 a rest, -1 holding the note before.
  std::vector<int> TuneFor(const Section& s, Dice& dice) {
    std::vector<int> tune(32, 0);
    if (s.part == Part::Intro) return tune;
    static constexpr int kRhythms[6][8] = {{1, 0, 1, 1, 1, -1, 1, 0}, {1, -1, 1, 0, 1, 1, 1, -1},
                                           {1, 1, 1, -1, 1, 0, 1, 1}, {1, -1, -1, 1, 1, -1, 1, 0},
                                           {0, 1, 1, 1, 1, -1, -1, 0}, {1, 0, 1, 0, 1, 1, -1, -1}};
    const int* degrees = ChordsOf(s.part);
    const int low = s.part == Part::Bridge ? 9 : 5, high = s.part == Part::Bridge ? 16 : 13;  // scale steps
    int step = s.part == Part::B ? 9 : 7;
    for (int barIndex = 0; barIndex < 4; ++barIndex) {
      const int degree = s.part == Part::Outro && barIndex == 3 ? 4 : degrees[barIndex];
      const int* rhythm = kRhythms[dice.Below(6)];
      for (int e = 0; e < 8; ++e) {
        int& note = tune[std::size_t(barIndex * 8 + e)];
        // The bridge sings long notes: one a beat at most.
        const int onset = s.part == Part::Bridge ? (e % 2 == 0 ? (dice.Below(3) ? 1 : -1) : -1) : rhythm[e];
        // The section's last bar ends on a long chord tone: the phrase breathes before the next.
        if (barIndex == 3 && e > 4) {
          note = -1;
          continue;
        }
        if (onset <= 0 && !(barIndex == 3 && e == 4)) {
          note = onset;
          continue;
        }
        if (e % 4 == 0 || (barIndex == 3 && e == 4)) {
          // Strong beats take the chord tone nearest the line.
          int best = step, bestDistance = 99;
          for (int c = low; c <= high; ++c)
            if (const int tone = ((c - degree) % 7 + 7) % 7; tone == 0 || tone == 2 || tone == 4)
              if (std::abs(c - step) < bestDistance) best = c, bestDistance = std::abs(c - step);
          step = best;
        } else {
          static constexpr int kMoves[8] = {-2, -1, -1, 1, 1, 2, -3, 3};
          step = std::clamp(step + kMoves[dice.Below(8)], low, high);
        }
        note = ScaleNote(r, step) + s.key;
      }
    }
    if (s.part == Part::A) {
      const std::vector<int> home(tune.begin(), tune.begin() + 16);
      if (s.variant == 0) aMotif = home;
      // A' and later: the first half of the A tune again (in the key of the moment), so the
      // song has a tune to come back to; the second half stays new.
      else if (!aMotif.empty())
        for (std::size_t i = 0; i < 16; ++i) tune[i] = aMotif[i] > 0 ? aMotif[i] + s.key : aMotif[i];
    }
    return tune;
  }

  void Pad(const Section& s, const std::vector<int>& chord, double at, bool songEnd) {
    const float gain = r.padGain * (s.part == Part::Bridge ? 1.6f : s.part == Part::Intro ? 1.2f : 1.0f);
    if (gain <= 0) return;
    // Overlapping into the next bar smooths the change, except at the song's end.
    const double length = songEnd ? bar : bar + 0.25;
    for (int v = 0; v < 3; ++v)
      b.AddTone({.start = at, .length = length, .freqFrom = Hz(chord[std::size_t(v)]), .wave = Wave::Triangle,
                 .gain = gain, .envelope = {.attack = 0.3, .release = 0.4}, .vibratoHz = 4.0 + 0.3 * v,
                 .vibratoCents = 6.0, .brightness = 0.5});
    if (s.part == Part::Bridge)  // an octave above, sung softly
      b.AddTone({.start = at, .length = length, .freqFrom = Hz(chord[0] + 12), .gain = gain * 0.8f,
                 .envelope = {.attack = 0.5, .release = 0.5}, .vibratoHz = 5.0, .vibratoCents = 8.0});
  }

  void BassLine(const Section& s, const std::vector<int>& chord, double at, bool fill) {
    const int root = chord[0] - 24;
    const Bass style = s.part == Part::Intro || s.part == Part::Bridge ? Bass::Halves : r.bass;
    auto note = [&](double start, double length, int midi, float gain) {
      const bool eighths = style == Bass::Eighths;
      b.AddTone({.start = start, .length = length, .freqFrom = Hz(midi), .wave = eighths ? Wave::Saw : Wave::Triangle,
                 .gain = gain, .envelope = {.attack = 0.005, .release = 0.05, .decay = eighths ? 0.1 : 0.5},
                 .brightness = eighths ? 0.3 : 0.4});
    };
    switch (style) {
      case Bass::Halves:
        note(at, 2 * beat * 0.95, root, r.bassGain);
        note(at + 2 * beat, 2 * beat * 0.95, fill ? chord[2] - 24 : root, r.bassGain);
        break;
      case Bass::Eighths:
        for (int n = 0; n < 8; ++n) {
          const int midi = fill && n >= 6 ? chord[n - 5] - 24 : root + (n % 2 ? 12 : 0);
          note(at + n * eighth, eighth * 0.92, midi, r.bassGain * 0.65f);
        }
        break;
      case Bass::Walking: {
        const int walk[4] = {root, chord[1] - 24, chord[2] - 24, fill ? root - 1 : chord[1] - 24};
        for (int n = 0; n < 4; ++n) note(at + n * beat, beat * 0.9, walk[n], r.bassGain);
        break;
      }
    }
  }

  void Arpeggio(const Section& s, const std::vector<int>& chord, double at, bool fill) {
    if (r.arpGain <= 0) return;
    static constexpr int kPatterns[4][8] = {
        {0, 1, 2, 3, 4, 2, 3, 1}, {0, 2, 1, 3, 2, 4, 3, 5}, {3, 2, 1, 0, 1, 2, 3, 4}, {0, 3, 1, 4, 2, 5, 4, 3}};
    // Each section picks its own figure and register; the bridge and the fills thin it out.
    const int pattern = (int(s.part) + s.variant) % 4;
    const int octave = s.part == Part::A && s.variant > 0 ? 24 : 12;
    const float gain = r.arpGain * (s.part == Part::Intro ? 1.3f : 1.0f);
    for (int e = 0; e < 8; ++e) {
      if ((s.part == Part::Bridge || fill) && e % 2 == 1) continue;
      const int index = kPatterns[pattern][e];
      const int midi = chord[std::size_t(index % 3)] + 12 * (index / 3) + octave;
      b.AddTone({.start = at + e * eighth, .length = eighth * 0.95, .freqFrom = Hz(midi), .wave = Wave::Triangle,
                 .gain = e % 4 == 0 ? gain * 1.25f : gain, .envelope = {.attack = 0.004, .release = 0.04, .decay = 0.15},
                 .brightness = 0.6});
    }
  }

  void Tune(const Section& s, const std::vector<int>& tune, int barIndex, double at) {
    const Wave wave = s.part == Part::B || s.part == Part::Outro ? r.leads[1] : s.part == Part::Bridge ? Wave::Sine : r.leads[0];
    for (int e = 0; e < 8; ++e) {
      const int midi = tune[std::size_t(barIndex * 8 + e)];
      if (midi <= 0) continue;
      int held = 1;
      for (int next = barIndex * 8 + e + 1; next < 32 && tune[std::size_t(next)] == -1; ++next) ++held;
      const double length = std::min(held, 8 - e) * eighth * 0.95;
      const float gain = r.leadGain * (e % 4 == 0 ? 1.15f : 1.0f);
      const bool bell = s.part == Part::Bridge;
      b.AddTone({.start = at + e * eighth, .length = length, .freqFrom = Hz(midi), .wave = wave,
                 .gain = bell ? gain * 1.4f : gain,
                 .envelope = {.attack = bell ? 0.01 : 0.006, .release = 0.05, .decay = bell ? 0.6 : 0.35},
                 .vibratoHz = held > 2 ? 5.0 : 0.0, .vibratoCents = held > 2 ? 10.0 : 0.0,
                 .brightness = wave == Wave::Square ? 0.4 : 0.55});
      // A' and later double the tune an octave up, quieter: the same tune, a brighter colour.
      if (s.part == Part::A && s.variant >= 2)
        b.AddTone({.start = at + e * eighth, .length = length, .freqFrom = Hz(midi + 12), .gain = gain * 0.45f,
                   .envelope = {.attack = 0.006, .release = 0.05, .decay = 0.3}});
    }
  }

  // One drum hit: its noise always from the same seed, so every hit of a kind is one sound.
  void Hit(double at, const SoundBuilder::Noise& noise, std::uint32_t seed, float gain) {
    SoundBuilder hit(noise.length, seed);
    hit.AddNoise(noise);
    b.Mix(hit, at, gain);
  }

  void Kick(double at, float gain) {
    b.AddTone({.start = at, .length = 0.18, .freqFrom = 120.0, .freqTo = 45.0, .gain = gain,
               .envelope = {.attack = 0.002, .release = 0.03, .decay = 0.06}});
  }
  void Snare(double at, float gain) {
    Hit(at, {.length = 0.14, .envelope = {.attack = 0.002, .release = 0.03, .decay = 0.045}, .bandFrom = 1900.0,
             .resonance = 0.8, .lowpass = 6000.0}, 7001, gain);
    b.AddTone({.start = at, .length = 0.08, .freqFrom = 220.0, .freqTo = 180.0, .gain = gain * 0.3f,
               .envelope = {.attack = 0.002, .release = 0.02, .decay = 0.03}});
  }
  void Hat(double at, float gain) {
    Hit(at, {.length = 0.045, .envelope = {.attack = 0.002, .release = 0.012, .decay = 0.014}, .bandFrom = 7000.0,
             .resonance = 1.5}, 7003, gain);
  }
  void Cymbal(double at, float gain) {
    Hit(at, {.length = 1.2, .envelope = {.attack = 0.003, .release = 0.3, .decay = 0.3}, .bandFrom = 5200.0,
             .bandTo = 4200.0, .resonance = 0.7, .lowpass = 9000.0}, 7005, gain);
  }
  void Tom(double at, double hz, float gain) {
    b.AddTone({.start = at, .length = 0.22, .freqFrom = hz, .freqTo = hz * 0.7, .gain = gain,
               .envelope = {.attack = 0.002, .release = 0.04, .decay = 0.09}});
  }

  void Drums(const Section& s, double at, int barIndex, bool fill) {
    const float kit = r.drumGain;
    if (s.part == Part::Intro) {
      // A shaker only, thickening into the first section.
      for (int e = 1; e < 8; e += 2) Hat(at + e * eighth, 0.08f + 0.02f * barIndex);
      return;
    }
    // A soft wash that marks the new section without standing above the tune.
    if (barIndex == 0) Cymbal(at, kit > 0 ? 0.12f * kit + 0.03f : 0.06f);
    const bool halfTime = s.part == Part::Bridge;
    const bool busyHats = s.part == Part::B || (s.part == Part::A && s.variant % 2 == 1);
    for (int e = 0; e < 8; ++e) {
      const double t = at + e * eighth;
      if (e % 2 == 1 || busyHats) Hat(t, (e % 2 ? 0.09f : 0.06f) * (kit > 0 ? 1.0f : 1.4f));
      if (busyHats) Hat(t + eighth / 2, 0.045f);
    }
    if (kit <= 0) {
      // No kit: the fill is a soft tom run at the end of the section.
      if (fill)
        for (int n = 0; n < 4; ++n) Tom(at + 2 * beat + n * eighth, 220.0 - 30.0 * n, 0.22f);
      return;
    }
    for (int k = 0; k < 4; ++k) {
      const double t = at + k * beat;
      if (fill && k >= 2) continue;
      if (halfTime ? k == 0 : k % 2 == 0) Kick(t, 0.55f * kit);
      if (halfTime ? k == 2 : k % 2 == 1) Snare(t, 0.3f * kit);
    }
    if (!halfTime && (s.variant + barIndex) % 2 == 1 && !fill) Kick(at + 2.5 * beat, 0.4f * kit);
    if (fill) {
      // The roll: snares in sixteenths, growing, and a tom falling away under them.
      for (int n = 0; n < 7; ++n) Snare(at + 2 * beat + n * eighth / 2, (0.12f + 0.035f * n) * kit);
      for (int n = 0; n < 3; ++n) Tom(at + 2 * beat + n * beat * 0.66, 180.0 - 35.0 * n, 0.3f * kit);
    }
  }
};

std::atomic<int> gSongsMadeWhole{0};

AudioClip MakeSong(const SongRecipe& r) {
  const std::vector<Section> form = FormOf(r);
  const double bar = 8 * EighthOf(r);
  SoundBuilder b(double(form.size()) * 4 * bar, r.seed);
  if (b.Rendering()) ++gSongsMadeWhole;
  b.Describe({double(form.size()), double(r.lift), double(r.minor), double(r.bass), double(r.root)});
  Composer(r, b).Write(form);
  return b.Finish(r.name, r.peak, 0.003, true);
}

}  // namespace

AudioClip Synth::MenuMusic() {
  // The home screen: C major at 96 beats a minute, warm and unhurried, a walking bass, no kit.
  return MakeSong({.name = "menuMusic", .seed = 97, .beatsPerMinute = 96, .root = 60, .minor = false,
                   .chords = {{0, 5, 3, 4}, {3, 4, 2, 5}, {5, 3, 1, 4}}, .leads = {Wave::Triangle, Wave::Sine},
                   .leadGain = 0.2f, .padGain = 0.06f, .arpGain = 0.1f, .bass = Bass::Walking, .bassGain = 0.3f,
                   .drumGain = 0.0f, .lift = 2, .peak = 0.75f});
}

AudioClip Synth::LevelMusic() {
  // The level mode: D minor at 108, Dm - Bb - C - A; a plucked square tune over a soft pad.
  return MakeSong({.name = "levelMusic", .seed = 211, .beatsPerMinute = 108, .root = 62, .minor = true,
                   .chords = {{0, 5, 6, 4}, {3, 0, 5, 4}, {5, 6, 2, 4}}, .leads = {Wave::Square, Wave::Triangle},
                   .leadGain = 0.12f, .padGain = 0.05f, .arpGain = 0.07f, .bass = Bass::Halves, .bassGain = 0.34f,
                   .drumGain = 0.7f, .lift = 2, .peak = 0.75f});
}

AudioClip Synth::FloorMusic() {
  // The climb: E minor at 88, Em - C - G - D; a bell-like tune rising over a warm pad.
  return MakeSong({.name = "floorMusic", .seed = 223, .beatsPerMinute = 88, .root = 64, .minor = true,
                   .chords = {{0, 5, 2, 6}, {5, 2, 6, 4}, {3, 0, 5, 4}}, .leads = {Wave::Sine, Wave::Triangle},
                   .leadGain = 0.2f, .padGain = 0.07f, .arpGain = 0.08f, .bass = Bass::Halves, .bassGain = 0.34f,
                   .drumGain = 0.0f, .lift = 3, .peak = 0.75f});
}

AudioClip Synth::RaceMusic() {
  // The race: G major at 132, G - D - Em - C; a driving bass in eighths, the full kit, a bright lead.
  return MakeSong({.name = "raceMusic", .seed = 227, .beatsPerMinute = 132, .root = 67, .minor = false,
                   .chords = {{0, 4, 5, 3}, {3, 4, 0, 5}, {5, 3, 1, 4}}, .leads = {Wave::Square, Wave::Saw},
                   .leadGain = 0.1f, .padGain = 0.0f, .arpGain = 0.06f, .bass = Bass::Eighths, .bassGain = 0.34f,
                   .drumGain = 1.0f, .lift = 2, .peak = 0.75f});
}

AudioClip Synth::RunMusic() {
  // The endless run: A minor at 112, Am - F - G - E; a driving bass, a plucked line, a muffled kit.
  return MakeSong({.name = "runMusic", .seed = 109, .beatsPerMinute = 112, .root = 57, .minor = true,
                   .chords = {{0, 5, 6, 4}, {5, 6, 0, 4}, {3, 0, 5, 4}}, .leads = {Wave::Square, Wave::Triangle},
                   .leadGain = 0.11f, .padGain = 0.03f, .arpGain = 0.05f, .bass = Bass::Eighths, .bassGain = 0.34f,
                   .drumGain = 0.8f, .lift = 2, .peak = 0.75f});
}

namespace {
// Each song's loudest sample before its finish scales it to its peak (SoundBuilder::LoudestOf):
// a stream needs it from its first block. A changed recipe changes it; the song tests say so,
// with the new figure.
struct Streamed {
  std::string_view name;
  AudioClip (*make)();
  float loudest;
};
constexpr Streamed kStreamed[] = {
    {"menuMusic", &Synth::MenuMusic, 0x1.19b83cp+0f},   {"levelMusic", &Synth::LevelMusic, 0x1.fcde3p-1f},
    {"floorMusic", &Synth::FloorMusic, 0x1.09e68ap+0f}, {"raceMusic", &Synth::RaceMusic, 0x1.013132p+0f},
    {"runMusic", &Synth::RunMusic, 0x1.a9d884p-1f},
};
}  // namespace

std::unique_ptr<SoundBuilder::Stream> Synth::Stream(std::string_view name) {
  for (const Streamed& s : kStreamed)
    if (s.name == name) return SoundBuilder::StreamOf(s.make, s.loudest);
  return nullptr;
}

bool Synth::Streams(std::string_view name) {
  return std::any_of(std::begin(kStreamed), std::end(kStreamed), [name](const Streamed& s) { return s.name == name; });
}

int Synth::SongsMadeWhole() { return gSongsMadeWhole; }

}  // namespace grel
