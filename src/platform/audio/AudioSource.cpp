#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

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

std::shared_ptr<AudioBackend> AudioSource::VoicesBackend() {
  std::shared_ptr<AudioBackend> backend = voicesOn_.lock();
  if (!backend) {
    voice_ = AudioBackend::kNoVoice;
    oneShots_.clear();
  }
  return backend;
}

void AudioSource::RefreshVolume() {
  const std::shared_ptr<AudioBackend> on = VoicesBackend();
  if (!on) return;
  AudioBackend& backend = *on;
  backend.SetVoiceVolume(voice_, SoundGroups::Effective(group, volume));
  for (const OneShot& s : oneShots_) backend.SetVoiceVolume(s.voice, SoundGroups::Effective(group, volume * s.scale));
}

bool AudioSource::CanPlay(const char* what) const {
  if (!IsActiveAndEnabled()) {
    Log::Warning(std::string("The sound source on \"") + GetSceneObject().Name() + "\" cannot " + what +
                 ": it is not active and enabled");
    return false;
  }
  return true;
}

std::optional<float> AudioSource::PanOf(const Vec3& world) {
  const Camera* camera = Camera::Primary();
  if (!camera) return std::nullopt;
  const Vec3 view = camera->WorldToViewport(world);
  if (!(view.z > 0.0f) || !std::isfinite(view.x)) return std::nullopt;
  return std::clamp((view.x - 0.5f) * 2.0f, -1.0f, 1.0f) * kPanWidth;
}

float AudioSource::PlacePan() const {
  if (!panByPlace || group != SoundGroup::Effects) return pan;
  return PanOf(GetSceneObject().GetTransform().Position()).value_or(pan);
}

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("The sound source on \"" + GetSceneObject().Name() + "\" has no clip to play");
    return;
  }
  if (!CanPlay("play")) return;
  Start(PlacePan());
}

void AudioSource::PlayAt(const Vec3& world) {
  if (!clip) {
    Log::Warning("The sound source on \"" + GetSceneObject().Name() + "\" has no clip to play");
    return;
  }
  if (!CanPlay("play")) return;
  Start(group == SoundGroup::Effects ? PanOf(world).value_or(pan) : pan);
}

void AudioSource::Start(float startPan) {
  // A back end that still lives is the current one: only the audio slot owns back ends.
  if (const std::shared_ptr<AudioBackend> on = VoicesBackend()) on->Stop(voice_);
  voice_ = Audio::Backend().Play(*clip, loop, SoundGroups::Effective(group, volume), startPan);
  voicesOn_ = Audio::Handle();
}

void AudioSource::Stop() { StopAll(); }

bool AudioSource::IsPlaying() const {
  if (voice_ == AudioBackend::kNoVoice) return false;
  const std::shared_ptr<AudioBackend> on = voicesOn_.lock();
  return on && on->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("The sound source on \"" + GetSceneObject().Name() + "\" was given no clip for a one-shot");
    return;
  }
  if (!CanPlay("play a one-shot")) return;
  AudioBackend& backend = Audio::Backend();
  // Forget one-shots that are over, so the list stays as short as what is audible.
  if (VoicesBackend()) std::erase_if(oneShots_, [&backend](const OneShot& s) { return !backend.IsPlaying(s.voice); });
  const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
  const int v = backend.Play(*oneShot, false, SoundGroups::Effective(group, volume * scale), PlacePan());
  if (v == AudioBackend::kNoVoice) return;
  oneShots_.push_back({v, scale});
  voicesOn_ = Audio::Handle();
}

void AudioSource::SetVolume(float newVolume) {
  volume = std::clamp(newVolume, 0.0f, 1.0f);
  if (const std::shared_ptr<AudioBackend> on = VoicesBackend())
    on->SetVoiceVolume(voice_, SoundGroups::Effective(group, volume));
}

// Never reaches for the current back end: at exit this runs after it may have been torn down.
void AudioSource::StopAll() {
  if (const std::shared_ptr<AudioBackend> on = VoicesBackend()) {
    on->Stop(voice_);
    for (const OneShot& s : oneShots_) on->Stop(s.voice);
  }
  voice_ = AudioBackend::kNoVoice;
  oneShots_.clear();
}

void AudioSource::OnEnable() {
  if (playOnCreate && clip) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::OnDestroyed() { StopAll(); }

}  // namespace grel
