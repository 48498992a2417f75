#include "platform/audio/Synth.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "platform/audio/SoundBuilder.h"

namespace grel {
namespace {
using Wave = SoundBuilder::Wave;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Frequency of a MIDI note number (69 is A4 at 440 Hz).
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A few inharmonic partials of a struck metal bar: the ring of spikes, latches and rails.
void AddMetal(SoundBuilder& b, double start, double length, double from, double to, float gain, double decay) {
  const double ratios[] = {1.0, 2.76, 5.40};
  const float gains[] = {1.0f, 0.55f, 0.3f};
  for (int i = 0; i < 3; ++i)
    b.AddTone({.start = start, .length = length, .freqFrom = from * ratios[i], .freqTo = to * ratios[i],
               .glide = length * 0.5, .gain = gain * gains[i],
               .envelope = {.attack = 0.002, .release = 0.03, .decay = decay / (1.0 + i)}});
}

// A low sine falling in pitch: the body of every impact.
void AddThud(SoundBuilder& b, double start, double length, double from, double to, float gain, double decay) {
  b.AddTone({.start = start, .length = length, .freqFrom = from, .freqTo = to, .gain = gain,
             .envelope = {.attack = 0.002, .release = 0.03, .decay = decay}});
}

// A tiny deterministic generator for choices inside one clip (shard timings and pitches).
struct Dice {
  std::uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 24);
  }
  double Between(double a, double b) { return a + (b - a) * Next(); }
};

using Maker = AudioClip (*)();
struct Entry {
  std::string_view name;
  Maker make;
};

const Entry kClips[] = {
    {"coin", &Synth::Coin},         {"pot", &Synth::Pot},           {"step", &Synth::Step},
    {"hop", &Synth::Hop},           {"spikeUp", &Synth::SpikeUp},   {"spikeDown", &Synth::SpikeDown},
    {"chop", &Synth::Chop},         {"shot", &Synth::Shot},         {"platform", &Synth::Platform},
    {"button", &Synth::Button},     {"door", &Synth::Door},         {"flame", &Synth::Flame},
    {"slide", &Synth::Slide},       {"spawn", &Synth::Spawn},       {"carEngine", &Synth::CarEngine},
    {"trainHorn", &Synth::TrainHorn}, {"win", &Synth::Win},         {"lose", &Synth::Lose},
    {"click", &Synth::Click},       {"menuMusic", &Synth::MenuMusic},
    {"levelMusic", &Synth::LevelMusic}, {"floorMusic", &Synth::FloorMusic}, {"raceMusic", &Synth::RaceMusic},
    {"stomp", &Synth::Stomp},       {"scuttle", &Synth::Scuttle},   {"swish", &Synth::Swish},
    {"squelch", &Synth::Squelch},   {"poof", &Synth::Poof},         {"splat", &Synth::Splat},
    {"runStart", &Synth::RunStart}, {"treasure", &Synth::Treasure}, {"runOver", &Synth::RunOver},
    {"runMusic", &Synth::RunMusic},
    {"hurt", &Synth::Hurt},         {"shield", &Synth::Shield},     {"ready", &Synth::Ready},
    {"fall", &Synth::Fall},
};
}  // namespace

std::unique_ptr<AudioClip> Synth::Make(std::string_view name) {
  for (const Entry& e : kClips)
    if (e.name == name) return std::make_unique<AudioClip>(e.make());
  return nullptr;
}

std::optional<SoundBuilder::Plan> Synth::Plan(std::string_view name) {
  for (const Entry& e : kClips)
    if (e.name == name) return SoundBuilder::PlanOf(e.make);
  return std::nullopt;
}

std::vector<std::string_view> Synth::Names() {
  std::vector<std::string_view> names;
  for (const Entry& e : kClips) names.push_back(e.name);
  return names;
}

AudioClip Synth::Coin() {
  // Two bright square notes a fourth apart, the second ringing out, with a sparkle an octave up.
  SoundBuilder b(0.42, 11);
  b.AddTone({.start = 0.0, .length = 0.08, .freqFrom = Note(83), .wave = Wave::Square, .gain = 0.5f,
             .envelope = {.attack = 0.003, .release = 0.01}, .brightness = 0.6});
  b.AddTone({.start = 0.07, .length = 0.35, .freqFrom = Note(88), .wave = Wave::Square, .gain = 0.5f,
             .envelope = {.attack = 0.003, .release = 0.08, .decay = 0.14}, .brightness = 0.6});
  b.AddTone({.start = 0.07, .length = 0.3, .freqFrom = Note(100), .gain = 0.12f,
             .envelope = {.attack = 0.003, .release = 0.05, .decay = 0.07}});
  return b.Finish("coin", 0.7f);
}

AudioClip Synth::Pot() {
  // A dull knock, the crack of fired clay, then shards tinkling and clattering as they land.
  SoundBuilder b(0.6, 23);
  AddThud(b, 0.0, 0.18, 150.0, 60.0, 0.8f, 0.05);
  b.AddNoise({.length = 0.04, .gain = 0.5f, .envelope = {.attack = 0.001, .release = 0.01, .decay = 0.012},
              .lowpass = 7000.0});
  b.AddNoise({.length = 0.35, .gain = 1.4f, .envelope = {.attack = 0.001, .release = 0.05, .decay = 0.06},
              .bandFrom = 2600.0, .bandTo = 1300.0, .resonance = 0.9});
  Dice dice{7};
  for (int i = 0; i < 9; ++i) {
    const double at = dice.Between(0.03, 0.45);
    const float gain = float(dice.Between(0.12, 0.28) * (1.0 - at));
    b.AddTone({.start = at, .length = 0.08, .freqFrom = dice.Between(2200.0, 4800.0), .gain = gain,
               .envelope = {.attack = 0.001, .release = 0.02, .decay = 0.02}});
    b.AddNoise({.start = at, .length = 0.05, .gain = gain * 2.0f,
                .envelope = {.attack = 0.001, .release = 0.015, .decay = 0.012},
                .bandFrom = dice.Between(2500.0, 5000.0), .resonance = 3.0});
  }
  return b.Finish("pot", 0.8f);
}

AudioClip Synth::Step() {
  // A soft heel on stone: low thud and a short scuff, then silence until the next footfall.
  SoundBuilder b(0.3, 31);
  AddThud(b, 0.0, 0.09, 115.0, 70.0, 0.7f, 0.025);
  b.AddNoise({.length = 0.1, .gain = 1.2f, .envelope = {.attack = 0.002, .release = 0.03, .decay = 0.028},
              .bandFrom = 900.0, .bandTo = 550.0, .resonance = 0.7, .lowpass = 3000.0});
  return b.Finish("step", 0.55f);
}

AudioClip Synth::Hop() {
  // A quick upward glide with a puff of air as the feet leave the ground.
  SoundBuilder b(0.22, 37);
  b.AddTone({.length = 0.21, .freqFrom = 260.0, .freqTo = 720.0, .glide = 0.16, .wave = Wave::Square, .gain = 0.6f,
             .envelope = {.attack = 0.004, .release = 0.06}, .brightness = 0.35});
  b.AddNoise({.length = 0.04, .gain = 0.25f, .envelope = {.attack = 0.002, .release = 0.01, .decay = 0.012},
              .lowpass = 2000.0});
  return b.Finish("hop", 0.6f);
}

AudioClip Synth::SpikeUp() {
  // A latch click, then steel sliding out: a rising hiss over rising metal partials.
  SoundBuilder b(0.4, 41);
  b.AddNoise({.length = 0.015, .gain = 0.6f, .envelope = {.attack = 0.001, .release = 0.005, .decay = 0.004},
              .lowpass = 5000.0});
  b.AddNoise({.start = 0.01, .length = 0.26, .gain = 1.0f, .envelope = {.attack = 0.015, .release = 0.09},
              .bandFrom = 2500.0, .bandTo = 5800.0, .resonance = 4.0});
  AddMetal(b, 0.02, 0.37, 700.0, 1100.0, 0.35f, 0.12);
  return b.Finish("spikeUp", 0.6f);
}

AudioClip Synth::SpikeDown() {
  // Steel sliding back in, falling in pitch, ending in a knock as it seats.
  SoundBuilder b(0.36, 43);
  b.AddNoise({.length = 0.22, .gain = 0.9f, .envelope = {.attack = 0.01, .release = 0.08},
              .bandFrom = 4000.0, .bandTo = 1500.0, .resonance = 3.0});
  AddMetal(b, 0.0, 0.25, 900.0, 600.0, 0.3f, 0.08);
  AddThud(b, 0.18, 0.16, 170.0, 90.0, 0.6f, 0.03);
  return b.Finish("spikeDown", 0.6f);
}

AudioClip Synth::Chop() {
  // The swing's whoosh, then the blade biting into wood: a hollow knock with a woody ring.
  SoundBuilder b(0.42, 47);
  b.AddNoise({.length = 0.18, .gain = 0.8f, .envelope = {.attack = 0.09, .release = 0.03},
              .bandFrom = 500.0, .bandTo = 1800.0, .resonance = 1.5});
  const double hit = 0.16;
  AddThud(b, hit, 0.2, 190.0, 110.0, 0.9f, 0.04);
  b.AddNoise({.start = hit, .length = 0.12, .gain = 1.2f, .envelope = {.attack = 0.001, .release = 0.03, .decay = 0.02},
              .bandFrom = 1200.0, .resonance = 2.0});
  b.AddTone({.start = hit, .length = 0.2, .freqFrom = 420.0, .gain = 0.3f,
             .envelope = {.attack = 0.001, .release = 0.04, .decay = 0.035}});
  b.AddTone({.start = hit, .length = 0.15, .freqFrom = 655.0, .gain = 0.2f,
             .envelope = {.attack = 0.001, .release = 0.03, .decay = 0.025}});
  return b.Finish("chop", 0.8f);
}

AudioClip Synth::Shot() {
  // A fast falling zap with a burst of noise at the muzzle.
  SoundBuilder b(0.22, 53);
  b.AddTone({.length = 0.21, .freqFrom = 1400.0, .freqTo = 220.0, .glide = 0.16, .wave = Wave::Square, .gain = 0.6f,
             .envelope = {.attack = 0.002, .release = 0.05}, .brightness = 0.5});
  b.AddNoise({.length = 0.03, .gain = 0.5f, .envelope = {.attack = 0.001, .release = 0.01, .decay = 0.01},
              .bandFrom = 3000.0});
  return b.Finish("shot", 0.65f);
}

AudioClip Synth::Platform() {
  // A heavy slab coming to rest: low thud and rumble with a clank of its rail.
  SoundBuilder b(0.4, 59);
  AddThud(b, 0.0, 0.38, 95.0, 60.0, 0.8f, 0.08);
  b.AddNoise({.length = 0.16, .gain = 0.9f, .envelope = {.attack = 0.002, .release = 0.05, .decay = 0.04},
              .lowpass = 1200.0});
  AddMetal(b, 0.0, 0.3, 520.0, 520.0, 0.25f, 0.06);
  return b.Finish("platform", 0.75f);
}

AudioClip Synth::Button() {
  // A switch pressed home (click and clack), answered by a short two-note chime.
  SoundBuilder b(0.34, 61);
  b.AddNoise({.length = 0.02, .gain = 0.8f, .envelope = {.attack = 0.001, .release = 0.006, .decay = 0.005},
              .bandFrom = 3000.0, .resonance = 2.0});
  AddThud(b, 0.0, 0.07, 320.0, 200.0, 0.5f, 0.015);
  b.AddTone({.start = 0.05, .length = 0.28, .freqFrom = Note(81), .gain = 0.35f,
             .envelope = {.attack = 0.004, .release = 0.06, .decay = 0.09}});
  b.AddTone({.start = 0.05, .length = 0.28, .freqFrom = Note(88), .gain = 0.15f,
             .envelope = {.attack = 0.004, .release = 0.06, .decay = 0.07}});
  return b.Finish("button", 0.65f);
}

AudioClip Synth::Door() {
  // Stone grinding on stone for most of a second, then the door settles with a thud.
  SoundBuilder b(1.2, 67);
  b.AddNoise({.length = 0.9, .gain = 1.6f, .envelope = {.attack = 0.08, .release = 0.15}, .lowpass = 300.0});
  b.AddTone({.length = 0.9, .freqFrom = 55.0, .wave = Wave::Saw, .gain = 0.2f,
             .envelope = {.attack = 0.08, .release = 0.15}, .vibratoHz = 7.0, .vibratoCents = 40.0,
             .brightness = 0.6});
  Dice dice{5};
  for (double at = 0.05; at < 0.75; at += dice.Between(0.05, 0.11))
    b.AddNoise({.start = at, .length = 0.09, .gain = float(dice.Between(0.3, 0.6)),
                .envelope = {.attack = 0.02, .release = 0.04}, .bandFrom = dice.Between(600.0, 1000.0),
                .resonance = 1.5});
  AddThud(b, 0.85, 0.33, 80.0, 50.0, 0.9f, 0.08);
  b.AddNoise({.start = 0.85, .length = 0.12, .gain = 0.7f, .envelope = {.attack = 0.002, .release = 0.04, .decay = 0.03},
              .lowpass = 800.0});
  return b.Finish("door", 0.8f);
}

AudioClip Synth::Flame() {
  // Air rushing into a flame (low band rising), a roar under it, and a few sharp crackles.
  SoundBuilder b(0.6, 71);
  b.AddNoise({.length = 0.55, .gain = 1.4f, .envelope = {.attack = 0.06, .release = 0.25},
              .bandFrom = 250.0, .bandTo = 900.0, .resonance = 0.8});
  b.AddNoise({.length = 0.5, .gain = 0.9f, .envelope = {.attack = 0.03, .release = 0.3}, .lowpass = 180.0});
  Dice dice{9};
  for (double at = 0.08; at < 0.5; at += dice.Between(0.04, 0.1))
    b.AddNoise({.start = at, .length = 0.02, .gain = float(dice.Between(0.4, 0.8)),
                .envelope = {.attack = 0.001, .release = 0.008, .decay = 0.004}, .bandFrom = dice.Between(2500.0, 4500.0),
                .resonance = 2.0});
  return b.Finish("flame", 0.6f);
}

AudioClip Synth::Slide() {
  // A soft skid: a band of noise sweeping down with a faint whistle over it.
  SoundBuilder b(0.34, 73);
  b.AddNoise({.length = 0.32, .gain = 1.0f, .envelope = {.attack = 0.02, .release = 0.12},
              .bandFrom = 2600.0, .bandTo = 1200.0, .resonance = 2.5});
  b.AddTone({.length = 0.3, .freqFrom = 1400.0, .freqTo = 900.0, .gain = 0.12f,
             .envelope = {.attack = 0.02, .release = 0.1}});
  return b.Finish("slide", 0.5f);
}

AudioClip Synth::Spawn() {
  // A winch hauling a lift up: a buzzing motor rising in pitch, ratchet ticks, then a clank.
  SoundBuilder b(1.1, 79);
  b.AddTone({.length = 0.95, .freqFrom = 70.0, .freqTo = 140.0, .wave = Wave::Saw, .gain = 0.35f,
             .envelope = {.attack = 0.05, .release = 0.1}, .brightness = 0.5});
  for (double at = 0.05; at < 0.9; at += 0.07)
    b.AddNoise({.start = at, .length = 0.02, .gain = 0.5f, .envelope = {.attack = 0.001, .release = 0.008, .decay = 0.005},
                .bandFrom = 1800.0, .resonance = 3.0});
  AddMetal(b, 0.95, 0.15, 480.0, 480.0, 0.35f, 0.04);
  AddThud(b, 0.95, 0.15, 120.0, 70.0, 0.6f, 0.04);
  return b.Finish("spawn", 0.7f);
}

AudioClip Synth::CarEngine() {
  // Built from whole cycles only: every part repeats exactly after one second, so the clip loops
  // without a seam. Firing at 70 Hz with a 4 Hz wobble, harmonics for the exhaust's buzz, and
  // noise bursts gated at the half-rate of the firing for roughness.
  constexpr double kFire = 70.0, kWobble = 4.0, kWobbleDepth = 0.6, kGate = 35.0, kLowpass = 700.0;
  constexpr double kSecondHarmonic = 0.8, kSteady = 0.8, kPulsed = 0.2, kRough = 1.2;
  constexpr int kHarmonics = 12;
  constexpr std::uint32_t kSeed = 71;
  SoundBuilder b(1.0, kSeed);
  b.Describe({kFire, kWobble, kWobbleDepth, kGate, kLowpass, kSecondHarmonic, kSteady, kPulsed, kRough, kHarmonics});
  std::vector<float>& s = b.Samples();
  const std::size_t n = s.size();
  std::vector<float> noise(n);
  std::uint32_t state = kSeed;
  for (float& v : noise) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    v = float(double(state) / 2147483648.0 - 1.0);
  }
  // Two-pole low-pass run around the loop twice, so the filter's state at the end meets the start.
  const double coef = 1.0 - std::exp(-kTwoPi * kLowpass / AudioClip::kSampleRate);
  double smooth = 0.0, smoother = 0.0;
  std::vector<float> rough(n);
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < n; ++i) {
      smooth += coef * (noise[i] - smooth);
      rough[i] = float(smoother += coef * (smooth - smoother));
    }
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / double(n);
    const double phase = kTwoPi * kFire * t + kWobbleDepth * std::sin(kTwoPi * kWobble * t);
    double tone = 0.0;
    for (int k = 1; k <= kHarmonics; ++k) tone += (k == 2 ? kSecondHarmonic : 1.0 / k) * std::sin(k * phase);
    const double pulse = std::pow(std::sin(std::numbers::pi * kGate * t), 2.0);
    s[i] = float(tone * (kSteady + kPulsed * pulse) + kRough * rough[i] * pulse);
  }
  return b.FinishLoop("carEngine", 0.6f);
}

AudioClip Synth::TrainHorn() {
  // Three reedy chimes of a major chord, each sagging into pitch as the air arrives.
  SoundBuilder b(1.4, 73);
  const int notes[] = {61, 64, 69};
  const double detune[] = {0.998, 1.0, 1.002};
  for (int i = 0; i < 3; ++i) {
    const double f = Note(notes[i]) * detune[i];
    b.AddTone({.length = 1.4, .freqFrom = f * 0.97, .freqTo = f, .glide = 0.12, .wave = Wave::Saw, .gain = 0.35f,
               .envelope = {.attack = 0.06, .release = 0.22}, .vibratoHz = 5.0 + i * 0.3, .vibratoCents = 8.0,
               .brightness = 0.85});
  }
  b.AddNoise({.length = 1.4, .gain = 0.08f, .envelope = {.attack = 0.06, .release = 0.22}, .bandFrom = 1500.0,
              .resonance = 0.8});
  return b.Finish("trainHorn", 0.75f);
}

AudioClip Synth::Win() {
  // A rising major arpeggio landing on a held, chorded top note.
  SoundBuilder b(1.15, 79);
  const int run[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i)
    b.AddTone({.start = 0.11 * i, .length = 0.14, .freqFrom = Note(run[i]), .wave = Wave::Square, .gain = 0.4f,
               .envelope = {.attack = 0.004, .release = 0.03}, .brightness = 0.5});
  const double top = 0.33;
  b.AddTone({.start = top, .length = 0.8, .freqFrom = Note(84), .wave = Wave::Square, .gain = 0.4f,
             .envelope = {.attack = 0.004, .release = 0.25, .decay = 0.45}, .vibratoHz = 5.5, .vibratoCents = 10.0,
             .brightness = 0.5});
  b.AddTone({.start = top, .length = 0.8, .freqFrom = Note(88), .gain = 0.18f,
             .envelope = {.attack = 0.01, .release = 0.25, .decay = 0.45}});
  b.AddTone({.start = top, .length = 0.8, .freqFrom = Note(79), .gain = 0.18f,
             .envelope = {.attack = 0.01, .release = 0.25, .decay = 0.45}});
  return b.Finish("win", 0.7f);
}

AudioClip Synth::Lose() {
  // Four falling brassy notes, the last one long and wavering.
  SoundBuilder b(1.45, 83);
  const int notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i)
    b.AddTone({.start = 0.26 * i, .length = 0.24, .freqFrom = Note(notes[i]), .wave = Wave::Saw, .gain = 0.45f,
               .envelope = {.attack = 0.02, .release = 0.05}, .brightness = 0.6});
  b.AddTone({.start = 0.78, .length = 0.67, .freqFrom = Note(64), .freqTo = Note(63), .wave = Wave::Saw,
             .gain = 0.45f, .envelope = {.attack = 0.02, .release = 0.2}, .vibratoHz = 6.0, .vibratoCents = 40.0,
             .brightness = 0.6});
  return b.Finish("lose", 0.65f);
}

AudioClip Synth::Click() {
  // A short tick: a damped high sine with a sliver of noise at the front.
  SoundBuilder b(0.06, 89);
  b.AddTone({.length = 0.06, .freqFrom = 1800.0, .gain = 0.6f, .envelope = {.attack = 0.002, .release = 0.01, .decay = 0.012}});
  b.AddNoise({.length = 0.012, .gain = 0.3f, .envelope = {.attack = 0.0015, .release = 0.004, .decay = 0.003},
              .bandFrom = 4000.0});
  return b.Finish("click", 0.5f, 0.002);
}

AudioClip Synth::Stomp() {
  // A heavy foot coming down: a deep falling thud, a rattle of its spikes, then a long rest.
  SoundBuilder b(0.45, 101);
  AddThud(b, 0.0, 0.2, 90.0, 45.0, 0.9f, 0.06);
  b.AddNoise({.length = 0.12, .gain = 0.9f, .envelope = {.attack = 0.002, .release = 0.04, .decay = 0.035},
              .lowpass = 700.0});
  AddMetal(b, 0.01, 0.14, 1300.0, 1250.0, 0.1f, 0.03);
  return b.Finish("stomp", 0.7f);
}

AudioClip Synth::Scuttle() {
  // Four quick clicks of hard little legs, each a touch lower, then a rest.
  SoundBuilder b(0.3, 103);
  for (int i = 0; i < 4; ++i) {
    const double at = 0.035 * i;
    b.AddNoise({.start = at, .length = 0.025, .gain = 0.9f - 0.1f * float(i),
                .envelope = {.attack = 0.001, .release = 0.008, .decay = 0.006}, .bandFrom = 3200.0 - 250.0 * i,
                .resonance = 3.0});
    b.AddTone({.start = at, .length = 0.03, .freqFrom = 900.0 - 60.0 * i, .gain = 0.05f,
               .envelope = {.attack = 0.001, .release = 0.01, .decay = 0.008}});
  }
  return b.Finish("scuttle", 0.6f);
}

AudioClip Synth::Swish() {
  // Cloth sliding over stone: a soft breath of noise swelling and fading, with a low hum.
  SoundBuilder b(0.6, 107);
  b.AddNoise({.length = 0.42, .gain = 1.0f, .envelope = {.attack = 0.16, .release = 0.22}, .bandFrom = 700.0,
              .bandTo = 1500.0, .resonance = 0.8, .lowpass = 3500.0});
  b.AddTone({.length = 0.42, .freqFrom = Note(50), .wave = Wave::Triangle, .gain = 0.12f,
             .envelope = {.attack = 0.15, .release = 0.2}, .vibratoHz = 5.0, .vibratoCents = 30.0});
  return b.Finish("swish", 0.5f);
}

AudioClip Synth::Squelch() {
  // A wet blob leaving the ground: a bubbly upward wobble over a soft smack.
  SoundBuilder b(0.3, 109);
  b.AddTone({.length = 0.2, .freqFrom = 180.0, .freqTo = 420.0, .glide = 0.15, .gain = 0.7f,
             .envelope = {.attack = 0.004, .release = 0.06}, .vibratoHz = 28.0, .vibratoCents = 120.0});
  b.AddNoise({.length = 0.07, .gain = 0.8f, .envelope = {.attack = 0.002, .release = 0.02, .decay = 0.02},
              .bandFrom = 600.0, .bandTo = 300.0, .resonance = 2.0});
  return b.Finish("squelch", 0.6f);
}

AudioClip Synth::Poof() {
  // A puff of air and a falling three-note blip: an enemy gone.
  SoundBuilder b(0.55, 113);
  b.AddNoise({.length = 0.3, .gain = 1.0f, .envelope = {.attack = 0.004, .release = 0.1, .decay = 0.08},
              .bandFrom = 2500.0, .bandTo = 600.0, .resonance = 0.7});
  const int notes[] = {76, 71, 64};
  for (int i = 0; i < 3; ++i)
    b.AddTone({.start = 0.05 + 0.1 * i, .length = 0.12, .freqFrom = Note(notes[i]), .wave = Wave::Square,
               .gain = 0.3f, .envelope = {.attack = 0.003, .release = 0.04}, .brightness = 0.4});
  return b.Finish("poof", 0.7f);
}

AudioClip Synth::Splat() {
  // A slime bursting: a wet smack, a gurgle sinking in pitch, and droplets pattering down.
  SoundBuilder b(0.7, 127);
  AddThud(b, 0.0, 0.2, 160.0, 70.0, 0.8f, 0.05);
  b.AddNoise({.length = 0.18, .gain = 1.2f, .envelope = {.attack = 0.001, .release = 0.05, .decay = 0.05},
              .bandFrom = 900.0, .bandTo = 250.0, .resonance = 1.5});
  b.AddTone({.start = 0.03, .length = 0.35, .freqFrom = 500.0, .freqTo = 120.0, .gain = 0.35f,
             .envelope = {.attack = 0.005, .release = 0.1}, .vibratoHz = 22.0, .vibratoCents = 150.0});
  Dice dice{13};
  for (int i = 0; i < 6; ++i) {
    const double at = dice.Between(0.18, 0.6);
    b.AddNoise({.start = at, .length = 0.04, .gain = float(dice.Between(0.2, 0.45)),
                .envelope = {.attack = 0.001, .release = 0.012, .decay = 0.01}, .bandFrom = dice.Between(1200.0, 2400.0),
                .resonance = 2.5});
  }
  return b.Finish("splat", 0.7f);
}

// ---- the endless run ----

AudioClip Synth::RunStart() {
  // A run begins: a quick rising fifth, the top note ringing with a bright partial over it.
  SoundBuilder b(0.55, 101);
  b.AddTone({.length = 0.09, .freqFrom = 523.25, .wave = Wave::Square, .gain = 0.45f,
             .envelope = {.attack = 0.003, .release = 0.02}, .brightness = 0.5});
  b.AddTone({.start = 0.08, .length = 0.45, .freqFrom = 783.99, .wave = Wave::Square, .gain = 0.45f,
             .envelope = {.attack = 0.003, .release = 0.12, .decay = 0.2}, .vibratoHz = 6.0, .vibratoCents = 8.0,
             .brightness = 0.5});
  b.AddTone({.start = 0.08, .length = 0.35, .freqFrom = 1567.98, .gain = 0.12f,
             .envelope = {.attack = 0.005, .release = 0.08, .decay = 0.12}});
  return b.Finish("runStart", 0.65f);
}

AudioClip Synth::Treasure() {
  // The gold out of a pot: three coins falling into the purse, each a little higher.
  SoundBuilder b(0.5, 103);
  const double notes[] = {1318.51, 1567.98, 2093.0};
  for (int i = 0; i < 3; ++i)
    b.AddTone({.start = 0.075 * i, .length = i == 2 ? 0.35 : 0.1, .freqFrom = notes[i], .wave = Wave::Square,
               .gain = 0.35f, .envelope = {.attack = 0.002, .release = 0.04, .decay = i == 2 ? 0.12 : 0.05},
               .brightness = 0.45});
  b.AddNoise({.start = 0.15, .length = 0.2, .gain = 0.15f, .envelope = {.attack = 0.002, .release = 0.05, .decay = 0.05},
              .bandFrom = 7000.0, .resonance = 2.0});
  return b.Finish("treasure", 0.6f);
}

AudioClip Synth::RunOver() {
  // The panel comes up: a soft low gong under a falling minor third, so it sits after the
  // character's own lose sound without repeating it.
  SoundBuilder b(1.1, 107);
  b.AddTone({.length = 1.05, .freqFrom = 98.0, .freqTo = 92.0, .gain = 0.5f,
             .envelope = {.attack = 0.004, .release = 0.3, .decay = 0.45}});
  b.AddTone({.length = 1.0, .freqFrom = 98.0 * 2.76, .gain = 0.12f, .envelope = {.attack = 0.004, .release = 0.2, .decay = 0.25}});
  b.AddTone({.start = 0.05, .length = 0.3, .freqFrom = 392.0, .wave = Wave::Triangle, .gain = 0.35f,
             .envelope = {.attack = 0.01, .release = 0.08}, .brightness = 0.6});
  b.AddTone({.start = 0.32, .length = 0.7, .freqFrom = 329.63, .wave = Wave::Triangle, .gain = 0.35f,
             .envelope = {.attack = 0.01, .release = 0.3, .decay = 0.4}, .brightness = 0.6});
  return b.Finish("runOver", 0.6f);
}

// ---- the player's changes of state ----

AudioClip Synth::Hurt() {
  // A thump on armour and a yelp: a dull knock, a clank, and a short square note bent down.
  SoundBuilder b(0.42, 89);
  AddThud(b, 0.0, 0.14, 180.0, 70.0, 0.7f, 0.04);
  AddMetal(b, 0.0, 0.2, 620.0, 560.0, 0.25f, 0.05);
  b.AddTone({.start = 0.03, .length = 0.3, .freqFrom = Note(76), .freqTo = Note(64), .glide = 0.22,
             .wave = Wave::Square, .gain = 0.38f, .envelope = {.attack = 0.004, .release = 0.08}, .brightness = 0.4});
  return b.Finish("hurt", 0.7f);
}

AudioClip Synth::Shield() {
  // A ward wrapping round: a quick shimmering run up a bright chord, ringing with vibrato.
  SoundBuilder b(0.9, 97);
  const int run[] = {76, 80, 83, 88};
  for (int i = 0; i < 4; ++i)
    b.AddTone({.start = 0.06 * i, .length = 0.6 - 0.06 * i, .freqFrom = Note(run[i]), .gain = 0.3f,
               .envelope = {.attack = 0.005, .release = 0.25, .decay = 0.3}, .vibratoHz = 7.0, .vibratoCents = 18.0});
  b.AddNoise({.length = 0.5, .gain = 0.12f, .envelope = {.attack = 0.05, .release = 0.2}, .bandFrom = 5000.0,
              .bandTo = 8000.0, .resonance = 1.5});
  return b.Finish("shield", 0.55f);
}

AudioClip Synth::Ready() {
  // The ward gone: two soft bell notes, high then low, so the ear knows the danger is back.
  SoundBuilder b(0.55, 101);
  b.AddTone({.length = 0.3, .freqFrom = Note(84), .gain = 0.35f, .envelope = {.attack = 0.003, .release = 0.1, .decay = 0.12}});
  b.AddTone({.start = 0.12, .length = 0.4, .freqFrom = Note(79), .gain = 0.35f,
             .envelope = {.attack = 0.003, .release = 0.15, .decay = 0.16}});
  return b.Finish("ready", 0.5f);
}

AudioClip Synth::Fall() {
  // Falling away into the dark: a long whistle sliding down, with rushing air dying out.
  SoundBuilder b(1.2, 103);
  b.AddTone({.length = 1.1, .freqFrom = Note(84), .freqTo = Note(55), .glide = 1.0, .gain = 0.4f,
             .envelope = {.attack = 0.01, .release = 0.4}, .vibratoHz = 5.0, .vibratoCents = 15.0});
  b.AddNoise({.length = 1.0, .gain = 0.5f, .envelope = {.attack = 0.05, .release = 0.5}, .bandFrom = 1800.0,
              .bandTo = 400.0, .resonance = 0.8});
  return b.Finish("fall", 0.6f);
}

}  // namespace grel
