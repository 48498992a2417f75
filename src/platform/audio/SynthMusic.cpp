// The music loops of the dungeon's level and floor modes and of the race (the home screen plays
// "menuMusic", the endless run its own). Each is four bars of one recipe with its own key,
// tempo and character; every note ends by the loop's end and the first starts from silence,
// so each joins with no seam.
#include <cmath>

#include "platform/audio/SoundBuilder.h"
#include "platform/audio/Synth.h"

namespace grel {
namespace {
using Wave = SoundBuilder::Wave;

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct LoopRecipe {
  const char* name;
  std::uint32_t seed;
  double beatsPerMinute;
  int chords[4][3];    // MIDI notes of each bar's triad
  int arpeggio[8];     // chord-tone indices per eighth (3 and up: an octave higher)
  Wave lead;
  float leadGain;
  float padGain;       // 0: no pad
  bool eighthBass;     // a driving bass in eighths instead of half notes
  bool drums;          // kick on the beat, snare on two and four
  float peak;
};

AudioClip MakeLoop(const LoopRecipe& r) {
  const double beat = 60.0 / r.beatsPerMinute, bar = 4 * beat, eighth = beat / 2;
  SoundBuilder b(4 * bar, r.seed);
  for (int i = 0; i < 4; ++i) {
    const double at = i * bar;
    const int* chord = r.chords[i];
    if (r.padGain > 0)
      for (int v = 0; v < 3; ++v)
        b.AddTone({.start = at, .length = bar, .freqFrom = Hz(chord[v]), .wave = Wave::Triangle, .gain = r.padGain,
                   .envelope = {.attack = 0.25, .release = 0.35}, .vibratoHz = 4.0, .vibratoCents = 6.0,
                   .brightness = 0.5});
    const int bassNotes = r.eighthBass ? 8 : 2;
    const double bassLength = bar / bassNotes;
    for (int n = 0; n < bassNotes; ++n)
      b.AddTone({.start = at + n * bassLength, .length = bassLength * 0.92,
                 .freqFrom = Hz(chord[0] - 24 + (r.eighthBass && n % 2 ? 12 : 0)),
                 .wave = r.eighthBass ? Wave::Saw : Wave::Triangle, .gain = r.eighthBass ? 0.22f : 0.34f,
                 .envelope = {.attack = 0.005, .release = 0.05, .decay = r.eighthBass ? 0.1 : 0.5},
                 .brightness = r.eighthBass ? 0.3 : 0.4});
    for (int step = 0; step < 8; ++step) {
      const int index = r.arpeggio[step];
      const int midi = chord[index % 3] + 12 * (index / 3) + 12;
      b.AddTone({.start = at + step * eighth, .length = eighth * 0.95, .freqFrom = Hz(midi), .wave = r.lead,
                 .gain = step % 4 == 0 ? r.leadGain * 1.25f : r.leadGain,
                 .envelope = {.attack = 0.004, .release = 0.04, .decay = 0.14}, .brightness = 0.45});
    }
    for (int k = 0; k < 4; ++k) {
      const double beatAt = at + k * beat;
      if (r.drums) {
        b.AddTone({.start = beatAt, .length = 0.18, .freqFrom = 120.0, .freqTo = 45.0, .gain = 0.55f,
                   .envelope = {.attack = 0.002, .release = 0.03, .decay = 0.06}});
        if (k % 2 == 1)
          b.AddNoise({.start = beatAt, .length = 0.14, .gain = 0.3f,
                      .envelope = {.attack = 0.002, .release = 0.03, .decay = 0.045}, .bandFrom = 1900.0,
                      .resonance = 0.8, .lowpass = 6000.0});
      }
      b.AddNoise({.start = beatAt + eighth, .length = 0.045, .gain = 0.08f,
                  .envelope = {.attack = 0.002, .release = 0.012, .decay = 0.014}, .bandFrom = 7000.0,
                  .resonance = 1.5});
    }
  }
  return b.Finish(r.name, r.peak, 0.003, true);
}

}  // namespace

AudioClip Synth::LevelMusic() {
  // D minor at 108 beats a minute, Dm - Bb - C - A: a plucked square line over a soft pad.
  return MakeLoop({.name = "levelMusic", .seed = 211, .beatsPerMinute = 108,
                   .chords = {{62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {57, 61, 64}},
                   .arpeggio = {0, 2, 1, 3, 2, 1, 4, 2}, .lead = Wave::Square, .leadGain = 0.12f, .padGain = 0.05f,
                   .eighthBass = false, .drums = false, .peak = 0.55f});
}

AudioClip Synth::FloorMusic() {
  // E minor at 88 beats a minute, Em - C - G - D: a rising bell line for the climb, a warm pad.
  return MakeLoop({.name = "floorMusic", .seed = 223, .beatsPerMinute = 88,
                   .chords = {{64, 67, 71}, {60, 64, 67}, {67, 71, 74}, {62, 66, 69}},
                   .arpeggio = {0, 1, 2, 3, 4, 5, 4, 2}, .lead = Wave::Sine, .leadGain = 0.2f, .padGain = 0.07f,
                   .eighthBass = false, .drums = false, .peak = 0.5f});
}

AudioClip Synth::RaceMusic() {
  // G major at 132 beats a minute, G - D - Em - C: a driving bass in eighths, drums, a bright lead.
  return MakeLoop({.name = "raceMusic", .seed = 227, .beatsPerMinute = 132,
                   .chords = {{67, 71, 74}, {62, 66, 69}, {64, 67, 71}, {60, 64, 67}},
                   .arpeggio = {0, 1, 2, 1, 3, 2, 1, 2}, .lead = Wave::Square, .leadGain = 0.1f, .padGain = 0.0f,
                   .eighthBass = true, .drums = true, .peak = 0.55f});
}

}  // namespace grel
