/*
 * Crossfades between two looping sources that swap roles: playing_ is the index of the incoming
 * one, and the other fades out. PlayLoop() swaps them, StartCurrent() restarts the incoming source
 * from silence, and OnFrame() moves both fades on. Pause and focus have separate hold flags,
 * joined by IsHeld(), and held music restarts only when both are clear.
 */
#include "shell/MusicPlayer.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace grel {

Ref<MusicPlayer> MusicPlayer::instance;

MusicPlayer& MusicPlayer::In(World& world) {
  if (MusicPlayer* live = instance.Get(); live && live->GetWorld() == &world) return *live;
  instance.Reset();  // one of another world (tests) does not count
  SceneObject* object = world.CreateObject("Music");
  auto* player = object->AddComponent<MusicPlayer>();
  instance = Ref<MusicPlayer>(player);
  world.KeepAcrossScenes(object);
  player->MakeSources();
  return *player;
}

void MusicPlayer::OnCreate() {
  if (RegisterFirstInstance(*this, instance, true)) MakeSources();
}

void MusicPlayer::MakeSources() {
  for (int i = 0; i < 2; ++i) {
    // In() and OnCreate() may both call this for the same player, so a slot already filled is left
    // alone.
    if (sources_[i]) continue;
    SceneObject* child = GetWorld()->CreateObject(i == 0 ? "Loop A" : "Loop B", &GetTransform());
    auto* source = child->AddComponent<AudioSource>();
    source->group = SoundGroup::Music;
    source->loop = true;
    source->volume = 0.0f;
    sources_[i] = Ref<AudioSource>(source);
  }
}

AudioSource* MusicPlayer::Playing() const { return sources_[playing_].Get(); }

AudioSource* MusicPlayer::Fading() const { return sources_[1 - playing_].Get(); }

void MusicPlayer::PlayLoop(std::shared_ptr<AudioClip> clip) {
  if (clip == current_) return;
  // The loop that was playing fades out from the volume it had reached.
  playing_ = 1 - playing_;
  // The index has already been swapped: if playing_ went from 0 to 1, Fading() is now source 0,
  // the one heard until now.
  AudioSource* old = Fading();
  fadeOutFrom_ = old && old->IsPlaying() ? old->volume : 0.0f;
  fadeOut_ = 0.0f;
  current_ = std::move(clip);
  StartCurrent(crossfadeSeconds);
}

void MusicPlayer::StartCurrent(float fadeSeconds) {
  AudioSource* source = Playing();
  if (!source) return;
  fadeIn_ = 0.0f;
  // The lower bound matters because OnFrame() divides by this value.
  fadeInSeconds_ = std::max(fadeSeconds, 0.01f);
  // After two quick changes this source may still be fading out its older loop, which is cut off
  // here.
  source->Stop();
  // While held, the new loop is only remembered in current_; UpdateHold() starts it on release.
  if (!current_ || IsHeld()) return;
  source->volume = 0.0f;
  source->clip = current_;
  source->Play();
}

void MusicPlayer::Hold(bool held) {
  const bool was = IsHeld();
  pauseHeld_ = held;
  UpdateHold(was);
}

void MusicPlayer::UpdateHold(bool wasHeld) {
  // Only a change of the combined state acts: when focus returns during a pause, the music stays
  // stopped.
  if (IsHeld() == wasHeld) return;
  if (IsHeld()) {
    for (auto& s : sources_)
      if (s) s->Stop();
    // Marks the fade-out as finished, so on release only the current loop comes back.
    fadeOut_ = 1.0f;
  } else {
    StartCurrent(resumeFadeSeconds);
  }
}

void MusicPlayer::OnFrame() {
  if (Input::FocusLost() || Input::FocusGained()) {
    const bool was = IsHeld();
    // If focus is lost and regained within one frame, the window counts as focused.
    focusHeld_ = Input::FocusLost() && !Input::FocusGained();
    UpdateHold(was);
  }
  const float dt = Time::UnscaledFrameTime();
  if (AudioSource* in = Playing(); in && in->IsPlaying() && fadeIn_ < 1.0f) {
    fadeIn_ = std::min(1.0f, fadeIn_ + dt / fadeInSeconds_);
    in->SetVolume(fadeIn_);
  }
  if (AudioSource* out = Fading(); out && fadeOut_ < 1.0f) {
    fadeOut_ = std::min(1.0f, fadeOut_ + dt / std::max(crossfadeSeconds, 0.01f));
    // With fadeOutFrom_ at 0.8 and a quarter of the fade done, the volume is 0.8 * 0.75 = 0.6.
    if (fadeOut_ >= 1.0f) out->Stop();
    else if (out->IsPlaying()) out->SetVolume(fadeOutFrom_ * (1.0f - fadeOut_));
  }
}

}  // namespace grel
