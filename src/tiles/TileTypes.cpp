/*
 * Tells the type registry about the level tiles and their helper components: the name each class
 * goes by, the base whose fields it shares, and the fields and methods that can be reached by
 * text. One public function runs the material setup and then a group function per family of tiles.
 * The quoted names are a contract with whatever refers to them as text, so renaming a C++ member
 * does not by itself call for a new string, while changing a string breaks those references.
 */
#include "tiles/TileTypes.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Material.h"
#include "tiles/AudioClipRepo.h"
#include "tiles/TileAssets.h"
#include "tiles/ButtonTile.h"
#include "tiles/ChoppingBlock.h"
#include "tiles/Coin.h"
#include "tiles/CoinSpin.h"
#include "tiles/Door.h"
#include "tiles/DriveArrow.h"
#include "tiles/EnemySpawnPoint.h"
#include "tiles/FireTile.h"
#include "tiles/FlameFlicker.h"
#include "tiles/FloatingText.h"
#include "tiles/GoalPointer.h"
#include "tiles/HazardWarning.h"
#include "tiles/MovingPlatform.h"
#include "tiles/PayoutAnchor.h"
#include "tiles/Pot.h"
#include "tiles/Shooter.h"
#include "platform/render/MeshDrawer.h"
#include "tiles/SlabLook.h"
#include "tiles/SlidingGround.h"
#include "tiles/Sway.h"
#include "tiles/SlidingGroundCorner.h"
#include "tiles/SlidingGroundStraight.h"
#include "tiles/Spikes.h"
#include "tiles/TouchSound.h"
#include "tiles/WeaponStand.h"
#include "tileworld/LevelTiles.h"

namespace grel {
namespace {

void RegisterPickups() {
  // Pot::Smash schedules its burst with the text "DestroyMe", the same text as the method name
  // here, so the two must be changed together. The pot's height is a static constant shared by all
  // pots and is therefore no field.
  TypeRegistry::Register<Pot>("Pot")
      .Inherits<LevelTiles>()
      .Field("destructionPE", &Pot::destructionPE)
      .Method("DestroyMe", &Pot::DestroyMe);
  TypeRegistry::Register<Coin>("Coin");
  TypeRegistry::Register<FloatingText>("FloatingText")
      .Field("animator", &FloatingText::animator)
      .Method("Remove", &FloatingText::Remove);
}

void RegisterTimedHazards() {
  // These two fields share their names with nothing but text: Spikes has a spikeUp of its own,
  // which is a bool holding the tile's state.
  TypeRegistry::Register<AudioClipRepo>("AudioClipRepo")
      .Field("spikeUp", &AudioClipRepo::spikeUp)
      .Field("spikeDown", &AudioClipRepo::spikeDown);
  // The speeds, heights and phase belong together. With the defaults the part travels 2 units,
  // which takes about 0.13 seconds up (2 / 15) and 0.2 seconds down (2 / 10), well inside the 2
  // second phase; a slow speed or a long travel can outlast a short phase. The found spike part
  // and the clock are private working state and stay out of the list.
  TypeRegistry::Register<Spikes>("Spikes")
      .Inherits<LevelTiles>()
      .Field("phaseTime", &Spikes::phaseTime)
      .Field("spikeUpY", &Spikes::spikeUpY)
      .Field("spikeDownY", &Spikes::spikeDownY)
      .Field("spikeMoveUpSpeed", &Spikes::spikeMoveUpSpeed)
      .Field("spikeMoveDownSpeed", &Spikes::spikeMoveDownSpeed)
      .Field("spikeUp", &Spikes::spikeUp)
      .Field("myAudio", &Spikes::myAudio)
      .Method("SetSpikeState", &Spikes::SetSpikeState);
  // The phase and state are fields of this class alone: phaseTime is also listed for Spikes and
  // WeaponStand, each with its own value.
  TypeRegistry::Register<FireTile>("FireTile")
      .Inherits<LevelTiles>()
      .Field("phaseTime", &FireTile::phaseTime)
      .Field("fireOn", &FireTile::fireOn)
      .Method("SetFireState", &FireTile::SetFireState);
  TypeRegistry::Register<HazardWarning>("HazardWarning")
      .Field("warnTime", &HazardWarning::warnTime)
      .Field("blinksPerSecond", &HazardWarning::blinksPerSecond)
      .Field("warnMaterial", &HazardWarning::warnMaterial)
      .Field("restMaterial", &HazardWarning::restMaterial);
  TypeRegistry::Register<FlameFlicker>("FlameFlicker")
      .Field("riseTime", &FlameFlicker::riseTime)
      .Field("startHeight", &FlameFlicker::startHeight)
      .Field("flicker", &FlameFlicker::flicker)
      .Field("flickerSpeed", &FlameFlicker::flickerSpeed)
      .Field("phase", &FlameFlicker::phase)
      .Field("sway", &FlameFlicker::sway);
}

void RegisterSwitches() {
  // The button and the door below both list a method called "SwitchOn", so the same text reaches
  // either of them.
  TypeRegistry::Register<ButtonTile>("ButtonTile")
      .Inherits<LevelTiles>()
      .Field("onMaterial", &ButtonTile::onMaterial)
      .Field("offMaterial", &ButtonTile::offMaterial)
      .Field("switchConnectedTiles", &ButtonTile::switchConnectedTiles)
      .Method("SwitchOn", &ButtonTile::SwitchOn);
  TypeRegistry::Register<Door>("Door")
      .Inherits<LevelTiles>()
      .Field("doorUpY", &Door::doorUpY)
      .Field("doorDownY", &Door::doorDownY)
      .Method("SwitchOn", &Door::SwitchOn);
}

void RegisterMovingGround() {
  using Axis = MovingPlatform::Direction;
  // The names of an enum are registered ahead of the class whose field uses it; keep that order
  // when adding another.
  RegisterEnum<Axis>({{Axis::Horizontal, "Horizontal"}, {Axis::Vertical, "Vertical"}});
  TypeRegistry::Register<MovingPlatform>("MovingPlatform")
      .Inherits<LevelTiles>()
      .Field("movingDirection", &MovingPlatform::movingDirection)
      .Field("moveSpeed", &MovingPlatform::moveSpeed)
      .Field("positiveMoves", &MovingPlatform::positiveMoves)
      .Field("negativeMoves", &MovingPlatform::negativeMoves)
      .Field("movePositive", &MovingPlatform::movePositive)
      .Field("platformChangeDelay", &MovingPlatform::platformChangeDelay)
      .Field("myAudio", &MovingPlatform::myAudio)
      .Method("ChangePlatformDirection", &MovingPlatform::ChangePlatformDirection);

  // Only the push is set per tile. The seconds per cell are a static shared by every sliding tile,
  // so they are not listed.
  TypeRegistry::Register<SlidingGround>("SlidingGround")
      .Inherits<LevelTiles>()
      .Field("horizontal", &SlidingGround::horizontal)
      .Field("vertical", &SlidingGround::vertical);
  using Straight = SlidingGroundStraight::Direction;
  RegisterEnum<Straight>({{Straight::TOP_BOTTOM, "TOP_BOTTOM"},
                          {Straight::BOTTOM_TOP, "BOTTOM_TOP"},
                          {Straight::LEFT_RIGHT, "LEFT_RIGHT"},
                          {Straight::RIGHT_LEFT, "RIGHT_LEFT"}});
  // Names SlidingGround as its base, not LevelTiles, so horizontal and vertical come with it and
  // only the direction is added. InspectorUpdate derives the push from that direction.
  TypeRegistry::Register<SlidingGroundStraight>("SlidingGroundStraight")
      .Inherits<SlidingGround>()
      .Field("currentDirection", &SlidingGroundStraight::currentDirection);
  using Corner = SlidingGroundCorner::Direction;
  // All eight turns are listed, entry side first; a turn added to the enum needs its own pair here
  // to have a name.
  RegisterEnum<Corner>({{Corner::TOP_LEFT, "TOP_LEFT"},
                        {Corner::TOP_RIGHT, "TOP_RIGHT"},
                        {Corner::BOTTOM_LEFT, "BOTTOM_LEFT"},
                        {Corner::BOTTOM_RIGHT, "BOTTOM_RIGHT"},
                        {Corner::LEFT_TOP, "LEFT_TOP"},
                        {Corner::LEFT_BOTTOM, "LEFT_BOTTOM"},
                        {Corner::RIGHT_TOP, "RIGHT_TOP"},
                        {Corner::RIGHT_BOTTOM, "RIGHT_BOTTOM"}});
  TypeRegistry::Register<SlidingGroundCorner>("SlidingGroundCorner")
      .Inherits<SlidingGround>()
      .Field("currentDirection", &SlidingGroundCorner::currentDirection);
  // Registered by name only; TouchSound, for one, has no data members to list.
  TypeRegistry::Register<DriveArrow>("DriveArrow");
  TypeRegistry::Register<TouchSound>("TouchSound");
}

void RegisterWeaponStands() {
  using Facing = WeaponStand::Direction;
  RegisterEnum<Facing>({{Facing::FRONT, "FRONT"}, {Facing::RIGHT, "RIGHT"}, {Facing::BACK, "BACK"}, {Facing::LEFT, "LEFT"}});
  // The stand is a plain Behaviour beside the tile on the same object, so it names no tile base.
  // Settings and running state are listed together: inPosition and currentTimeInPosition change as
  // it turns, while the cycle indices stay private. The default rotationTime follows from
  // phaseTime: 2 x 0.15 = 0.3 seconds.
  TypeRegistry::Register<WeaponStand>("WeaponStand")
      .Field("phaseTime", &WeaponStand::phaseTime)
      .Field("standCycle", &WeaponStand::standCycle)
      .Field("rotateClockwise", &WeaponStand::rotateClockwise)
      .Field("rotateInSingleDirection", &WeaponStand::rotateInSingleDirection)
      .Field("stand", &WeaponStand::stand)
      .Field("rotationTime", &WeaponStand::rotationTime)
      .Field("inPosition", &WeaponStand::inPosition)
      .Field("currentTimeInPosition", &WeaponStand::currentTimeInPosition);
  TypeRegistry::Register<ChoppingBlock>("ChoppingBlock")
      .Inherits<LevelTiles>()
      .Field("axeDown", &ChoppingBlock::axeDown)
      .Field("myAudio", &ChoppingBlock::myAudio);
  // Mind the units: bulletDistance counts tiles, and a bullet multiplies its range by the tile
  // size, while bulletMinSpeed is in world units per second. The stand and barrel references are
  // private and not listed.
  TypeRegistry::Register<Shooter>("Shooter")
      .Inherits<LevelTiles>()
      .Field("bullet", &Shooter::bullet)
      .Field("bulletDistance", &Shooter::bulletDistance)
      .Field("bulletMinSpeed", &Shooter::bulletMinSpeed)
      .Field("halfPhase", &Shooter::halfPhase)
      .Field("fireBullet", &Shooter::fireBullet);
}

void RegisterSpawnPoints() {
  // Lists fields only, so unlike the pot it offers no method by name.
  TypeRegistry::Register<EnemySpawnPoint>("EnemySpawnPoint")
      .Inherits<LevelTiles>()
      .Field("moveUpAmount", &EnemySpawnPoint::moveUpAmount)
      .Field("spawnLight", &EnemySpawnPoint::spawnLight)
      .Field("clearLight", &EnemySpawnPoint::clearLight)
      .Field("spawnEnemyTypes", &EnemySpawnPoint::spawnEnemyTypes)
      .Field("numberOfEnemiesToSpawn", &EnemySpawnPoint::numberOfEnemiesToSpawn)
      .Field("activeSpawnedEnemies", &EnemySpawnPoint::activeSpawnedEnemies)
      .Field("timeBetweenSpawns", &EnemySpawnPoint::timeBetweenSpawns);
}

// How the board looks, whatever its tiles do.
void RegisterLooks() {
  // With the default shade of 0.1 the darkest cell keeps 90 percent of the material's brightness.
  // The top's rest place is kept privately by each instance and is not a setting.
  TypeRegistry::Register<SlabLook>("SlabLook")
      .Field("shaded", &SlabLook::shaded)
      .Field("top", &SlabLook::top)
      .Field("shade", &SlabLook::shade)
      .Field("warmth", &SlabLook::warmth)
      .Field("drop", &SlabLook::drop);
  TypeRegistry::Register<CoinSpin>("CoinSpin")
      .Field("swing", &CoinSpin::swing)
      .Field("period", &CoinSpin::period)
      .Field("lean", &CoinSpin::lean)
      .Field("bob", &CoinSpin::bob)
      .Field("bobPeriod", &CoinSpin::bobPeriod);
  // The phase is a share of the period, not seconds: 0.25 with a period of 1.6 shifts the part by
  // 0.4 seconds.
  TypeRegistry::Register<Sway>("Sway")
      .Field("axis", &Sway::axis)
      .Field("degrees", &Sway::degrees)
      .Field("period", &Sway::period)
      .Field("phase", &Sway::phase);
  // The frame the text was made in stays unlisted, since it belongs to one live instance and is
  // what matches the text to its payout.
  TypeRegistry::Register<PayoutAnchor>("PayoutAnchor").Field("lift", &PayoutAnchor::lift);
  TypeRegistry::Register<GoalPointer>("GoalPointer")
      .Field("arrow", &GoalPointer::arrow)
      .Field("edgeMargin", &GoalPointer::edgeMargin)
      .Field("lift", &GoalPointer::lift)
      .Field("searchInterval", &GoalPointer::searchInterval)
      .Field("pulse", &GoalPointer::pulse)
      .Field("pulsePeriod", &GoalPointer::pulsePeriod);
}

}  // namespace

void RegisterTileTypes() {
  // The materials go in before any type is registered, so the names that templates use for them
  // are already in the library when this function returns.
  RegisterTileAssets();
  RegisterPickups();
  RegisterTimedHazards();
  RegisterSwitches();
  RegisterMovingGround();
  RegisterWeaponStands();
  RegisterSpawnPoints();
  RegisterLooks();
}

}  // namespace grel
