/*
 * Moves a character from cell to cell and settles what happens to it there. A driver sets a
 * direction and tries a step, which is refused, becomes a bump into something smashable, or claims
 * the next cell and starts a timed movement. Both movements end in the ground check, which
 * attaches the character to the cell below, applies that cell's special rule and makes it idle
 * again, or lets it fall. The cells' occupied flags are shared by all characters, so a claim taken
 * here must be given back on leaving or dying. Hits run beside this and end in a safe spell or in
 * death.
 */
#include "tileworld/GrelCharacterController.h"

#include "platform/core/Motion.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Motion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Body.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleBurst.h"
#include "tileworld/CharacterFeedback.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/IDriveableTile.h"
#include "tileworld/ISmashable.h"
#include "tileworld/ISwitchable.h"
#include "tileworld/PatternSettings.h"
#include "tileworld/Tags.h"
#include "tileworld/TimedDestroy.h"

namespace grel {
namespace {
// A point in the frame of `frame` (the pattern), or in the world when there is none.
Vec3 ToWorld(const Transform* frame, const Vec3& local) { return frame ? frame->PointToWorld(local) : local; }
}  // namespace

// Empty between the release of the old cell in the second half of a step and the landing.
GroundCollider* GrelCharacterController::StandCell() const { return parentGroundCollider.Get(); }
GroundCollider* GrelCharacterController::TargetCell() const { return targetGroundCollider.Get(); }

// Switched off around the character's own line casts, so that they cannot hit its own box.
void GrelCharacterController::SetColliderOn(bool on) {
  if (boxCollider) boxCollider->SetEnabled(on);
}

void GrelCharacterController::SetTrigger(const char* trigger) {
  if (myAnimator) myAnimator->SetTrigger(trigger);
}

void GrelCharacterController::SetAnimationSpeed(float speed) {
  if (myAnimator) myAnimator->speed = speed;
}

std::string GrelCharacterController::CurrentStateName() const {
  return myAnimator ? myAnimator->CurrentStateName(0) : std::string();
}

// Without a clip or a source nothing changes, so a sound already playing goes on.
void GrelCharacterController::PlayClip(const std::shared_ptr<AudioClip>& clip, bool loop) {
  if (!clip || !myAudioSource) return;
  myAudioSource->clip = clip;
  myAudioSource->loop = loop;
  myAudioSource->Play();
}

// Replaces the whole local position, so the body must have no sideways offset of its own.
void GrelCharacterController::SetBodyHeight(float y) {
  if (characterBase) characterBase->SetLocalPosition({0, y, 0});
}

void GrelCharacterController::OnStart() {
  rb = Ref<Body>(GetComponent<Body>());
  boxCollider = Ref<BoxCollider>(GetComponent<BoxCollider>());
  feedback_ = Ref<CharacterFeedback>(GetComponent<CharacterFeedback>());
  // The references above must be set first: the check switches the collider off, and with no
  // ground below it starts the fall at once, which calls the feedback.
  CheckGround();
  originalMoveTime = moveTime;
  if (characterBase) characterBaseScaleY = characterBase->LocalScale().y;
  jump = movementStyle == MovementStyle::DISCRETE_JUMP || movementStyle == MovementStyle::CONTINUOS_JUMP;
}

void GrelCharacterController::AttemptMove() {
  Transform& self = GetTransform();
  Transform* cellTransform = self.Parent();
  GroundCollider* cell = cellTransform ? cellTransform->GetSceneObject().GetComponent<GroundCollider>() : nullptr;
  // The ground check made the cell the character's parent, and this step relies on that.
  if (!cell || !cell->levelTile) return;  // not standing on a linked cell: nothing to step from
  parent = cell->levelTile;
  Transform* frame = parent->Parent();
  self.SetParent(frame, true);

  const float size = PatternSettings::tiledSize;
  // A platform may have carried the character off the grid, so the step starts from where it
  // really is. Elsewhere it starts from the tile's own place, which keeps small position errors
  // from adding up.
  Vec3 start = onMovingPlatform ? self.LocalPosition()
                                : parent->LocalPosition() + Vec3(0, PatternSettings::playerYOffset, 0);
  Vec3 end = start + Vec3(size * float(horizontal), 0, size * float(vertical));

  // The vertical test comes second, so it decides the facing if both directions are set.
  if (horizontal > 0) self.SetLocalEuler({0, 90, 0});
  else if (horizontal < 0) self.SetLocalEuler({0, -90, 0});
  if (vertical > 0) self.SetLocalEuler({0, 0, 0});
  else if (vertical < 0) self.SetLocalEuler({0, -180, 0});

  SetColliderOn(false);
  CastHit hit;
  bool blocked = Physics::CastLine(ToWorld(frame, start + barrierOffset), ToWorld(frame, end + barrierOffset), hit,
                                   barrierLayerMask.value);
  bool refused = false;
  if (blocked) {
    SceneObject& hitObject = hit.collider->GetSceneObject();
    // The smashable component is looked for two levels above the collider that was hit.
    Transform* grand = hitObject.GetTransform().Parent() ? hitObject.GetTransform().Parent()->Parent() : nullptr;
    ISmashable* smashable = grand ? grand->GetSceneObject().GetComponent<ISmashable>() : nullptr;
    if (canSmash && hitObject.HasTag(tags::kSmashable) && smashable) {
      // A bump claims no new cell and keeps the old one. The animation runs at double speed
      // because the bump takes about half a step's time; SmashMovement sets the speed back.
      idle = false;
      smashable->Smash(0.175f);
      horizontal = vertical = 0;
      SetTrigger("Jump");
      SetAnimationSpeed(2);
      PlayClip(jumpSound, false);
      StartRoutine(SmashMovement(start, end));
      if (feedback_) feedback_->Smash(0.5f * moveTime);
    } else {
      refused = true;
    }
  } else if (!OccupyMoveToTile(ToWorld(frame, end))) {
    refused = true;
  } else {
    idle = false;
    // On sliding ground the idle pose set at landing is kept, so the character glides without
    // stepping.
    if (!onSlidingGround) {
      if (jump) SetTrigger("Jump");
      else if (CurrentStateName() != walkAnimationName) SetTrigger("Walk");
    }
    // Remembered for a cell that sends the character back the way it came.
    prevHorizontal = horizontal;
    prevVertical = vertical;
    // Both flags describe the cell being left and were read above, so they are cleared only now.
    // The ground check sets them again if the next cell needs it.
    onMovingPlatform = false;
    onSlidingGround = false;
    if (jump) PlayClip(jumpSound, false);
    else PlayClip(walkSound, true);
    StartRoutine(SmoothMovement(start, end));
  }
  // A refused step puts the character back on its cell with no direction, still idle, so the
  // driver can choose again. It keeps the new facing.
  if (refused) {
    self.SetParent(cellTransform, true);
    horizontal = vertical = 0;
    SetTrigger("Idle");
    self.SetPosition(cellTransform->Position() + Vec3(0, PatternSettings::playerYOffset, 0));
  }
  SetColliderOn(true);
}

// Returns false only for a cell that is already claimed. With no ground at all the step is still
// allowed, and the character falls when it arrives. The collider is left off for the caller to
// switch on again.
bool GrelCharacterController::OccupyMoveToTile(const Vec3& end) {
  SetColliderOn(false);
  CastHit hit;
  if (Physics::CastLine(end + groundOffset, end + Vec3(0, -1, 0) + groundOffset, hit, groundLayerMask.value)) {
    GroundCollider* cell = hit.collider->GetSceneObject().GetComponent<GroundCollider>();
    targetGroundCollider = Ref<GroundCollider>(cell);
    if (!cell) return true;  // ground without a cell marker: stepped onto like open ground
    if (cell->occupied) {
      targetGroundCollider.Reset();
      return false;
    }
    // Claimed when the step begins, not at landing, so two characters cannot head for the same
    // cell.
    cell->occupied = true;
    return true;
  }
  targetGroundCollider.Reset();
  return true;
}

Routine GrelCharacterController::SmoothMovement(Vec3 start, Vec3 end) {
  Transform& self = GetTransform();
  const Vec3 d = end - start;
  float t = Time::FrameTime() / moveTime;
  while (t < 1) {
    if (jump) SetBodyHeight(jumpHeight * std::sin(math::kPi * t));
    self.SetLocalPosition(start + d * t);
    // Past the middle the old cell is freed for others; until then the character holds both cells.
    if (t > 0.5f && parentGroundCollider) {
      parentGroundCollider->occupied = false;
      parentGroundCollider.Reset();
    }
    co_await NextFrame();
    t += Time::FrameTime() / moveTime;
  }
  if (jump) SetBodyHeight(0);
  // The continuous walk keeps the overshoot of its last frame: if t ends at 1.125, it stops an
  // eighth of a step beyond the end. The other styles land exactly.
  if (movementStyle == MovementStyle::CONTINUOS_WALK) self.SetLocalPosition(start + d * t);
  else self.SetLocalPosition(end);
  // Undoes the step time a sliding tile may have set. This must come before the check, which may
  // set a new one for the next slide.
  moveTime = originalMoveTime;
  CheckGround();
}

Routine GrelCharacterController::SmashMovement(Vec3 start, Vec3 end) {
  Transform& self = GetTransform();
  const Vec3 d = end - start;
  float t = Time::FrameTime() / moveTime;
  while (t < 1) {
    SetBodyHeight(jumpHeight * std::sin(math::kPi * t));
    // Goes out to at most half the distance and back: t = 0.25 and t = 0.75 both give a quarter of
    // the way.
    self.SetLocalPosition(start + d * (t < 0.5f ? t : 1 - t));
    co_await NextFrame();
    t += Time::FrameTime() / (0.5f * moveTime);
  }
  SetBodyHeight(0);
  self.SetLocalPosition(start);
  SetAnimationSpeed(1);
  horizontal = vertical = 0;
  // The step took the character out of its cell, and this attaches it again and makes it idle.
  CheckGround();
}

void GrelCharacterController::CheckGround() {
  Transform& self = GetTransform();
  Vec3 p = self.Position();
  SetColliderOn(false);
  CastHit hit;
  if (!Physics::CastLine(p + groundOffset, p + Vec3(0, -1, 0) + groundOffset, hit, groundLayerMask.value)) {
    Falling();
    SetColliderOn(true);
    return;
  }
  SceneObject& cellObject = hit.collider->GetSceneObject();
  self.SetParent(&cellObject.GetTransform(), true);
  // The starting cell has to be claimed here. Later cells were claimed when the step began, so
  // only the reference is handed over.
  if (setFirstParent) {
    parentGroundCollider = Ref<GroundCollider>(cellObject.GetComponent<GroundCollider>());
    if (parentGroundCollider) parentGroundCollider->occupied = true;
    setFirstParent = false;
  } else if (targetGroundCollider) {
    parentGroundCollider = targetGroundCollider;
  }
  idle = true;

  Transform* tile = parentGroundCollider ? parentGroundCollider->levelTile.Get() : nullptr;
  // At most one rule applies; the first matching tag wins.
  if (cellObject.HasTag(tags::kMovingPlatform)) {
    onMovingPlatform = true;
    horizontal = vertical = 0;
  } else if (cellObject.HasTag(tags::kChangeDirection)) {
    skipTurn = true;
    horizontal = -prevHorizontal;
    vertical = -prevVertical;
  } else if (cellObject.HasTag(tags::kSlidingPlatform)) {
    if (auto* drive = tile ? tile->GetSceneObject().GetComponent<IDriveableTile>() : nullptr) {
      horizontal = drive->GetHorizontal();
      vertical = drive->GetVertical();
      skipTurn = true;
      SetTrigger("Idle");
      onSlidingGround = true;
      // The tile's value is used as seconds per cell, so a larger one makes a slower slide.
      moveTime = drive->GetMoveSpeed();
    }
  } else if (cellObject.HasTag(tags::kButtonTile)) {
    // Runs at each ground check, so also after a bump made while standing on the button.
    if (auto* button = tile ? tile->GetSceneObject().GetComponent<ISwitchable>() : nullptr) button->SwitchOn();
  }
  SetColliderOn(true);
}

void GrelCharacterController::PlayIdleAnimation() {
  // Jumping styles are left out because their hop returns to idle by itself.
  if (!jump && CurrentStateName() != idleAnimationName) SetTrigger("Idle");
  if (myAudioSource) myAudioSource->Stop();
}

void GrelCharacterController::Falling() {
  fell_ = true;
  // Fifty units down in the parent's frame, which takes five seconds at the default fall speed.
  Vec3 end = GetTransform().LocalPosition() + Vec3(0, -50, 0);
  SetTrigger("Idle");
  StartRoutine(Fall(end));
  if (feedback_) feedback_->Fall();
}

Routine GrelCharacterController::Fall(Vec3 end) {
  Transform& self = GetTransform();
  auto squared = [&] {
    Vec3 d = self.LocalPosition() - end;
    return glm::dot(d, d);
  };
  float r = squared();
  // Ends only on reaching the end point, so the fall speed must be above zero.
  while (r > FLT_MIN) {
    self.SetLocalPosition(math::StepTowards(self.LocalPosition(), end, fallSpeed * Time::FrameTime()));
    r = squared();
    co_await NextFrame();
  }
  CharacterDead();
}

// Dying in mid-step can leave two cells claimed. Both are freed, or nobody could step onto them
// again.
void GrelCharacterController::CharacterDead() {
  if (parentGroundCollider) {
    parentGroundCollider->occupied = false;
    parentGroundCollider.Reset();
  }
  if (targetGroundCollider) {
    targetGroundCollider->occupied = false;
    targetGroundCollider.Reset();
  }
  GetTransform().SetParent(nullptr, true);
  GetWorld()->Destroy(&GetSceneObject());
}

// ---------------------------------------------------------------- hits and lives

void GrelCharacterController::OnTriggerEntered(Collider& other) {
  if (!other.GetSceneObject().HasTag(tags::kDungeonWeapon) || invincible) return;
  // With 3 lives a hit leaves 2 and starts the safe spell; with 1 it leaves 0 and the character
  // dies.
  --lives;
  if (lives >= 1) {
    LifeLost(lives);
    return;
  }
  if (deathPE) {
    SceneObject* effect = GetWorld()->Copy(deathPE->GetSceneObject(), Vec3(0, 0, 0), math::Identity());
    Vec3 at = GetTransform().Position();
    effect->GetTransform().SetPosition({at.x, 2, at.z});
    auto* timer = effect->GetComponent<TimedDestroy>();
    auto* particles = effect->FindInChildren<ParticleBurst>();
    // Keeps the effect alive as long as its particles.
    if (timer && particles) timer->delay = particles->Lifetime();
    if (feedback_) feedback_->Died(*effect);
  }
  CharacterDead();
}

void GrelCharacterController::LifeLost(int currentLives) {
  // Set before the flashing starts, since that routine runs only while this holds.
  invincible = true;
  currentInvincibleTime = invincibleTime;
  StartRoutine(DisplayDamage());
  if (feedback_) feedback_->Hit();
}

void GrelCharacterController::OnPhysicsStep() {
  if (!invincible) return;
  if (currentInvincibleTime > 0) {
    currentInvincibleTime -= Time::FrameTime();
  } else {
    invincible = false;
    if (feedback_) feedback_->Recovered();
  }
}

Routine GrelCharacterController::DisplayDamage() {
  // Tested once per period, after the normal materials are back, so the flashing never stops on
  // white. With the default time a period is at least 0.375 seconds.
  while (invincible) {
    if (flashWhiteOnDamage)
      for (auto& part : meshParts)
        if (part) part->material = whiteMaterial;
    // One flash is white for a third of its period; reduced motion stretches the period.
    const float period = std::max(3 * displayDamageTime, Motion::MinFlashPeriod());
    co_await WaitSeconds(period / 3);
    // Parts and normal materials are paired by index, so both lists must keep the same order and
    // length.
    if (flashWhiteOnDamage)
      for (std::size_t i = 0; i < meshParts.size() && i < normalMaterials.size(); ++i)
        if (meshParts[i]) meshParts[i]->material = normalMaterials[i];
    co_await WaitSeconds(period * 2 / 3);
  }
}

}  // namespace grel
