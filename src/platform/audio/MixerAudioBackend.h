#pragma once
// Sound through SDL_mixer. Each clip is converted to a mixer chunk the first time it is
// played and kept until Close(); channels are added when all are busy.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace grel {

class MixerAudioBackend : public AudioBackend {
 public:
  MixerAudioBackend() = default;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;
  ~MixerAudioBackend() override;

  // Starts SDL's audio subsystem if nobody has, and opens the device at 44100 Hz.
  // False (with SDL's reason in LastError()) when there is no device.
  bool Open() override;
  // Halts every voice, frees the chunks, closes the device and the subsystem it started.
  void Close() override;
  bool IsOpen() const { return open; }

  // A clip still being made ahead (AudioClip::MakeAhead) gets its voice at once and starts
  // sounding at the first Advance after its samples are there: no frame waits for it.
  int Play(const AudioClip& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVoiceVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return masterVolume; }
  void Advance(double seconds) override;

  int ChannelCount() const { return int(channelVoice.size()); }
  std::size_t CachedChunkCount() const { return chunks.size(); }
  const std::string& LastError() const { return lastError; }

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const;
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;

  Mix_Chunk* ChunkFor(const AudioClip& clip);
  // A channel with nothing on it, adding channels when all are busy; -1 at the limit.
  int FreeChannel();
  // The channel the voice is on, or -1 when that channel has moved on to another voice.
  int ChannelOf(int voice) const;
  // Puts the clip on a free channel as `voice`; false when it cannot.
  bool Start(const AudioClip& clip, bool loop, float volume, int voice);

  bool open = false;
  float masterVolume = 1.0f;
  int nextVoice = 1;
  std::unordered_map<std::uint64_t, ChunkPtr> chunks;  // by clip id
  std::vector<int> channelVoice;                       // voice last started on each channel
  std::unordered_map<int, int> voiceChannel;           // only voices still owning their channel
  struct Waiting {
    const AudioClip* clip;
    bool loop;
    float volume;
  };
  std::unordered_map<int, Waiting> waiting;  // voices whose clips are still being made
  std::string lastError;
};

}  // namespace grel
