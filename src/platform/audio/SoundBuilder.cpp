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

// The plan being made by PlanOf, if any: every builder notes its parameters into it. Each
// thread has its own: a clip made on a thread must render while the main thread plans another.
thread_local SoundBuilder::Plan* gPlanning = nullptr;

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
    case SoundBuilder::Wave::Triangle: return k % 2 == 1 ? ((k / 2) % 2 == 0 ? 1.0 : -1.0) / (double(k) * k) : 0.0;
    case SoundBuilder::Wave::Saw: return 1.0 / k;
  }
  return 0.0;
}

float NextNoise(std::uint32_t& state) {
  // xorshift32: cheap, and the same seed always gives the same clip.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return float(double(state) / 2147483648.0 - 1.0);
}

// Where a part is between blocks. A whole clip makes each part in one run, a stream in many
// short ones, through the same code: so both make the same samples.
struct ToneRun {
  double weights[kMaxHarmonics + 1] = {};
  double glide = 0.0, ratio = 1.0, phase = 0.0;
};

ToneRun StartTone(const SoundBuilder::Tone& tone) {
  ToneRun run;
  run.glide = tone.glide > 0.0 ? tone.glide : tone.length;
  run.ratio = tone.freqTo > 0.0 ? tone.freqTo / tone.freqFrom : 1.0;
  for (int k = 1; k <= kMaxHarmonics; ++k)
    run.weights[k] = HarmonicWeight(tone.wave, k) * std::pow(tone.brightness, k - 1);
  return run;
}

// Adds samples [from, to) of a tone that starts at sample `first` into out, whose element 0 is
// sample `base`.
void RunTone(const SoundBuilder::Tone& tone, ToneRun& run, std::size_t first, std::size_t from, std::size_t to,
             float* out, std::size_t base) {
  for (std::size_t i = from; i < to; ++i) {
    const double t = SoundBuilder::Seconds(i - first);
    double freq = run.ratio == 1.0 ? tone.freqFrom : tone.freqFrom * std::pow(run.ratio, std::min(1.0, t / run.glide));
    if (tone.vibratoHz > 0.0) freq *= std::exp2(tone.vibratoCents / 1200.0 * std::sin(kTwoPi * tone.vibratoHz * t));
    // sin(kφ) for k = 1, 2, ... by the Chebyshev recurrence: two trigonometric calls a sample.
    const double s1 = std::sin(run.phase), twoCos = 2.0 * std::cos(run.phase);
    double previous = 0.0, current = s1, value = 0.0;
    for (int k = 1; k <= kMaxHarmonics && k * freq < kHarmonicCeiling; ++k) {
      value += run.weights[k] * current;
      const double next = twoCos * current - previous;
      previous = current;
      current = next;
    }
    out[i - base] += float(value * tone.gain * SoundBuilder::EnvelopeAt(tone.envelope, t, tone.length));
    run.phase = std::fmod(run.phase + kTwoPi * freq / kRate, kTwoPi);
  }
}

struct NoiseRun {
  std::uint32_t state = 0;
  double bandTo = 0.0, damping = 1.0, lowpassCoef = 1.0;
  double low = 0.0, band = 0.0, smooth = 0.0, smoother = 0.0;
};

NoiseRun StartNoise(const SoundBuilder::Noise& noise, std::uint32_t state) {
  NoiseRun run;
  run.state = state;
  run.bandTo = noise.bandTo > 0.0 ? noise.bandTo : noise.bandFrom;
  run.damping = 1.0 / std::max(0.5, noise.resonance);
  run.lowpassCoef = noise.lowpass > 0.0 ? 1.0 - std::exp(-kTwoPi * noise.lowpass / kRate) : 1.0;
  return run;
}

void RunNoise(const SoundBuilder::Noise& noise, NoiseRun& run, std::size_t first, std::size_t from, std::size_t to,
              float* out, std::size_t base) {
  for (std::size_t i = from; i < to; ++i) {
    const double t = SoundBuilder::Seconds(i - first);
    double value = NextNoise(run.state);
    if (noise.bandFrom > 0.0) {
      // State-variable band-pass; the centre is kept well below a sixth of the rate, where it stays stable.
      const double centre = std::min(6000.0, noise.bandFrom * std::pow(run.bandTo / noise.bandFrom, t / noise.length));
      const double f = 2.0 * std::sin(std::numbers::pi * centre / kRate);
      run.low += f * run.band;
      const double high = value - run.low - run.damping * run.band;
      run.band += f * high;
      value = run.band * run.damping;
    }
    // Two one-pole stages: a 12 dB per octave slope, steep enough that a rumble has no hiss.
    run.smooth += run.lowpassCoef * (value - run.smooth);
    run.smoother += run.lowpassCoef * (run.smooth - run.smoother);
    out[i - base] += float(run.smoother * noise.gain * SoundBuilder::EnvelopeAt(noise.envelope, t, noise.length));
  }
}

// What StreamOf collects: the finish of the clip the recipe returned.
struct Scoring {
  std::shared_ptr<void> score;  // the finished builder's SoundBuilder::Score
  std::size_t sampleCount = 0;
  float peak = 0.0f;
  double fade = 0.0;
  bool faded = true;
  bool finished = false;
};
thread_local Scoring* gScoring = nullptr;

// Set while LoudestOf runs: the finish notes the loudest sample it scaled by.
thread_local float* gLoudest = nullptr;
}  // namespace

// The parts of one builder, in the order they were added: a sample of a stream adds them up in
// that order, as the whole clip does, so both round alike.
struct SoundBuilder::Score {
  enum class Kind { Tone, Noise, Mix };
  struct Part {
    Kind kind;
    std::size_t first, last;  // samples of this builder the part covers
    Tone tone;
    Noise noise;
    std::uint32_t noiseState = 0;  // the builder's noise where this part starts drawing from it
    float gain = 0.0f;
    std::shared_ptr<const Score> mixed;
  };
  std::size_t sampleCount = 0;
  std::vector<Part> parts;
};

// Makes one score's raw mix a block after another, keeping each part that sounds across a
// block's end where it was.
struct SoundBuilder::Stream::Mixer {
  struct Running {
    std::size_t part;
    ToneRun tone;
    NoiseRun noise;
    std::unique_ptr<Mixer> mixed;
    std::vector<float> block;
  };

  explicit Mixer(std::shared_ptr<const Score> of) : score(std::move(of)) {
    for (std::size_t i = 0; i < score->parts.size(); ++i)
      if (score->parts[i].first < score->parts[i].last) byStart.push_back(i);
    std::stable_sort(byStart.begin(), byStart.end(),
                     [this](std::size_t a, std::size_t b) { return score->parts[a].first < score->parts[b].first; });
  }

  // Adds the next `count` samples into out.
  void Add(float* out, std::size_t count) {
    const std::size_t from = at, to = std::min(score->sampleCount, at + count);
    for (; nextStart < byStart.size() && score->parts[byStart[nextStart]].first < to; ++nextStart) {
      const std::size_t index = byStart[nextStart];
      const Score::Part& p = score->parts[index];
      Running run{.part = index, .tone = {}, .noise = {}, .mixed = nullptr, .block = {}};
      if (p.kind == Score::Kind::Tone) run.tone = StartTone(p.tone);
      else if (p.kind == Score::Kind::Noise) run.noise = StartNoise(p.noise, p.noiseState);
      else run.mixed = std::make_unique<Mixer>(p.mixed);
      const auto where = std::lower_bound(running.begin(), running.end(), index,
                                          [](const Running& r, std::size_t i) { return r.part < i; });
      running.insert(where, std::move(run));
    }
    for (Running& run : running) {
      const Score::Part& p = score->parts[run.part];
      const std::size_t lo = std::max(from, p.first), hi = std::min(to, p.last);
      if (lo >= hi) continue;
      switch (p.kind) {
        case Score::Kind::Tone: RunTone(p.tone, run.tone, p.first, lo, hi, out, from); break;
        case Score::Kind::Noise: RunNoise(p.noise, run.noise, p.first, lo, hi, out, from); break;
        case Score::Kind::Mix:
          run.block.assign(hi - lo, 0.0f);
          run.mixed->Add(run.block.data(), hi - lo);
          for (std::size_t i = lo; i < hi; ++i) out[i - from] += run.block[i - lo] * p.gain;
          break;
      }
    }
    std::erase_if(running, [this, to](const Running& r) { return score->parts[r.part].last <= to; });
    at = to;
  }

  std::shared_ptr<const Score> score;
  std::vector<std::size_t> byStart;  // parts that sound, by their first sample
  std::size_t nextStart = 0;
  std::vector<Running> running;       // by part, in the order they were added
  std::size_t at = 0;
};

SoundBuilder::Stream::~Stream() = default;

void SoundBuilder::Stream::Next(float* out, std::size_t n) {
  std::fill(out, out + n, 0.0f);
  const std::size_t from = at;
  mixer->Add(out, n);
  at = std::min(count, at + n);
  for (std::size_t i = from; i < at; ++i) {
    float& s = out[i - from];
    if (!faded) {
      s *= scale;
      continue;
    }
    double level = scale;
    if (fadeSamples > 0) {
      level *= Smooth(double(i) / double(fadeSamples));
      level *= Smooth(double(count - 1 - i) / double(fadeSamples));
    }
    s = float(s * level);
  }
}

std::unique_ptr<SoundBuilder::Stream> SoundBuilder::StreamOf(const std::function<AudioClip()>& recipe, float loudest) {
  Scoring scoring;
  Scoring* outer = std::exchange(gScoring, &scoring);
  recipe();
  gScoring = outer;
  if (!scoring.finished) return nullptr;
  std::unique_ptr<Stream> stream(new Stream);
  stream->mixer = std::make_unique<Stream::Mixer>(std::static_pointer_cast<const Score>(scoring.score));
  stream->count = scoring.sampleCount;
  stream->scale = loudest > 0.0f ? scoring.peak / loudest : 0.0f;
  stream->faded = scoring.faded;
  stream->fadeSamples = scoring.faded ? std::min(scoring.sampleCount / 2, SampleAt(scoring.fade)) : 0;
  return stream;
}

float SoundBuilder::LoudestOf(const std::function<AudioClip()>& recipe) {
  float loudest = 0.0f;
  float* outer = std::exchange(gLoudest, &loudest);
  recipe();
  gLoudest = outer;
  return loudest;
}


SoundBuilder::Plan SoundBuilder::PlanOf(const std::function<AudioClip()>& recipe) {
  Plan plan;
  plan.fingerprint = 0xcbf29ce484222325ull;
  Plan* outer = std::exchange(gPlanning, &plan);
  Scoring* scoring = std::exchange(gScoring, nullptr);
  Note(kVersion, int(AudioClip::kSampleRate));
  recipe();
  gPlanning = outer;
  gScoring = scoring;
  return plan;
}

SoundBuilder::SoundBuilder(double seconds, std::uint32_t seed)
    : sampleCount(SampleAt(seconds)),
      noiseState(seed == 0 ? 0x9e3779b9u : seed),
      rendering(gPlanning == nullptr && gScoring == nullptr) {
  if (rendering) samples.assign(sampleCount, 0.0f);
  else if (gScoring) score = std::make_shared<Score>(Score{.sampleCount = sampleCount, .parts = {}});
  else Note(seconds, seed);
}

void SoundBuilder::Describe(std::initializer_list<double> parameters) {
  if (!gPlanning || rendering) return;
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

void SoundBuilder::AddTone(const Tone& tone) {
  const std::size_t first = SampleAt(tone.start);
  const std::size_t last = std::min(sampleCount, SampleAt(tone.start + tone.length));
  if (score) return score->parts.push_back({.kind = Score::Kind::Tone, .first = first, .last = last, .tone = tone, .noise = {}, .noiseState = 0, .gain = 0.0f, .mixed = nullptr});
  if (!rendering) {
    Note(0, tone.start, tone.length, tone.freqFrom, tone.freqTo, tone.glide, int(tone.wave), tone.gain);
    NoteEnvelope(tone.envelope);
    return Note(tone.vibratoHz, tone.vibratoCents, tone.brightness);
  }
  ToneRun run = StartTone(tone);
  RunTone(tone, run, first, first, last, samples.data(), 0);
}

void SoundBuilder::AddNoise(const Noise& noise) {
  const std::size_t first = SampleAt(noise.start);
  const std::size_t last = std::min(sampleCount, SampleAt(noise.start + noise.length));
  if (score) {
    score->parts.push_back({.kind = Score::Kind::Noise, .first = first, .last = last, .tone = {}, .noise = noise,
                            .noiseState = noiseState, .gain = 0.0f, .mixed = nullptr});
    // The next noise part draws on from where this one leaves the generator.
    for (std::size_t i = first; i < last; ++i) NextNoise(noiseState);
    return;
  }
  if (!rendering) {
    Note(1, noise.start, noise.length, noise.gain);
    NoteEnvelope(noise.envelope);
    return Note(noise.bandFrom, noise.bandTo, noise.resonance, noise.lowpass);
  }
  NoiseRun run = StartNoise(noise, noiseState);
  RunNoise(noise, run, first, first, last, samples.data(), 0);
  noiseState = run.state;
}

void SoundBuilder::Mix(const SoundBuilder& other, double start, float gain) {
  const std::size_t first = SampleAt(start);
  if (score) {
    if (!other.score) return;
    const std::size_t last = std::min(sampleCount, first + other.sampleCount);
    return score->parts.push_back(
        {.kind = Score::Kind::Mix, .first = first, .last = last, .tone = {}, .noise = {}, .noiseState = 0, .gain = gain, .mixed = other.score});
  }
  if (!rendering) return Note(2, other.sampleCount, start, gain);  // the other builder's parts are noted already
  for (std::size_t i = 0; i < other.samples.size() && first + i < samples.size(); ++i)
    samples[first + i] += other.samples[i] * gain;
}

namespace {
float ScaleToPeak(const std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  if (gLoudest) *gLoudest = loudest;
  return loudest > 0.0f ? peak / loudest : 0.0f;
}
}  // namespace

AudioClip SoundBuilder::FinishLoop(std::string name, float peak) const {
  if (score) {
    *gScoring = {.score = score, .sampleCount = sampleCount, .peak = peak, .fade = 0.0, .faded = false, .finished = true};
    return AudioClip(std::move(name), {}, true);
  }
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
  if (score) {
    *gScoring = {.score = score, .sampleCount = sampleCount, .peak = peak, .fade = fade, .faded = true, .finished = true};
    return AudioClip(std::move(name), {}, seamlessLoop);
  }
  if (!rendering) {
    Note(4, peak, fade, seamlessLoop);
    NoteText(name);
    gPlanning->sampleCount = sampleCount;
    gPlanning->seamlessLoop = seamlessLoop;
    return AudioClip(std::move(name), {}, seamlessLoop);
  }
  std::vector<float> out = samples;
  const float scale = ScaleToPeak(out, peak);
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
