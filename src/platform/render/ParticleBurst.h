#pragma once
// A small burst of particles: tiny tumbling cubes thrown out in a cone around the object's up
// axis, falling under gravity and fading from startColor to endColor over their life. It plays
// whenever its object becomes active (a fresh copy of an effect template bursts at once, and so
// does a pooled one taken out again) and is simulated in the frame hooks, in scaled time, so a
// paused game freezes it.
//
// The burst is thrown from where the object is at its first simulation (or drawing), not where
// it was created, so an effect copied at the origin and then moved bursts at its new place.
// Every particle lives at most lifetime seconds.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/LiveList.h"
#include "platform/render/Material.h"

namespace grel {

class ParticleBurst : public Behaviour {
 public:
  struct Particle {
    Vec3 position;   // world units
    Vec3 velocity;   // world units per second
    Quat rotation;
    Vec3 spinAxis;
    float spinSpeed;  // degrees per second
    float age;        // seconds
    float lifetime;   // seconds
  };

  float lifetime = 0.8f;  // seconds
  int burstCount = 24;
  float startSpeed = 4.0f;     // world units per second
  float startSize = 0.18f;     // cube edge, world units
  float endSize = 0.04f;
  Color startColor{1.0f, 0.86f, 0.55f, 1.0f};
  Color endColor{0.92f, 0.38f, 0.12f, 0.0f};  // colour over life
  float gravity = 1.0f;        // multiple of 9.81 world units per second squared, downward
  float spreadAngle = 55.0f;   // half-angle of the cone around up, degrees (180: all round)
  bool loop = false;           // when set, a new burst every lifetime seconds
  bool playOnCreate = true;
  std::shared_ptr<Material> material;  // null: the palette's "Particle"

  ParticleBurst();
  ~ParticleBurst() override;

  void OnEnable() override;
  void OnDisable() override;  // a deactivated effect ends: its particles go
  void OnFrame() override;

  void Play();   // a burst at the next simulation; with loop, keeps bursting
  void Stop();   // no more bursts; live particles finish their lives
  void Clear();  // removes every particle and any pending burst
  bool IsPlaying() const;
  float Lifetime() const { return lifetime; }
  int ParticleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }

  // Advances by `seconds`; the frame hook calls it with the scaled frame time.
  void Simulate(float seconds);
  // Throws a pending burst now (the renderer calls it so a burst shows the frame it starts).
  void EmitPending();

  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  static const std::vector<ParticleBurst*>& All() { return LiveList<ParticleBurst>::All(); }

 private:
  friend class LiveList<ParticleBurst>;
  void Emit(int count);
  float Uniform(float min, float max);

  int liveIndex_ = -1;
  std::vector<Particle> particles_;
  bool pendingBurst_ = false;
  bool playing_ = false;
  float sinceBurst_ = 0;
  // Effects draw from their own generator so that they never shift the game's random sequence.
  std::minstd_rand random_;
};

}  // namespace grel
