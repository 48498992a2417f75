#pragma once
// The game's own mix: every voice summed in floats, each mono clip placed left or right by its
// pan, then one master bus that every sound shares. The bus leaves headroom (kHeadroom) and ends
// in a look-ahead peak limiter, so that music under a burst of effects never goes past kCeiling
// (-1 dBFS) and never clips; the limiter turns the level down over kLookahead frames before a
// peak arrives and lets it back up over about kReleaseSeconds.
//
// A device's audio thread calls Render; the game's thread starts, stops and turns voices. Every
// call takes the bus's lock, so either may run at any time. Offline (tests, the bench) Render is
// simply called in a loop.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/StreamedSamples.h"

namespace grel {

class MixBus {
 public:
  static constexpr float kCeiling = 0.891251f;  // -1 dBFS
  static constexpr float kHeadroom = 0.5f;      // -6 dB on the sum, before the limiter
  static constexpr int kLookahead = 64;         // frames (1.5 ms at 44100 Hz)
  static constexpr double kReleaseSeconds = 0.15;
  static constexpr int kSampleRate = 44100;

  using Samples = std::shared_ptr<const std::vector<float>>;

  MixBus();

  // Starts mono samples from their beginning; volume 0..1, pan -1 (left) .. 1 (right), both
  // clamped. Returns a voice id (positive, never reused), or 0 when there is nothing to play.
  int Play(Samples samples, bool loop, float volume, float pan);
  // The same for samples still being made: the voice plays what is made and waits, silent,
  // where the making has not reached yet; a loop comes round only after the whole length.
  int PlayStreamed(std::shared_ptr<StreamedSamples> streamed, bool loop, float volume, float pan);
  void Stop(int voice);
  void StopAll();
  bool IsPlaying(int voice) const;
  // The voice glides to the new volume over the next block rendered, so no step clicks.
  void SetVolume(int voice, float volume);
  // The voice moves to the new pan over the next block rendered, as volumes do.
  void SetPan(int voice, float pan);
  void SetMasterVolume(float volume);
  float MasterVolume() const;
  int VoiceCount() const;

  // Mixes the next `frames` stereo frames (left, right interleaved) into `out`, overwriting it.
  void Render(float* out, std::size_t frames);
  // The same as 16-bit samples (full scale 32767).
  void RenderInt16(std::int16_t* out, std::size_t frames);

  // The limiter's gain now (1: not limiting).
  float LimiterGain() const;

  // How a mono sound at that pan reaches each side: 1 on both at the centre, the far side
  // falling away along a quarter cosine as the sound moves over.
  static void PanGains(float pan, float& left, float& right);

 private:
  struct Voice {
    int id;
    Samples samples;
    std::shared_ptr<StreamedSamples> streamed;  // instead of samples
    std::size_t position;
    bool loop;
    float volume;   // target
    float current;  // where the last block ended
    float left, right;          // targets
    float nowLeft, nowRight;    // where the last block ended
  };

  void RenderLocked(float* out, std::size_t frames);
  int Start(Voice v, float volume, float pan);
  float Limit(float& left, float& right);

  mutable std::mutex lock_;
  std::vector<Voice> voices_;
  int nextVoice_ = 1;
  float master_ = 1.0f;
  // The look-ahead line: frames waiting to leave, and the gain each one needs.
  std::vector<float> delayLeft_, delayRight_, delayNeed_;
  std::size_t delayAt_ = 0;
  float gain_ = 1.0f;
  float releaseStep_;
};

}  // namespace grel
