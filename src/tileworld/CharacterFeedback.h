#pragma once
// How a character's changes of state look and sound, beside the rules that make them: a hit
// throws the body back with a cry and sparks; the safe moments after it pulse with a shimmer and
// a ring of light, and end with a chime; a smash lunges into the pot with a puff of dust at the
// blow; a fall tumbles the body away into the dark with a whistle and dust at the rim. Each is a
// motion of the visible body, a sound and a burst of particles. None of it touches the
// character's place, colliders, timings or events: the character controller calls these as the
// changes happen, and a character without this component plays its rules alone.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace grel {

class AudioClip;
class AudioSource;
class ParticleBurst;

class CharacterFeedback : public Behaviour {
 public:
  Ref<Transform> body;  // the visible body (the pivot the hop lifts): only its turn and size move
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> hitSound, shieldSound, readySound, smashSound, fallSound;
  Ref<ParticleBurst> hitBurst, shieldBurst, readyBurst, smashBurst, fallBurst;
  float recoil = 30.0f;      // degrees the body is thrown back by a hit
  float lunge = 20.0f;       // degrees it leans into a smash
  float tumble = 720.0f;     // degrees per second it turns over as it falls
  float fallShrink = 0.8f;   // seconds for a falling body to shrink away
  // Copied where a fall begins (a flash and a shake: the run is lost); none for a character
  // whose fall is no loss.
  Ref<Transform> fallMoment;

  void OnStart() override;

  void Hit();        // a life lost; the character is safe from hits from now
  void Recovered();  // safe no more
  void Smash(float seconds);  // bumping into a pot and back over `seconds`
  void Fall();       // no ground under the feet
  // The last life lost: a death effect with an ImpactMoment takes over a copy of the body, which
  // goes with the character.
  void Died(SceneObject& effect);

  // What the player saw and heard last (for tests and tools).
  enum class Change { None, Hit, Recovered, Smash, Fall, Died };
  Change LastChange() const { return last_; }
  bool Moving() const { return moving_; }

 private:
  void Play(const std::shared_ptr<AudioClip>& clip);
  static void Burst(const Ref<ParticleBurst>& burst);
  void Begin(Routine motion, Change change);
  void SetPose(float leanDegrees, float turnDegrees, const Vec3& scale);
  void SafeBeat(float t);  // the pulse of the safe moments, `t` seconds in
  Routine Recoil();
  Routine Pop();
  Routine Lunge(float seconds);
  Routine Tumble();

  Quat rest_ = math::Identity();
  Vec3 restScale_{1, 1, 1};
  bool haveRest_ = false;
  bool safe_ = false;
  bool moving_ = false;
  RoutineHandle motion_{};
  Change last_ = Change::None;
};

}  // namespace grel
