#include "platform/audio/SynthClips.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBuilder.h"
#include "platform/audio/Synth.h"
#include "platform/data/AssetLibrary.h"

namespace grel {
namespace {
using Wave = SoundBuilder::Wave;

AudioClip RunStart() {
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

AudioClip Treasure() {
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

AudioClip RunOver() {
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

AudioClip RunMusic() {
  // The endless run's loop: A minor at 112 beats a minute, Am - F - G - E over four bars, a
  // driving bass in eighths, a plucked line over it and a muffled drum. Every note ends by the
  // loop's end and the first starts from silence, so it joins with no seam.
  constexpr double kBeat = 60.0 / 112.0, kBar = 4 * kBeat, kEighth = kBeat / 2;
  constexpr int kBars = 4;
  auto hz = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
  const int roots[kBars] = {45, 41, 43, 40};                       // A2 F2 G2 E2
  const int lines[kBars][8] = {{69, 72, 76, 72, 69, 72, 76, 79},   // over A minor
                               {69, 72, 77, 72, 69, 72, 77, 81},   // F
                               {71, 74, 79, 74, 71, 74, 79, 83},   // G
                               {68, 71, 76, 71, 68, 71, 76, 80}};  // E
  SoundBuilder b(kBars * kBar, 109);
  for (int bar = 0; bar < kBars; ++bar) {
    const double at = bar * kBar;
    for (int step = 0; step < 8; ++step) {
      const double noteAt = at + step * kEighth;
      b.AddTone({.start = noteAt, .length = kEighth * 0.9, .freqFrom = hz(roots[bar] + (step % 2 ? 12 : 0)),
                 .wave = Wave::Triangle, .gain = 0.32f, .envelope = {.attack = 0.005, .release = 0.04, .decay = 0.12},
                 .brightness = 0.5});
      b.AddTone({.start = noteAt, .length = kEighth * 0.95, .freqFrom = hz(lines[bar][step]), .wave = Wave::Square,
                 .gain = step % 4 == 0 ? 0.13f : 0.09f, .envelope = {.attack = 0.003, .release = 0.03, .decay = 0.09},
                 .brightness = 0.35});
    }
    for (int beat = 0; beat < 4; ++beat) {
      const double beatAt = at + beat * kBeat;
      if (beat % 2 == 0)
        b.AddTone({.start = beatAt, .length = 0.16, .freqFrom = 110.0, .freqTo = 45.0, .gain = 0.5f,
                   .envelope = {.attack = 0.002, .release = 0.03, .decay = 0.06}});
      else
        b.AddNoise({.start = beatAt, .length = 0.12, .gain = 0.22f, .envelope = {.attack = 0.002, .release = 0.03, .decay = 0.04},
                    .bandFrom = 1800.0, .resonance = 0.8, .lowpass = 5000.0});
      b.AddNoise({.start = beatAt + kEighth, .length = 0.04, .gain = 0.07f,
                  .envelope = {.attack = 0.002, .release = 0.01, .decay = 0.012}, .bandFrom = 7000.0, .resonance = 1.5});
    }
  }
  return b.Finish("runMusic", 0.55f, 0.003, true);
}

struct ModeClip {
  std::string_view name;
  AudioClip (*make)();
};
const ModeClip kModeClips[] = {
    {"runStart", &RunStart}, {"treasure", &Treasure}, {"runOver", &RunOver}, {"runMusic", &RunMusic}};

void AddOnce(std::string_view name, const std::function<std::unique_ptr<AudioClip>()>& make) {
  // Synthesis takes a while for the long clips; each one is made once per run.
  if (AssetLibrary<AudioClip>::Find(name)) return;
  std::unique_ptr<AudioClip> clip = make();
  if (clip) AssetLibrary<AudioClip>::Add(std::string(name), std::shared_ptr<AudioClip>(std::move(clip)));
}
}  // namespace

std::vector<std::string_view> ModeClipNames() {
  std::vector<std::string_view> names;
  for (const ModeClip& c : kModeClips) names.push_back(c.name);
  return names;
}

void RegisterSynthClips() {
  for (std::string_view name : Synth::Names()) AddOnce(name, [name] { return Synth::Make(name); });
  for (const ModeClip& c : kModeClips) AddOnce(c.name, [&c] { return std::make_unique<AudioClip>(c.make()); });
}

}  // namespace grel
