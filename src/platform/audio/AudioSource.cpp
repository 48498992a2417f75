/*
 * Plays sounds for a scene object by holding voice ids from the current back end: voice_ for the
 * clip started by Play(), oneShots_ for the others. Volumes pass through SoundGroups::Effective
 * before they reach the back end, which applies its master volume separately. The constructor and
 * destructor maintain a list of live sources, which RefreshAllVolumes() walks to update voices
 * already sounding. Disabling and destroying both end in StopAll().
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"

namespace grel {
namespace {
// Every source that exists, so a change of a group's volume reaches the sounds playing. Never
// freed: templates held in statics free their sources at exit, after any static list would be.
std::vector<AudioSource*>& LiveSources() {
  static auto* sources = new std::vector<AudioSource*>();
  return *sources;
}
}  // namespace

AudioSource::AudioSource() { LiveSources().push_back(this); }

AudioSource::~AudioSource() { std::erase(LiveSources(), this); }

void AudioSource::RefreshAllVolumes() {
  for (AudioSource* source : LiveSources()) source->RefreshVolume();
}

void AudioSource::RefreshVolume() {
  AudioBackend& backend = Audio::Backend();
  backend.SetVoiceVolume(voice_, SoundGroups::Effective(group, volume));
  // Each one-shot keeps its own scale, which is combined again with the current volume: volume 0.5
  // and scale 0.5 hand 0.25 to the group.
  for (const OneShot& s : oneShots_) backend.SetVoiceVolume(s.voice, SoundGroups::Effective(group, volume * s.scale));
}

// The text in what completes the warning's sentence, so callers pass a verb phrase.
bool AudioSource::CanPlay(const char* what) const {
  if (!IsActiveAndEnabled()) {
    Log::Warning(std::string("The sound source on \"") + GetSceneObject().Name() + "\" cannot " + what +
                 ": it is not active and enabled");
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("The sound source on \"" + GetSceneObject().Name() + "\" has no clip to play");
    return;
  }
  if (!CanPlay("play")) return;
  AudioBackend& backend = Audio::Backend();
  // Stopping the old voice first keeps the source to one clip at a time; before the first Play()
  // voice_ is 0, which is ignored.
  backend.Stop(voice_);
  voice_ = backend.Play(*clip, loop, SoundGroups::Effective(group, volume));
}

void AudioSource::Stop() { StopAll(); }

// The back end has to be asked, because voice_ keeps its id after the clip has ended by itself.
bool AudioSource::IsPlaying() const { return voice_ != AudioBackend::kNoVoice && Audio::Backend().IsPlaying(voice_); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("The sound source on \"" + GetSceneObject().Name() + "\" was given no clip for a one-shot");
    return;
  }
  if (!CanPlay("play a one-shot")) return;
  AudioBackend& backend = Audio::Backend();
  // Forget one-shots that are over, so the list stays as short as what is audible.
  std::erase_if(oneShots_, [&backend](const OneShot& s) { return !backend.IsPlaying(s.voice); });
  const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
  const int v = backend.Play(*oneShot, false, SoundGroups::Effective(group, volume * scale));
  // A one-shot that got no voice is not listed, as there would be nothing to stop or rescale
  // later.
  if (v != AudioBackend::kNoVoice) oneShots_.push_back({v, scale});
}

void AudioSource::SetVolume(float newVolume) {
  volume = std::clamp(newVolume, 0.0f, 1.0f);
  // The field keeps the plain volume and only the back end gets the group's share, so repeated
  // group changes do not compound.
  Audio::Backend().SetVoiceVolume(voice_, SoundGroups::Effective(group, volume));
}

void AudioSource::StopAll() {
  AudioBackend& backend = Audio::Backend();
  backend.Stop(voice_);
  voice_ = AudioBackend::kNoVoice;
  for (const OneShot& s : oneShots_) backend.Stop(s.voice);
  oneShots_.clear();
}

void AudioSource::OnEnable() {
  // Testing clip here spares a source without one the warning from Play() at each enabling.
  if (playOnCreate && clip) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::OnDestroyed() { StopAll(); }

}  // namespace grel
