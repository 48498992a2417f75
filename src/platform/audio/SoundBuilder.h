#pragma once
// The building blocks our synthesised clips are mixed from: tones with pitch glides and
// envelopes, filtered noise, and a finish that sets the level and fades the ends.
// Times are in seconds from the start of the clip, frequencies in hertz.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/StreamedSamples.h"

namespace grel {

class SoundBuilder {
 public:
  // Bump when the way samples are made from the parameters changes (this class's maths, or the
  // code of a recipe that writes Samples() itself): every cached clip is then made again.
  static constexpr int kVersion = 1;

  enum class Wave { Sine, Triangle, Square, Saw };

  // The envelope every part shares: linear rises and falls with rounded corners, so no part
  // starts or stops with a jump; decay > 0 adds an exponential fall with that time constant.
  struct Envelope {
    double attack = 0.005;
    double release = 0.02;
    double decay = 0.0;
  };

  struct Tone {
    double start = 0.0;
    double length = 0.1;
    double freqFrom = 440.0;
    double freqTo = 0.0;      // 0 keeps freqFrom; otherwise an exponential glide over `glide` seconds
    double glide = 0.0;       // 0 glides over the whole length
    Wave wave = Wave::Sine;
    float gain = 1.0f;
    Envelope envelope;
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double brightness = 1.0;  // harmonic k is weighted by brightness^(k-1) on top of the wave's own
  };

  struct Noise {
    double start = 0.0;
    double length = 0.1;
    float gain = 1.0f;
    Envelope envelope;
    // A band-pass whose centre glides from bandFrom to bandTo; bandFrom 0 leaves the noise white.
    double bandFrom = 0.0;
    double bandTo = 0.0;
    double resonance = 1.0;   // quality factor of the band
    double lowpass = 0.0;     // extra two-pole low-pass at this cutoff, 0 for none
  };

  // What a recipe (a function that builds a clip) would make, without making it: its length,
  // whether it loops, and a fingerprint of kVersion and every parameter the recipe gives its
  // builders, so that a changed parameter changes the fingerprint. Takes microseconds, where
  // making the clip can take a good part of a second.
  struct Plan {
    std::size_t sampleCount = 0;
    bool seamlessLoop = false;
    std::uint64_t fingerprint = 0;
  };
  static Plan PlanOf(const std::function<AudioClip()>& recipe);

  // A recipe's clip made a block at a time, sample for sample the clip the recipe makes whole:
  // for the long clips (the songs), whose whole making would hold a frame. Opening one runs the
  // recipe only to note its parts (a millisecond or so); each block then makes just the parts
  // that sound in it. Only for recipes built from AddTone, AddNoise and Mix alone (none that
  // writes Samples() itself). Finish scales a clip by its loudest sample, which a stream cannot
  // know before its end: `loudest` is that sample, as LoudestOf finds it.
  class Stream;
  static std::unique_ptr<Stream> StreamOf(const std::function<AudioClip()>& recipe, float loudest);
  // The largest absolute sample of the recipe's mix before Finish scales it. Makes the clip.
  static float LoudestOf(const std::function<AudioClip()>& recipe);

  // A silent buffer of the given length; seed drives every noise part added. While PlanOf runs,
  // a builder only notes what it is given and makes no samples; while StreamOf runs, it keeps
  // its parts to make later.
  SoundBuilder(double seconds, std::uint32_t seed);

  // Notes parameters that a recipe uses outside AddTone, AddNoise and Mix (when it writes
  // Samples() itself), so that they count in its fingerprint.
  void Describe(std::initializer_list<double> parameters);
  // False while planning or streaming: Samples() is then empty, and a recipe's own loops over it do nothing.
  bool Rendering() const { return rendering; }

  void AddTone(const Tone& tone);
  void AddNoise(const Noise& noise);
  // Adds another builder's samples starting at `start` seconds, scaled by gain.
  void Mix(const SoundBuilder& other, double start, float gain);

  // Scales the whole buffer so its peak is `peak`, fades the first and last `fade` seconds
  // to zero and wraps it into a clip (marked as a seamless loop when asked: a loop that is
  // silent at both ends joins cleanly too).
  AudioClip Finish(std::string name, float peak, double fade = 0.003, bool seamlessLoop = false) const;
  // Scales to `peak` without fading, for buffers built to repeat without a seam.
  AudioClip FinishLoop(std::string name, float peak) const;

  std::vector<float>& Samples() { return samples; }
  const std::vector<float>& Samples() const { return samples; }
  static double Seconds(std::size_t sample) { return double(sample) / AudioClip::kSampleRate; }
  static std::size_t SampleAt(double seconds);

  // Envelope level at time t into a part of the given length.
  static double EnvelopeAt(const Envelope& envelope, double t, double length);

 private:
  friend class Stream;
  struct Score;

  std::vector<float> samples;
  std::shared_ptr<Score> score;  // the parts noted while StreamOf runs
  std::size_t sampleCount;
  std::uint32_t noiseState;
  bool rendering;
};

class SoundBuilder::Stream : public SampleSource {
 public:
  ~Stream() override;
  std::size_t SampleCount() const { return count; }
  // The next `count` samples, written over out; past the clip's end they are silence.
  void Next(float* out, std::size_t count) override;

 private:
  friend class SoundBuilder;
  struct Mixer;
  Stream() = default;

  std::unique_ptr<Mixer> mixer;
  std::size_t count = 0, at = 0, fadeSamples = 0;
  float scale = 0.0f;
  bool faded = true;  // Finish's fades, or FinishLoop's plain scale
};

}  // namespace grel
