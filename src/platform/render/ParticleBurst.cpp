/*
 * Throws, moves and ages the particles of an effect. Play only marks a burst as pending; the next
 * Simulate or EmitPending emits it from the transform of that moment. Simulate then handles
 * looping, moves the particles and drops those whose time is up.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace grel {
namespace {
// Each new effect takes the next seed, so effects created together do not look alike.
std::uint32_t gNextSeed = 12345;
constexpr float kGravity = 9.81f;
}  // namespace

ParticleBurst::ParticleBurst() : random_(gNextSeed++) { LiveList<ParticleBurst>::Add(*this); }
ParticleBurst::~ParticleBurst() { LiveList<ParticleBurst>::Remove(*this); }

void ParticleBurst::OnEnable() {
  if (playOnCreate) Play();
}

void ParticleBurst::OnDisable() { Clear(); }

void ParticleBurst::OnFrame() { Simulate(Time::FrameTime()); }

void ParticleBurst::Play() {
  pendingBurst_ = true;
  playing_ = true;
  sinceBurst_ = 0;
}

void ParticleBurst::Stop() {
  pendingBurst_ = false;
  playing_ = false;
}

void ParticleBurst::Clear() {
  particles_.clear();
  pendingBurst_ = false;
}

bool ParticleBurst::IsPlaying() const { return pendingBurst_ || (loop && playing_) || !particles_.empty(); }

float ParticleBurst::Uniform(float min, float max) {
  return std::uniform_real_distribution<float>(min, max)(random_);
}

void ParticleBurst::EmitPending() {
  if (!pendingBurst_) return;
  // Cleared before emitting, so whichever of Simulate and the renderer comes second adds nothing.
  pendingBurst_ = false;
  Emit(burstCount);
}

void ParticleBurst::Emit(int count) {
  const Transform& t = GetTransform();
  const Vec3 origin = t.Position();
  const Quat rotation = t.Rotation();
  const float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * math::kDeg2Rad);
  for (int i = 0; i < count; ++i) {
    // Uniform over the spherical cap: cosine of the angle from up is uniform.
    const float cosTheta = Uniform(cosSpread, 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Uniform(0.0f, 2.0f * math::kPi);
    const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Particle p;
    p.position = origin;
    p.velocity = rotation * local * (startSpeed * Uniform(0.55f, 1.0f));
    p.rotation = math::FromEuler({Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)});
    Vec3 axis(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    p.spinAxis = glm::length(axis) > 1e-3f ? glm::normalize(axis) : Vec3(0, 1, 0);
    p.spinSpeed = Uniform(90.0f, 400.0f);
    p.age = 0;
    // The random factor only shortens a life: 0.8 seconds becomes 0.56 to 0.8.
    p.lifetime = std::max(lifetime, 0.0f) * Uniform(0.7f, 1.0f);
    particles_.push_back(p);
  }
}

void ParticleBurst::Simulate(float seconds) {
  EmitPending();
  // `loop` is read here, not latched by Play: code that makes an effect sets it after the
  // component has already started playing.
  if (loop && playing_) {
    sinceBurst_ += seconds;
    if (lifetime > 0 && sinceBurst_ >= lifetime) {
      // The remainder carries over to keep the rhythm, but a long step still gives one burst: 1.9
      // seconds at a lifetime of 0.8 leaves 0.3.
      sinceBurst_ = std::fmod(sinceBurst_, lifetime);
      Emit(burstCount);
    }
  }
  // A step of zero has already thrown any pending burst; only the motion is skipped.
  if (seconds <= 0) return;
  const Vec3 fall(0, -gravity * kGravity * seconds, 0);
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity += fall;
    p.position += p.velocity * seconds;
    // Normalizing stops rounding errors from building up in the rotation over many frames.
    p.rotation = glm::normalize(math::AngleAxis(p.spinSpeed * seconds, p.spinAxis) * p.rotation);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

Color ParticleBurst::ColorOf(const Particle& p) const {
  // A zero lifetime counts as fully aged, which avoids dividing by zero.
  return math::Lerp(startColor, endColor, p.lifetime > 0 ? p.age / p.lifetime : 1.0f);
}

float ParticleBurst::SizeOf(const Particle& p) const {
  return math::Lerp(startSize, endSize, p.lifetime > 0 ? p.age / p.lifetime : 1.0f);
}

}  // namespace grel
