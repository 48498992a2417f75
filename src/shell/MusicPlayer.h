#pragma once
// The game's music: one loop at a time, kept across scene loads, crossfaded when a scene asks
// for another (SceneMusic). It plays in the music group, so the player's music volume applies,
// and it stops while the game is held: paused (Hold) or while the window has lost its focus.
// Fades run on unscaled time, so a paused game (time scale 0) still fades its music.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace grel {

class AudioSource;
class World;

class MusicPlayer : public Behaviour {
 public:
  static Ref<MusicPlayer> instance;

  float crossfadeSeconds = 1.2f;
  float resumeFadeSeconds = 0.4f;  // fade-in after a pause

  // The world's music player, made (and kept across scenes) on first use.
  static MusicPlayer& In(World& world);

  // Crossfades to the loop; the same loop again changes nothing; none fades the music out.
  void PlayLoop(std::shared_ptr<AudioClip> clip);
  // Stops the music while held; it starts again, fading in, when the hold is released.
  void Hold(bool held);
  bool IsHeld() const { return pauseHeld_ || focusHeld_; }

  const std::shared_ptr<AudioClip>& CurrentLoop() const { return current_; }
  // The source playing the current loop, or null.
  AudioSource* Playing() const;
  AudioSource* Fading() const;

  void OnCreate() override;
  void OnFrame() override;

 private:
  void MakeSources();
  void StartCurrent(float fadeSeconds);
  void UpdateHold(bool wasHeld);

  Ref<AudioSource> sources_[2];
  int playing_ = 0;  // index of the source of the current loop
  std::shared_ptr<AudioClip> current_;
  float fadeIn_ = 1.0f, fadeOut_ = 1.0f;  // 0..1 progress of each
  float fadeOutFrom_ = 0.0f;              // the outgoing loop's volume when it began to fade
  float fadeInSeconds_ = 1.0f;
  bool pauseHeld_ = false, focusHeld_ = false;
};

}  // namespace grel
