#pragma once
// A back end that plays nothing but keeps track of what would be heard: voices end once
// their clip's length has passed on a clock moved by Advance(), looping voices run until
// stopped. Tests read the counts; machines without sound run on it unchanged.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace grel {

class SilentAudioBackend : public AudioBackend {
 public:
  bool Open() override { return true; }
  // Ends every voice.
  void Close() override;

  int Play(const AudioClip& clip, bool loop, float volume, float pan = 0.0f) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVoiceVolume(int voice, float volume) override;
  void SetVoicePan(int voice, float pan) override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return masterVolume; }

  // Moves the clock on by that many seconds (negative values are ignored).
  void Advance(double seconds) override;
  double Now() const { return now; }

  int PlayCount() const { return playCount; }
  // Stop() calls that ended a voice still playing.
  int StopCount() const { return stopCount; }
  // Clip names in the order they were played (the newest few thousand).
  const std::vector<std::string>& PlayedClips() const { return playedClips; }
  // Volume of a voice not yet over, or -1 for one that is over or was never made.
  float VoiceVolume(int voice) const;
  // Pan a voice not yet over was started with, or 0.
  float VoicePan(int voice) const;
  int PlayingCount() const;

 private:
  struct Voice {
    double start;
    double length;
    bool loop;
    bool stopped;
    float volume;
    float pan;
  };

  std::unordered_map<int, Voice> voices;
  int nextVoice = 1;
  double now = 0.0;
  float masterVolume = 1.0f;
  int playCount = 0;
  int stopCount = 0;
  std::vector<std::string> playedClips;
};

}  // namespace grel
