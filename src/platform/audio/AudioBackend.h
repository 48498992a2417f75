#pragma once
// Where sound goes: the mixer on a real device, or a silent stand-in that keeps the same
// bookkeeping for tests and for machines without sound. Voice ids are positive and never
// reused, so stopping an old voice cannot cut off a newer sound; 0 means "no voice" and is
// accepted (and ignored) everywhere a voice is taken.
#include <memory>

#include "platform/audio/AudioClip.h"

namespace grel {

class AudioBackend {
 public:
  static constexpr int kNoVoice = 0;

  virtual ~AudioBackend() = default;

  // Opening twice is harmless; true once the back end can play.
  virtual bool Open() = 0;
  virtual void Close() = 0;

  // Starts the clip from its beginning; loop repeats it until stopped. volume is 0..1; pan
  // places it from -1 (left) through 0 (the middle) to 1 (right).
  // Returns the new voice, or kNoVoice when nothing could be played.
  virtual int Play(const AudioClip& clip, bool loop, float volume, float pan = 0.0f) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetVoiceVolume(int voice, float volume) = 0;
  // Moves a voice already playing to another pan (-1..1); a back end without pans ignores it.
  virtual void SetVoicePan(int voice, float pan) {}

  // Scales every voice; 0..1, values outside are clamped.
  virtual void SetMasterVolume(float volume) = 0;
  virtual float MasterVolume() const = 0;

  // Moves the back end's clock on by a frame's unscaled seconds. A device keeps its own time;
  // the silent back end ends its voices by this clock, so a long run does not keep them all.
  virtual void Advance(double seconds) {}

  // An opened back end. Headless gives the silent one; otherwise the mixer, falling back to
  // the silent one with a single warning when no sound device opens.
  static std::unique_ptr<AudioBackend> Create(bool headless);
};

}  // namespace grel
