#pragma once
// A character of the dungeon game (the player or an enemy): stands on one ground cell, steps one
// cell at a time, smashes pots, rides and reacts to special cells, falls off the edge, and takes
// hits from "DungeonWeapon" colliders. Drivers (player input, enemy decisions) choose the steps.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"

namespace grel {

class Animator;
class AudioClip;
class AudioSource;
class BoxCollider;
class CharacterFeedback;
class GroundCollider;
struct Material;
class MeshDrawer;
class Body;

class GrelCharacterController : public Behaviour {
 public:
  enum class MovementStyle { DISCRETE_JUMP = 0, DISCRETE_WALK = 1, CONTINUOS_JUMP = 2, CONTINUOS_WALK = 3 };

  // The board's axes run opposite to the world's (set by the floor mode for every character).
  static inline bool flipVerticalInput = false;
  static inline bool flipHorizontalInput = false;

  MovementStyle movementStyle = MovementStyle::DISCRETE_JUMP;
  LayerMask barrierLayerMask;
  Vec3 barrierOffset{0, 0, 0};  // pattern-local units
  LayerMask groundLayerMask;
  Vec3 groundOffset{0, 0, 0};   // world units
  Ref<Animator> myAnimator;
  bool idle = true;
  std::string idleAnimationName;
  std::string walkAnimationName;
  std::string jumpAnimationName;
  std::string landAnimationName;
  float moveTime = 0.4f;        // seconds per cell step
  Ref<Transform> characterBase; // the visible body, lifted for the hop arc
  float jumpHeight = 0;
  float fallSpeed = 10;         // units per second
  Ref<BoxCollider> boxCollider;
  bool setFirstParent = true;
  bool canSmash = false;
  Ref<Transform> deathPE;       // template of the death effect
  bool activate = false;
  int lives = 1;
  bool flashWhiteOnDamage = false;
  std::shared_ptr<Material> whiteMaterial;
  std::vector<Ref<MeshDrawer>> meshParts;
  std::vector<std::shared_ptr<Material>> normalMaterials;
  Ref<AudioSource> myAudioSource;
  std::shared_ptr<AudioClip> walkSound;
  std::shared_ptr<AudioClip> jumpSound;

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnTriggerEntered(Collider& other) override;

  void CheckGround();
  void PlayIdleAnimation();

  // Read access for drivers' tests and the modes.
  int Horizontal() const { return horizontal; }
  int Vertical() const { return vertical; }
  bool SkipTurn() const { return skipTurn; }
  bool IsInvincible() const { return invincible; }
  bool HasFallen() const { return fell_; }  // it went over an edge or into a hole
  GroundCollider* StandCell() const;
  GroundCollider* TargetCell() const;
  float OriginalMoveTime() const { return originalMoveTime; }

 protected:
  // Sets the direction of the next step (drivers and tests).
  void SetDirection(int h, int v) {
    horizontal = h;
    vertical = v;
  }
  void AttemptMove();
  virtual void LifeLost(int currentLives);
  virtual void CharacterDead();

  Ref<Body> rb;
  int horizontal = 0;
  int vertical = 0;
  int prevHorizontal = 0;
  int prevVertical = 0;
  Ref<Transform> parent;  // the level tile under the character when its last step was tried
  bool onMovingPlatform = false;
  bool onSlidingGround = false;
  bool skipTurn = false;
  Ref<GroundCollider> parentGroundCollider;

 private:
  bool OccupyMoveToTile(const Vec3& end);
  Routine SmoothMovement(Vec3 start, Vec3 end);
  Routine SmashMovement(Vec3 start, Vec3 end);
  Routine Fall(Vec3 end);
  Routine DisplayDamage();
  void Falling();
  void SetColliderOn(bool on);
  void SetTrigger(const char* trigger);
  void SetAnimationSpeed(float speed);
  std::string CurrentStateName() const;
  void PlayClip(const std::shared_ptr<AudioClip>& clip, bool loop);
  void SetBodyHeight(float y);

  float originalMoveTime = 0.4f;
  float characterBaseScaleY = 1;
  bool jump = false;
  bool invincible = false;
  bool fell_ = false;
  float invincibleTime = 1.5f;
  float currentInvincibleTime = 0;
  float displayDamageTime = 0.125f;
  Ref<GroundCollider> targetGroundCollider;
  Ref<CharacterFeedback> feedback_;  // how changes of state look and sound, when the character has it
};

}  // namespace grel
