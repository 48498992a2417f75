/*
 * Turns a scene object's sound settings into voices on the current audio back end, and keeps them
 * in step with volume changes until they stop. Play, PlayAt and PlayOneShot check that the source
 * may sound, work out a pan and gain from a place in the camera's view, then ask the back end for
 * a voice. The source holds that back end only weakly, so later changes and stops go through
 * VoicesBackend first. The place's gain is remembered for each sound, because a volume refresh has
 * to multiply it in again.
 */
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

// Has to leave the list before the memory goes, or the next RefreshAllVolumes would follow a
// dangling pointer.
AudioSource::~AudioSource() { std::erase(LiveSources(), this); }

void AudioSource::RefreshAllVolumes() {
  for (AudioSource* source : LiveSources()) source->RefreshVolume();
}

std::shared_ptr<AudioBackend> AudioSource::VoicesBackend() {
  std::shared_ptr<AudioBackend> backend = voicesOn_.lock();
  if (!backend) {
    // An id means something only to the back end that issued it; kept any longer, it could match
    // an unrelated voice on a newer one.
    voice_ = AudioBackend::kNoVoice;
    oneShots_.clear();
  }
  return backend;
}

void AudioSource::RefreshVolume() {
  const std::shared_ptr<AudioBackend> on = VoicesBackend();
  if (!on) return;
  AudioBackend& backend = *on;
  backend.SetVoiceVolume(voice_, SoundGroups::Effective(group, volume * placeGain_));
  // A one-shot's scale already holds its place's gain, so placeGain_, which belongs to the clip,
  // stays out of this product.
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

std::optional<AudioSource::Place> AudioSource::PlaceOf(const Vec3& world) {
  const Camera* camera = Camera::Primary();
  if (!camera) return std::nullopt;
  const Vec3 view = camera->WorldToViewport(world);
  // The negated comparison also turns away a depth that is NaN, which a plain "z <= 0" test would
  // let through.
  if (!(view.z > 0.0f) || !std::isfinite(view.x) || !std::isfinite(view.y)) return std::nullopt;
  // How far off screen, in screen widths and heights beyond its edges.
  const float off = std::hypot(std::max(0.0f, std::fabs(view.x - 0.5f) - 0.5f), std::max(0.0f, std::fabs(view.y - 0.5f) - 0.5f));
  // At view.x 0.75 the pan is 0.5 * 0.8 = 0.4 and the gain 1; at view.x 2, one screen past the
  // right edge, the pan stops at 0.8 and the gain is 1/3.
  return Place{.pan = std::clamp((view.x - 0.5f) * 2.0f, -1.0f, 1.0f) * kPanWidth, .gain = 1.0f / (1.0f + 2.0f * off)};
}

AudioSource::Place AudioSource::PlaceAt(const Vec3& world) const {
  if (group != SoundGroup::Effects) return {.pan = pan};
  return PlaceOf(world).value_or(Place{.pan = pan});
}

AudioSource::Place AudioSource::OwnPlace() const {
  if (!panByPlace) return {.pan = pan};
  return PlaceAt(GetSceneObject().GetTransform().Position());
}

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("The sound source on \"" + GetSceneObject().Name() + "\" has no clip to play");
    return;
  }
  if (!CanPlay("play")) return;
  Start(OwnPlace());
}

void AudioSource::PlayAt(const Vec3& world) {
  if (!clip) {
    Log::Warning("The sound source on \"" + GetSceneObject().Name() + "\" has no clip to play");
    return;
  }
  if (!CanPlay("play")) return;
  Start(PlaceAt(world));
}

void AudioSource::Start(const Place& place) {
  // A back end that still lives is the current one: only the audio slot owns back ends.
  if (const std::shared_ptr<AudioBackend> on = VoicesBackend()) on->Stop(voice_);
  // Stored as well as used, since RefreshVolume and SetVolume need it for as long as this clip
  // sounds.
  placeGain_ = place.gain;
  voice_ = Audio::Backend().Play(*clip, loop, SoundGroups::Effective(group, volume * placeGain_), place.pan);
  voicesOn_ = Audio::Handle();
}

void AudioSource::Stop() { StopAll(); }

bool AudioSource::IsPlaying() const {
  // Being const, this cannot forget stale ids as VoicesBackend does, so it checks the weak pointer
  // itself.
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
  const Place place = OwnPlace();
  const float scale = std::clamp(volumeScale, 0.0f, 1.0f) * place.gain;
  const int v = backend.Play(*oneShot, false, SoundGroups::Effective(group, volume * scale), place.pan);
  if (v == AudioBackend::kNoVoice) return;
  oneShots_.push_back({v, scale});
  // Pointing at the current back end is sound here because VoicesBackend, called above, has
  // already dropped the ids of one that is gone.
  voicesOn_ = Audio::Handle();
}

void AudioSource::SetVolume(float newVolume) {
  volume = std::clamp(newVolume, 0.0f, 1.0f);
  if (const std::shared_ptr<AudioBackend> on = VoicesBackend())
    on->SetVoiceVolume(voice_, SoundGroups::Effective(group, volume * placeGain_));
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
  // Testing the clip first keeps a source without one from logging Play's warning at each enable.
  if (playOnCreate && clip) Play();
}

void AudioSource::OnStart() {
  if (!playOnCreate || !IsPlaying()) return;
  const std::shared_ptr<AudioBackend> on = VoicesBackend();
  if (!on) return;
  const Place place = OwnPlace();
  on->SetVoicePan(voice_, place.pan);
  // RefreshVolume reads placeGain_, so the new gain must be in place before that call.
  placeGain_ = place.gain;
  RefreshVolume();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::OnDestroyed() { StopAll(); }

}  // namespace grel
