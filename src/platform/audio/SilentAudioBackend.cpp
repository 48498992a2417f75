/*
 * Keeps voices as records against a clock of its own and renders no sound. Play stamps a voice
 * with the present time and its clip's length, IsPlaying compares them, and only Advance moves the
 * clock on. Advance also removes voices that are over, after which their ids count as unknown.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

namespace grel {
namespace {
constexpr std::size_t kPlayedLimit = 4000;
}  // namespace

// Voices are marked, not erased, so their volume and pan can be read until the next Advance.
void SilentAudioBackend::Close() {
  for (auto& [id, voice] : voices) voice.stopped = true;
}

int SilentAudioBackend::Play(const AudioClip& clip, bool loop, float volume, float pan) {
  const int id = nextVoice++;
  // A looping empty clip would never be heard; treat it like a one-shot that is already over.
  voices[id] = Voice{now, clip.Length(), loop && clip.SampleCount() > 0, false, std::clamp(volume, 0.0f, 1.0f),
                    std::clamp(pan, -1.0f, 1.0f)};
  ++playCount;
  // At 4000 names the oldest 2000 go in one move; playCount still counts them.
  if (playedClips.size() >= kPlayedLimit) playedClips.erase(playedClips.begin(), playedClips.begin() + kPlayedLimit / 2);
  playedClips.push_back(clip.Name());
  return id;
}

void SilentAudioBackend::Stop(int voice) {
  // Keeps stopCount to voices that were really sounding, and keeps the lookup below from creating
  // an entry for an unknown id.
  if (!IsPlaying(voice)) return;
  voices[voice].stopped = true;
  ++stopCount;
}

bool SilentAudioBackend::IsPlaying(int voice) const {
  const auto it = voices.find(voice);
  if (it == voices.end() || it->second.stopped) return false;
  // A one-shot of length 2 started at 10 is over once the clock reads 12.
  return it->second.loop || now - it->second.start < it->second.length;
}

void SilentAudioBackend::SetVoiceVolume(int voice, float volume) {
  const auto it = voices.find(voice);
  if (it != voices.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void SilentAudioBackend::SetVoicePan(int voice, float pan) {
  const auto it = voices.find(voice);
  if (it != voices.end()) it->second.pan = std::clamp(pan, -1.0f, 1.0f);
}

void SilentAudioBackend::SetMasterVolume(float volume) { masterVolume = std::clamp(volume, 0.0f, 1.0f); }

void SilentAudioBackend::Advance(double seconds) {
  if (seconds > 0.0) now += seconds;
  // Forget voices that are over so a long run does not keep every sound ever played.
  std::erase_if(voices, [this](const auto& entry) {
    const Voice& v = entry.second;
    return v.stopped || (!v.loop && now - v.start >= v.length);
  });
}

float SilentAudioBackend::VoiceVolume(int voice) const {
  const auto it = voices.find(voice);
  // Stored volumes are clamped to 0..1, so -1 can only mean an unknown voice.
  return it == voices.end() ? -1.0f : it->second.volume;
}

float SilentAudioBackend::VoicePan(int voice) const {
  const auto it = voices.find(voice);
  return it == voices.end() ? 0.0f : it->second.pan;
}

int SilentAudioBackend::PlayingCount() const {
  return int(std::count_if(voices.begin(), voices.end(), [this](const auto& e) { return IsPlaying(e.first); }));
}

}  // namespace grel
