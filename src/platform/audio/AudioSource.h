#pragma once
// A sound emitter on a scene object: one current clip that can be started, restarted and
// stopped, plus fire-and-forget one-shots. Everything it plays stops when it is disabled, its
// object is deactivated, or either is destroyed, so no sound outlives its source. A source can
// outlive the back end its voices were made on (a replaced one, or one torn down first at
// exit): those voices went with it, and the source then stops and changes nothing.
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundGroups.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace grel {

class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;  // 0..1, read when a sound starts
  // Plays the clip whenever the source wakes up: when it is created and each time it is
  // enabled again after having been disabled (which stopped it).
  bool playOnCreate = false;
  SoundGroup group = SoundGroup::Effects;
  // -1 (left) .. 1 (right), used when the sound's place gives none.
  float pan = 0.0f;
  // An effect is placed left or right, and turned down off screen, by where its object is when
  // it starts (PlaceOf); music, a source on the camera itself, and one whose object is nowhere
  // in particular (a mode's manager: panByPlace off) play at `pan`.
  bool panByPlace = true;

  // Starts `clip` from its beginning, cutting off what the source was playing before.
  // Without a clip, or while the source is not active and enabled, nothing plays (a warning).
  void Play();
  // Play(), placed left or right by that world point instead of the source's own place (a
  // manager's source playing the sound of a coin where the coin was), panByPlace or not.
  void PlayAt(const Vec3& world);
  // Stops the clip and every one-shot of this source.
  void Stop();
  // True while the clip started by Play() is still sounding (one-shots do not count).
  bool IsPlaying() const;
  // Plays another clip once over whatever is playing, at volume × the source's volume.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Changes the volume of the sound already playing too.
  void SetVolume(float newVolume);

  // The back end's voice of the current clip, or AudioBackend::kNoVoice.
  int Voice() const { return voice_; }

  // Where a sound at that world point is heard: its pan, by its place across the primary
  // camera's view (a little narrower than the screen, so nothing sounds from one ear only), and
  // a gain that is 1 on screen and falls the further off screen it is (a third at one screen
  // beyond), so a whole board of hazards does not sound as if at the player's feet. Nothing
  // when there is no camera or the point is not in front of it.
  struct Place {
    float pan = 0.0f;
    float gain = 1.0f;
  };
  static std::optional<Place> PlaceOf(const Vec3& world);
  static constexpr float kPanWidth = 0.8f;

  // Brings every live source's sounds to its current volume (after a group's change).
  static void RefreshAllVolumes();

  AudioSource();
  ~AudioSource() override;
  void OnEnable() override;
  // A sound started on creation is placed again here, once the object has been put where it
  // belongs (a copy is made at its template's place and moved after).
  void OnStart() override;
  void OnDisable() override;
  void OnDestroyed() override;

 private:
  bool CanPlay(const char* what) const;
  void Start(const Place& place);
  // The place of this source's sounds: its object's, or `pan` at full gain.
  Place OwnPlace() const;
  Place PlaceAt(const Vec3& world) const;
  void StopAll();
  void RefreshVolume();
  // The back end this source's voices are on, or null once it has gone (the voices are then
  // forgotten). Every voice of the source is on the same one.
  std::shared_ptr<AudioBackend> VoicesBackend();

  struct OneShot {
    int voice;
    float scale;  // the one-shot's volume scale times its place's gain
  };
  int voice_ = 0;
  float placeGain_ = 1.0f;  // of the current clip
  std::vector<OneShot> oneShots_;
  std::weak_ptr<AudioBackend> voicesOn_;
};

}  // namespace grel
