/*
 * Holds a clip's samples, or the means to make them, and turns them into 16-bit PCM and WAV bytes.
 * A lazy clip starts with `make`; MakeAhead moves it into the future `ahead`, and Samples()
 * empties whichever is set into `samples`. Peak and the conversions go through Samples(), so they
 * can trigger or wait for that work. Streaming runs beside this with its own source. The const
 * methods change mutable members without a lock.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <utility>

#include "platform/core/Log.h"

namespace grel {
namespace {
// Atomic, so clips constructed on different threads still get different ids.
std::atomic<std::uint64_t> gNextId{1};

// Little-endian writes into a buffer already sized for them.
void PutU16(std::uint8_t* at, std::uint32_t v) {
  // 44100 is 0xAC44, so it is stored as 44 then AC.
  at[0] = std::uint8_t(v & 0xff);
  at[1] = std::uint8_t((v >> 8) & 0xff);
}

void PutU32(std::uint8_t* at, std::uint32_t v) {
  PutU16(at, v & 0xffff);
  PutU16(at + 2, v >> 16);
}

void PutTag(std::uint8_t* at, const char* tag) {
  // Exactly four characters are copied, without a terminator, so shorter names need padding, as in
  // "fmt ".
  for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(tag[i]);
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, bool seamlessLoop)
    : name(std::move(name)),
      samples(std::move(samples)),
      sampleCount(this->samples.size()),
      seamlessLoop(seamlessLoop),
      id(gNextId++) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, bool seamlessLoop,
                     std::function<std::vector<float>()> make)
    : name(std::move(name)), make(std::move(make)), sampleCount(sampleCount), seamlessLoop(seamlessLoop), id(gNextId++) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, bool seamlessLoop,
                     std::function<std::vector<float>()> make, std::function<std::unique_ptr<SampleSource>()> open)
    : AudioClip(std::move(name), sampleCount, seamlessLoop, std::move(make)) {
  this->open = std::move(open);
}

std::shared_ptr<StreamedSamples> AudioClip::Stream() const {
  if (open) {
    // The exchange empties `open` before calling it, so opening is tried once; after a failure the
    // clip no longer counts as streaming.
    std::unique_ptr<SampleSource> source = std::exchange(open, nullptr)();
    if (source) stream = std::make_shared<StreamedSamples>(sampleCount, std::move(source));
    else Log::Error("Sound \"" + name + "\" could not be streamed; it is made whole when played");
  }
  return stream;
}

void AudioClip::MakeAhead() const {
#if defined(__EMSCRIPTEN__)
  return;  // the browser build has no threads: the clip is made when first played
#endif
  if (!make) return;
  // Taking `make` out leaves `ahead` as the one source of the samples. A shared future keeps the
  // clip copyable.
  ahead = std::async(std::launch::async, std::exchange(make, nullptr)).share();
}

bool AudioClip::Ready() const {
  // A zero wait only polls, so this never blocks.
  if (ahead.valid()) return ahead.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  return !make;
}

const std::vector<float>& AudioClip::Samples() const {
  if (make || ahead.valid()) {
    // get() waits if the thread is still working. Emptying the member first is what makes
    // SamplesMade() true afterwards.
    samples = ahead.valid() ? std::exchange(ahead, {}).get() : std::exchange(make, nullptr)();
    // The length was told before the samples existed; it stays what was told.
    if (samples.size() != sampleCount) {
      Log::Error("Sound \"" + name + "\" was made with " + std::to_string(samples.size()) + " samples where " +
                 std::to_string(sampleCount) + " were expected");
      samples.resize(sampleCount, 0.0f);
    }
  }
  return samples;
}

AudioClip AudioClip::FromInt16(std::string name, const std::vector<std::int16_t>& samples, bool seamlessLoop) {
  std::vector<float> converted(samples.size());
  std::transform(samples.begin(), samples.end(), converted.begin(), [](std::int16_t s) { return float(s) / 32767.0f; });
  return AudioClip(std::move(name), std::move(converted), seamlessLoop);
}

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : Samples()) peak = std::max(peak, std::fabs(s));
  return peak;
}

std::vector<std::int16_t> AudioClip::ToInt16() const {
  const std::vector<float>& from = Samples();
  std::vector<std::int16_t> out(from.size());
  std::transform(from.begin(), from.end(), out.begin(), [](float s) {
    // Clamping comes first so the product fits 16 bits: 1.5 gives 32767, 0.5 gives 16384, and -1
    // gives -32767.
    return std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  return out;
}

std::vector<std::uint8_t> AudioClip::ToWav() const {
  const std::vector<std::int16_t> pcm = ToInt16();
  const auto dataBytes = std::uint32_t(pcm.size() * 2);
  std::vector<std::uint8_t> out(44 + dataBytes);
  std::uint8_t* p = out.data();
  PutTag(p, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36. One second of sound
  // has 88200 data bytes, giving 88236 here.
  PutU32(p + 4, 36 + dataBytes);
  PutTag(p + 8, "WAVE");
  PutTag(p + 12, "fmt ");
  PutU32(p + 16, 16);               // format chunk size
  PutU16(p + 20, 1);                // integer PCM
  PutU16(p + 22, 1);                // mono
  PutU32(p + 24, kSampleRate);
  PutU32(p + 28, kSampleRate * 2);  // bytes per second
  PutU16(p + 32, 2);                // bytes per frame
  PutU16(p + 34, 16);               // bits per sample
  PutTag(p + 36, "data");
  PutU32(p + 40, dataBytes);
  // The unsigned cast keeps the two's complement bits, so -1 is written as FF FF.
  for (std::size_t i = 0; i < pcm.size(); ++i) PutU16(p + 44 + 2 * i, std::uint16_t(pcm[i]));
  return out;
}

bool AudioClip::WriteWav(const std::filesystem::path& path) const {
  const std::vector<std::uint8_t> wav = ToWav();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
  // Catches both a file that did not open and a write that failed.
  if (!file) {
    Log::Error("Could not write sound file " + path.string());
    return false;
  }
  return true;
}

}  // namespace grel
