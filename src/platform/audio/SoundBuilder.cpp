/*
 * Mixes clips sample by sample from tones, filtered noise and other builders, or runs the same
 * recipe as a dry pass that only hashes its parameters. The constructor picks the mode from
 * gPlanning and keeps it in rendering, on which the Add, Mix and Finish calls branch. When
 * rendering, parts are summed into samples and a finish call scales a copy into the clip. When
 * planning, those calls feed the fingerprint, and the finish also records length and looping. Call
 * order matters in both: the hash depends on it, and noise parts draw from one running generator.
 */
#include "platform/audio/SoundBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <type_traits>
#include <utility>

namespace grel {
namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = AudioClip::kSampleRate;
// Harmonics above this are left out so nothing folds back below the Nyquist frequency.
constexpr double kHarmonicCeiling = 16000.0;
constexpr int kMaxHarmonics = 24;

// The plan being made by PlanOf, if any: every builder notes its parameters into it.
SoundBuilder::Plan* gPlanning = nullptr;

// FNV-1a over the bytes of each value noted.
void NoteBytes(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) gPlanning->fingerprint = (gPlanning->fingerprint ^ p[i]) * 0x100000001b3ull;
}
template <class... V>
void Note(const V&... values) {
  // Only plain numbers are let in: a struct may hold padding bytes of arbitrary content, which
  // would give equal parameters different fingerprints.
  static_assert((std::is_arithmetic_v<V> && ...));
  (NoteBytes(&values, sizeof values), ...);
}
void NoteText(std::string_view text) {
  Note(text.size());
  NoteBytes(text.data(), text.size());
}
void NoteEnvelope(const SoundBuilder::Envelope& e) { Note(e.attack, e.release, e.decay); }

// A field added to a part must be noted in its fingerprint below; these sizes say when one was.
static_assert(sizeof(SoundBuilder::Tone) == 12 * sizeof(double), "note a new Tone field in AddTone's plan");
static_assert(sizeof(SoundBuilder::Noise) == 10 * sizeof(double), "note a new Noise field in AddNoise's plan");

double Smooth(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

// Weight of harmonic k (from 1) in each wave, before the brightness tilt.
double HarmonicWeight(SoundBuilder::Wave wave, int k) {
  switch (wave) {
    case SoundBuilder::Wave::Sine: return k == 1 ? 1.0 : 0.0;
    case SoundBuilder::Wave::Square: return k % 2 == 1 ? 1.0 / k : 0.0;
    // Odd harmonics alternate in sign: k = 1 gives 1, k = 3 gives -1/9, k = 5 gives 1/25.
    case SoundBuilder::Wave::Triangle: return k % 2 == 1 ? ((k / 2) % 2 == 0 ? 1.0 : -1.0) / (double(k) * k) : 0.0;
    case SoundBuilder::Wave::Saw: return 1.0 / k;
  }
  return 0.0;
}
}  // namespace

SoundBuilder::Plan SoundBuilder::PlanOf(const std::function<AudioClip()>& recipe) {
  Plan plan;
  plan.fingerprint = 0xcbf29ce484222325ull;
  // The outer plan is put back afterwards, so a recipe that itself calls PlanOf goes on noting
  // into its own plan.
  Plan* outer = std::exchange(gPlanning, &plan);
  Note(kVersion, int(AudioClip::kSampleRate));
  recipe();
  gPlanning = outer;
  return plan;
}

// A zero seed is replaced because xorshift maps zero to zero and the noise would be constant.
// sampleCount is set in both modes, since a plan reports a length while samples stays empty.
SoundBuilder::SoundBuilder(double seconds, std::uint32_t seed)
    : sampleCount(SampleAt(seconds)), noiseState(seed == 0 ? 0x9e3779b9u : seed), rendering(gPlanning == nullptr) {
  if (rendering) samples.assign(sampleCount, 0.0f);
  else Note(seconds, seed);
}

void SoundBuilder::Describe(std::initializer_list<double> parameters) {
  if (rendering) return;
  for (double p : parameters) Note(p);
}

std::size_t SoundBuilder::SampleAt(double seconds) {
  return std::size_t(std::max(0.0, std::round(seconds * kRate)));
}

// The factors multiply, so a rise and a fall that overlap both count: with attack, release and
// length all 0.01, the level halfway is 0.5 * 0.5 = 0.25. A stage set to 0 is skipped, which also
// avoids dividing by it.
double SoundBuilder::EnvelopeAt(const Envelope& envelope, double t, double length) {
  if (t < 0.0 || t > length) return 0.0;
  double level = 1.0;
  if (envelope.attack > 0.0) level *= Smooth(t / envelope.attack);
  if (envelope.release > 0.0) level *= Smooth((length - t) / envelope.release);
  if (envelope.decay > 0.0) level *= std::exp(-t / envelope.decay);
  return level;
}

float SoundBuilder::NextNoise() {
  // xorshift32: cheap, and the same seed always gives the same clip.
  noiseState ^= noiseState << 13;
  noiseState ^= noiseState >> 17;
  noiseState ^= noiseState << 5;
  return float(double(noiseState) / 2147483648.0 - 1.0);
}

void SoundBuilder::AddTone(const Tone& tone) {
  if (!rendering) {
    // The leading 0 marks a tone; noise, mixes and the two finishes lead with 1 to 4, so equal
    // numbers given to different calls feed the hash differently.
    Note(0, tone.start, tone.length, tone.freqFrom, tone.freqTo, tone.glide, int(tone.wave), tone.gain);
    NoteEnvelope(tone.envelope);
    return Note(tone.vibratoHz, tone.vibratoCents, tone.brightness);
  }
  const std::size_t first = SampleAt(tone.start);
  const std::size_t last = std::min(samples.size(), SampleAt(tone.start + tone.length));
  const double glide = tone.glide > 0.0 ? tone.glide : tone.length;
  const double ratio = tone.freqTo > 0.0 ? tone.freqTo / tone.freqFrom : 1.0;
  double weights[kMaxHarmonics + 1] = {};
  for (int k = 1; k <= kMaxHarmonics; ++k)
    weights[k] = HarmonicWeight(tone.wave, k) * std::pow(tone.brightness, k - 1);
  double phase = 0.0;
  for (std::size_t i = first; i < last; ++i) {
    const double t = Seconds(i - first);
    // From 200 to 800 Hz the ratio is 4, so halfway through the glide gives 200 * 4^0.5 = 400. The
    // min holds the target once the glide is over.
    double freq = ratio == 1.0 ? tone.freqFrom : tone.freqFrom * std::pow(ratio, std::min(1.0, t / glide));
    if (tone.vibratoHz > 0.0) freq *= std::exp2(tone.vibratoCents / 1200.0 * std::sin(kTwoPi * tone.vibratoHz * t));
    // sin(kφ) for k = 1, 2, ... by the Chebyshev recurrence: two trigonometric calls a sample.
    const double s1 = std::sin(phase), twoCos = 2.0 * std::cos(phase);
    double previous = 0.0, current = s1, value = 0.0;
    // Tested at each sample because freq moves: at 1000 Hz harmonics 1 to 15 pass, at 5000 Hz only
    // 1 to 3.
    for (int k = 1; k <= kMaxHarmonics && k * freq < kHarmonicCeiling; ++k) {
      value += weights[k] * current;
      const double next = twoCos * current - previous;
      previous = current;
      current = next;
    }
    samples[i] += float(value * tone.gain * EnvelopeAt(tone.envelope, t, tone.length));
    // Phase is summed step by step, not computed from t, so a changing frequency causes no jump.
    // Whole turns can be dropped because harmonics are whole multiples.
    phase = std::fmod(phase + kTwoPi * freq / kRate, kTwoPi);
  }
}

void SoundBuilder::AddNoise(const Noise& noise) {
  if (!rendering) {
    Note(1, noise.start, noise.length, noise.gain);
    NoteEnvelope(noise.envelope);
    return Note(noise.bandFrom, noise.bandTo, noise.resonance, noise.lowpass);
  }
  const std::size_t first = SampleAt(noise.start);
  const std::size_t last = std::min(samples.size(), SampleAt(noise.start + noise.length));
  const double bandTo = noise.bandTo > 0.0 ? noise.bandTo : noise.bandFrom;
  const double damping = 1.0 / std::max(0.5, noise.resonance);
  // Without a low-pass the coefficient is 1, and both stages below then pass their input through.
  const double lowpassCoef = noise.lowpass > 0.0 ? 1.0 - std::exp(-kTwoPi * noise.lowpass / kRate) : 1.0;
  double low = 0.0, band = 0.0, smooth = 0.0, smoother = 0.0;
  for (std::size_t i = first; i < last; ++i) {
    const double t = Seconds(i - first);
    // One draw per sample of the part, so adding, lengthening or reordering noise changes the
    // parts that follow.
    double value = NextNoise();
    if (noise.bandFrom > 0.0) {
      // State-variable band-pass; the centre is kept well below a sixth of the rate, where it stays stable.
      const double centre = std::min(6000.0, noise.bandFrom * std::pow(bandTo / noise.bandFrom, t / noise.length));
      const double f = 2.0 * std::sin(std::numbers::pi * centre / kRate);
      low += f * band;
      const double high = value - low - damping * band;
      band += f * high;
      // The band's gain at its centre is about 1 / damping; this brings it back to about 1.
      value = band * damping;
    }
    // Two one-pole stages: a 12 dB per octave slope, steep enough that a rumble has no hiss.
    smooth += lowpassCoef * (value - smooth);
    smoother += lowpassCoef * (smooth - smoother);
    samples[i] += float(smoother * noise.gain * EnvelopeAt(noise.envelope, t, noise.length));
  }
}

void SoundBuilder::Mix(const SoundBuilder& other, double start, float gain) {
  if (!rendering) return Note(2, other.sampleCount, start, gain);  // the other builder's parts are noted already
  const std::size_t first = SampleAt(start);
  for (std::size_t i = 0; i < other.samples.size() && first + i < samples.size(); ++i)
    samples[first + i] += other.samples[i] * gain;
}

namespace {
float ScaleToPeak(const std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  return loudest > 0.0f ? peak / loudest : 0.0f;
}
}  // namespace

AudioClip SoundBuilder::FinishLoop(std::string name, float peak) const {
  if (!rendering) {
    Note(3, peak);
    NoteText(name);
    gPlanning->sampleCount = sampleCount;
    gPlanning->seamlessLoop = true;
    return AudioClip(std::move(name), {}, true);
  }
  std::vector<float> out = samples;
  const float scale = ScaleToPeak(out, peak);
  for (float& s : out) s *= scale;
  return AudioClip(std::move(name), std::move(out), true);
}

AudioClip SoundBuilder::Finish(std::string name, float peak, double fade, bool seamlessLoop) const {
  if (!rendering) {
    Note(4, peak, fade, seamlessLoop);
    NoteText(name);
    gPlanning->sampleCount = sampleCount;
    gPlanning->seamlessLoop = seamlessLoop;
    return AudioClip(std::move(name), {}, seamlessLoop);
  }
  std::vector<float> out = samples;
  // Measured before fading, so a loudest sample that lies inside a fade ends up below the peak.
  const float scale = ScaleToPeak(out, peak);
  // At most half the buffer, so the fades do not overlap: with 100 samples and a fade of 80, each
  // takes 50.
  const std::size_t fadeSamples = std::min(out.size() / 2, SampleAt(fade));
  for (std::size_t i = 0; i < out.size(); ++i) {
    double level = scale;
    if (fadeSamples > 0) {
      level *= Smooth(double(i) / double(fadeSamples));
      level *= Smooth(double(out.size() - 1 - i) / double(fadeSamples));
    }
    out[i] = float(out[i] * level);
  }
  return AudioClip(std::move(name), std::move(out), seamlessLoop);
}

}  // namespace grel
