#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"

namespace grel {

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
  backend.Stop(voice_);
  voice_ = backend.Play(*clip, loop, std::clamp(volume, 0.0f, 1.0f));
}

void AudioSource::Stop() { StopAll(); }

bool AudioSource::IsPlaying() const { return voice_ != AudioBackend::kNoVoice && Audio::Backend().IsPlaying(voice_); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("The sound source on \"" + GetSceneObject().Name() + "\" was given no clip for a one-shot");
    return;
  }
  if (!CanPlay("play a one-shot")) return;
  AudioBackend& backend = Audio::Backend();
  // Forget one-shots that are over, so the list stays as short as what is audible.
  std::erase_if(oneShots_, [&backend](int v) { return !backend.IsPlaying(v); });
  const float level = std::clamp(volume, 0.0f, 1.0f) * std::clamp(volumeScale, 0.0f, 1.0f);
  const int v = backend.Play(*oneShot, false, level);
  if (v != AudioBackend::kNoVoice) oneShots_.push_back(v);
}

void AudioSource::SetVolume(float newVolume) {
  volume = std::clamp(newVolume, 0.0f, 1.0f);
  Audio::Backend().SetVoiceVolume(voice_, volume);
}

void AudioSource::StopAll() {
  AudioBackend& backend = Audio::Backend();
  backend.Stop(voice_);
  voice_ = AudioBackend::kNoVoice;
  for (int v : oneShots_) backend.Stop(v);
  oneShots_.clear();
}

void AudioSource::OnEnable() {
  if (playOnCreate && clip) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::OnDestroyed() { StopAll(); }

}  // namespace grel
