#pragma once
// A mono sound at 44100 Hz, held as float samples in [-1, 1]. Clips never change once made,
// so back ends may cache whatever they convert a clip into under its Id().
// A clip may be made lazily: its length is known at once, its samples are made (or read from a
// cache) the first time something asks for them, so a run that plays nothing makes nothing.
// A long lazy clip may also stream: a player then takes its samples as they are made, a block
// at a time (Stream()), instead of waiting for all of them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/StreamedSamples.h"

namespace grel {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr const char* kAssetKind = "sound";

  // seamlessLoop marks a clip made so that its last sample runs on into its first.
  AudioClip(std::string name, std::vector<float> samples, bool seamlessLoop = false);
  // A clip of `sampleCount` samples that `make` makes when they are first asked for.
  AudioClip(std::string name, std::size_t sampleCount, bool seamlessLoop, std::function<std::vector<float>()> make);
  // The same, and it streams: `open` gives what makes its samples in order, the same ones
  // `make` makes whole.
  AudioClip(std::string name, std::size_t sampleCount, bool seamlessLoop, std::function<std::vector<float>()> make,
            std::function<std::unique_ptr<SampleSource>()> open);
  // 16-bit PCM, full scale 32767.
  static AudioClip FromInt16(std::string name, const std::vector<std::int16_t>& samples,
                             bool seamlessLoop = false);

  const std::string& Name() const { return name; }
  // Makes the samples of a lazy clip first.
  const std::vector<float>& Samples() const;
  // Known without making anything.
  std::size_t SampleCount() const { return sampleCount; }
  // Seconds.
  double Length() const { return double(sampleCount) / kSampleRate; }
  // False for a lazy clip whose samples nothing has asked for yet.
  bool SamplesMade() const { return !make && !ahead.valid(); }
  // Starts making a lazy clip's samples on a thread of their own, so that they are there when
  // first asked for instead of holding the frame that asks; nothing for a clip already made or
  // being made, and nothing where there are no threads (the browser).
  void MakeAhead() const;
  // True while MakeAhead's thread has the samples.
  bool MakingAhead() const { return ahead.valid(); }
  // True when Samples() returns at once: made, or made ahead and finished.
  bool Ready() const;
  bool SeamlessLoop() const { return seamlessLoop; }
  bool Streams() const { return bool(open) || bool(stream); }
  // The streamed samples, one set for the clip however often it plays (made samples stay made);
  // null for a clip that does not stream. Only the game's thread calls it.
  std::shared_ptr<StreamedSamples> Stream() const;
  // Largest absolute sample value.
  float Peak() const;
  // Unique per clip made (copies share it, since they hold the same samples).
  std::uint64_t Id() const { return id; }

  // Samples clamped to [-1, 1] and scaled to 16 bits.
  std::vector<std::int16_t> ToInt16() const;
  // A whole 16-bit mono WAV file in memory.
  std::vector<std::uint8_t> ToWav() const;
  // Writes ToWav() to the file; false (and an error in the log) when it cannot be written.
  bool WriteWav(const std::filesystem::path& path) const;

 private:
  std::string name;
  mutable std::vector<float> samples;
  mutable std::function<std::vector<float>()> make;  // empty once the samples are there
  mutable std::shared_future<std::vector<float>> ahead;  // the samples being made by MakeAhead
  mutable std::function<std::unique_ptr<SampleSource>()> open;  // empty once the stream is open
  mutable std::shared_ptr<StreamedSamples> stream;
  std::size_t sampleCount;
  bool seamlessLoop;
  std::uint64_t id;
};

}  // namespace grel
