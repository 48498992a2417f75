/*
 * Fills the type registry with the tile world's components, so that code holding only a name can
 * reach a class, its fields and its methods. Each chain starts with Register, which ties a class
 * to a string, and goes on with Field and Method, which tie further strings to member pointers.
 * Enums get their value names just before the first type that has a field of that enum, and the
 * shared character base is registered ahead of the two controllers that inherit from it. The
 * strings are separate from the C++ identifiers, so renaming a member leaves its registered name
 * as it was.
 */
#include "tileworld/TileWorldTypes.h"

#include "platform/data/FieldCodec.h"
#include "tileworld/Bullet.h"
#include "tileworld/CharacterFeedback.h"
#include "tileworld/EnemyAssets.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/GrelCharacterController.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/ImpactMoment.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/Slime.h"
#include "tileworld/TimedDestroy.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/ui/UiImage.h"

namespace grel {

// Enemy assets go first, then the component types. A new component needs its own chain here, and a
// new field or method needs a line in its class's chain before it can be found by name.
void RegisterTileWorldTypes() {
  RegisterEnemyAssets();
  TypeRegistry::Register<GroundCollider>("GroundCollider")
      .Field("occupied", &GroundCollider::occupied)
      .Field("levelTile", &GroundCollider::levelTile);
  // Initialize is listed as a method, so it can be called by its string as well as directly.
  TypeRegistry::Register<LevelTiles>("LevelTiles")
      .Field("levelTilePrefab", &LevelTiles::levelTilePrefab)
      .Field("myPrefab", &LevelTiles::myPrefab)
      .Method("Initialize", &LevelTiles::Initialize);
  // TimedDestroy::OnStart passes the string "Destruct" to ScheduleCall, so the name given here has
  // to stay identical to that one; changing either alone would leave the delayed call without its
  // method.
  TypeRegistry::Register<TimedDestroy>("TimedDestroy")
      .Field("delay", &TimedDestroy::delay)
      .Method("Destruct", &TimedDestroy::Destruct);
  TypeRegistry::Register<GrelObjectPool>("GrelObjectPool").Field("isPersistant", &GrelObjectPool::isPersistant);
  // The five event fields and the five methods stand in matching order, from nextLevelEvents with
  // EndLevel to playerDeadEvents with PlayerDead. The methods take part in lookups by name, as
  // EndLevel::NextLevel does with FindMethodOwner and TypeRegistry::Invoke.
  TypeRegistry::Register<GrelManager>("GrelManager")
      .Field("isPersistant", &GrelManager::isPersistant)
      .Field("nextLevelEvents", &GrelManager::nextLevelEvents)
      .Field("potSmashEvents", &GrelManager::potSmashEvents)
      .Field("coinPickupEvents", &GrelManager::coinPickupEvents)
      .Field("lifeLostEvents", &GrelManager::lifeLostEvents)
      .Field("playerDeadEvents", &GrelManager::playerDeadEvents)
      .Method("EndLevel", &GrelManager::EndLevel)
      .Method("SmashPot", &GrelManager::SmashPot)
      .Method("PickupCoin", &GrelManager::PickupCoin)
      .Method("PlayerLifeLost", &GrelManager::PlayerLifeLost)
      .Method("PlayerDead", &GrelManager::PlayerDead);

  using Style = GrelCharacterController::MovementStyle;
  // Each enumerator is paired with its text form, and the text repeats the enumerator's spelling
  // exactly, "CONTINUOS" included. A new style needs a pair here too, or it has no name.
  RegisterEnum<Style>({{Style::DISCRETE_JUMP, "DISCRETE_JUMP"},
                       {Style::DISCRETE_WALK, "DISCRETE_WALK"},
                       {Style::CONTINUOS_JUMP, "CONTINUOS_JUMP"},
                       {Style::CONTINUOS_WALK, "CONTINUOS_WALK"}});
  using C = GrelCharacterController;
  // This is the base of both the player and the AI controller, registered before them. A field
  // added here serves both, so it should not be repeated in their chains.
  TypeRegistry::Register<C>("GrelCharacterController")
      .Field("movementStyle", &C::movementStyle)
      .Field("barrierLayerMask", &C::barrierLayerMask)
      .Field("barrierOffset", &C::barrierOffset)
      .Field("groundLayerMask", &C::groundLayerMask)
      .Field("groundOffset", &C::groundOffset)
      .Field("myAnimator", &C::myAnimator)
      .Field("idleAnimationName", &C::idleAnimationName)
      .Field("walkAnimationName", &C::walkAnimationName)
      .Field("jumpAnimationName", &C::jumpAnimationName)
      .Field("landAnimationName", &C::landAnimationName)
      .Field("moveTime", &C::moveTime)
      .Field("characterBase", &C::characterBase)
      .Field("jumpHeight", &C::jumpHeight)
      .Field("fallSpeed", &C::fallSpeed)
      .Field("canSmash", &C::canSmash)
      .Field("deathPE", &C::deathPE)
      .Field("activate", &C::activate)
      .Field("lives", &C::lives)
      .Field("flashWhiteOnDamage", &C::flashWhiteOnDamage)
      .Field("whiteMaterial", &C::whiteMaterial)
      .Field("meshParts", &C::meshParts)
      .Field("normalMaterials", &C::normalMaterials)
      .Field("myAudioSource", &C::myAudioSource)
      .Field("walkSound", &C::walkSound)
      .Field("jumpSound", &C::jumpSound)
      .Method("CheckGround", &C::CheckGround);
  // Sounds and bursts come in the same five kinds: hit, shield, ready, smash and fall. A new kind
  // of feedback therefore needs a line in both groups. The motion settings and fallMoment follow
  // them.
  TypeRegistry::Register<CharacterFeedback>("CharacterFeedback")
      .Field("body", &CharacterFeedback::body)
      .Field("audioSource", &CharacterFeedback::audioSource)
      .Field("hitSound", &CharacterFeedback::hitSound)
      .Field("shieldSound", &CharacterFeedback::shieldSound)
      .Field("readySound", &CharacterFeedback::readySound)
      .Field("smashSound", &CharacterFeedback::smashSound)
      .Field("fallSound", &CharacterFeedback::fallSound)
      .Field("hitBurst", &CharacterFeedback::hitBurst)
      .Field("shieldBurst", &CharacterFeedback::shieldBurst)
      .Field("readyBurst", &CharacterFeedback::readyBurst)
      .Field("smashBurst", &CharacterFeedback::smashBurst)
      .Field("fallBurst", &CharacterFeedback::fallBurst)
      .Field("recoil", &CharacterFeedback::recoil)
      .Field("lunge", &CharacterFeedback::lunge)
      .Field("tumble", &CharacterFeedback::tumble)
      .Field("fallShrink", &CharacterFeedback::fallShrink)
      .Field("fallMoment", &CharacterFeedback::fallMoment);
  // Only fields are listed, no methods, so nothing on this type can be called by name through this
  // chain.
  TypeRegistry::Register<ImpactMoment>("ImpactMoment")
      .Field("delay", &ImpactMoment::delay)
      .Field("flash", &ImpactMoment::flash)
      .Field("flashAlpha", &ImpactMoment::flashAlpha)
      .Field("flashSeconds", &ImpactMoment::flashSeconds)
      .Field("shake", &ImpactMoment::shake)
      .Field("shakeSeconds", &ImpactMoment::shakeSeconds)
      .Field("slowSeconds", &ImpactMoment::slowSeconds)
      .Field("slowPace", &ImpactMoment::slowPace)
      .Field("remainsSeconds", &ImpactMoment::remainsSeconds)
      .Field("rise", &ImpactMoment::rise)
      .Field("spin", &ImpactMoment::spin)
      .Field("whiteMaterial", &ImpactMoment::whiteMaterial)
      .Field("whiteSeconds", &ImpactMoment::whiteSeconds);
  // Inherits names the base, so this chain lists just what the player adds: the tap and drag
  // settings. Movement, lives and sounds stay in the base's chain.
  TypeRegistry::Register<GrelPlayerController>("GrelPlayerController")
      .Inherits<C>()
      .Field("tapToMove", &GrelPlayerController::tapToMove)
      .Field("dragThreshold", &GrelPlayerController::dragThreshold)
      .Field("touchDragTime", &GrelPlayerController::touchDragTime);

  using Target = GrelAIController::TargetType;
  // The value names are registered before GrelAIController, whose targetType field uses them.
  RegisterEnum<Target>({{Target::Type1, "Type1"}, {Target::Type2, "Type2"}, {Target::Type3, "Type3"}});
  // Built like the player's chain: the base by Inherits, then the two settings that belong to the
  // AI alone.
  TypeRegistry::Register<GrelAIController>("GrelAIController")
      .Inherits<C>()
      .Field("targetType", &GrelAIController::targetType)
      .Field("movementDelay", &GrelAIController::movementDelay);
  TypeRegistry::Register<Bullet>("Bullet")
      .Field("moveSpeed", &Bullet::moveSpeed)
      .Field("maxDistanceInTiles", &Bullet::maxDistanceInTiles);
  // bulletRange and bulletSpeed are the slime's own fields, registered apart from
  // maxDistanceInTiles and moveSpeed on Bullet.
  TypeRegistry::Register<Slime>("Slime")
      .Field("attackTime", &Slime::attackTime)
      .Field("attackTileRange", &Slime::attackTileRange)
      .Field("bulletRange", &Slime::bulletRange)
      .Field("bulletSpeed", &Slime::bulletSpeed)
      .Field("barrel", &Slime::barrel)
      .Field("bullet", &Slime::bullet);
}

}  // namespace grel
