#pragma once
// Sound through the device SDL_mixer opens: the mixer hands its whole output to our MixBus,
// which sums the voices, pans them, and keeps the master bus under its ceiling with headroom
// and a limiter. The device is opened at 44100 Hz, 16-bit stereo, and SDL converts if the
// hardware wants another format, so what the bus makes is what is heard.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixBus.h"

namespace grel {

class MixerAudioBackend : public AudioBackend {
 public:
  static constexpr double kStreamStart = 0.05;
  static constexpr double kStreamAhead = 1.5;

  MixerAudioBackend() = default;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;
  ~MixerAudioBackend() override;

  // Starts SDL's audio subsystem if nobody has, and opens the device.
  // False (with SDL's reason in LastError()) when there is no device.
  bool Open() override;
  // Silences every voice, forgets the clips, closes the device and the subsystem it started.
  void Close() override;
  bool IsOpen() const { return open; }

  // A clip still being made ahead (AudioClip::MakeAhead) gets its voice at once and starts
  // sounding at the first Advance after its samples are there: no frame waits for it. So does
  // a lazy clip that nobody made ahead: its making starts here.
  // A clip that streams starts with its first kStreamStart seconds made; each Advance then
  // makes a little more, until kStreamAhead seconds lie made past where its voices are.
  int Play(const AudioClip& clip, bool loop, float volume, float pan = 0.0f) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVoiceVolume(int voice, float volume) override;
  void SetVoicePan(int voice, float pan) override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return bus.MasterVolume(); }
  void Advance(double seconds) override;

  int VoiceCount() const { return bus.VoiceCount(); }
  // Clips whose samples the bus holds a copy of (one per clip, however often played).
  std::size_t CachedClipCount() const { return clips.size(); }
  const MixBus& Bus() const { return bus; }
  const std::string& LastError() const { return lastError; }

 private:
  static void Feed(void* self, std::uint8_t* stream, int bytes);
  // The bus's voice for one of ours: voices of waiting clips are negative and get a bus voice
  // once they start (none while waiting or once over).
  int BusVoice(int voice) const;

  bool open = false;
  MixBus bus;
  // The samples by clip id: the audio thread reads them, so the bus shares them, and a clip
  // freed by the game while it still sounds plays on to its end.
  std::unordered_map<std::uint64_t, MixBus::Samples> clips;
  struct Waiting {
    const AudioClip* clip;
    bool loop;
    float volume;
    float pan;
  };
  std::unordered_map<int, Waiting> waiting;  // voices whose clips are still being made
  std::unordered_map<int, int> started;      // waiting voices since started, to their bus voice
  std::vector<std::shared_ptr<StreamedSamples>> streaming;  // streamed clips played and not all made
  int nextWaitingVoice = -1;
  std::string lastError;
};

}  // namespace grel
