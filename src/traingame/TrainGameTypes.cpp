/*
 * Enters the race's component classes in the type registry, each under a string name with the
 * fields and methods that are to be reached by name. RegisterTrainGameTypes is the one way in; it
 * registers the assets and then the components in three groups: vehicles, road and flow. The
 * compiler checks the member pointers but not the strings beside them, so a member can be renamed
 * freely while its string has to stay as the data spells it.
 */
#include "shell/GameOverCard.h"
#include "traingame/TrainGameTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/Body.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "traingame/AIcontrol.h"
#include "traingame/BackKey.h"
#include "traingame/CarControl.h"
#include "traingame/CarPaint.h"
#include "traingame/Countdown.h"
#include "traingame/CrossingGate.h"
#include "traingame/EndLevel.h"
#include "traingame/EngineSound.h"
#include "traingame/GameManager.h"
#include "traingame/GameOverMenu.h"
#include "traingame/GateArm.h"
#include "traingame/Level.h"
#include "traingame/LevelMaker.h"
#include "traingame/LossReason.h"
#include "traingame/MenuManager.h"
#include "traingame/Planter.h"
#include "traingame/RaceAssets.h"
#include "traingame/RaceProgress.h"
#include "traingame/RoadPlan.h"
#include "traingame/RoadPlanFields.h"
#include "traingame/Rotor.h"
#include "traingame/RaceHint.h"
#include "traingame/ShownWhileRacing.h"
#include "traingame/StartLights.h"
#include "traingame/TrainControl.h"
#include "traingame/TrainMover.h"
#include "traingame/WarningLamp.h"

namespace grel {
namespace {

// Cars, trains and what belongs to them. Only settings are listed: the running state of a train,
// such as its start time and the position of its front, is private and stays out of the registry.
void RegisterVehicles() {
  TypeRegistry::Register<CarControl>("CarControl")
      .Field("speed", &CarControl::speed)
      .Field("BreakSpeed", &CarControl::BreakSpeed)
      .Field("Blast", &CarControl::Blast);
  TypeRegistry::Register<AIcontrol>("AIcontrol")
      .Field("speed", &AIcontrol::speed)
      .Field("BreakSpeed", &AIcontrol::BreakSpeed)
      .Field("DetectSpeed", &AIcontrol::DetectSpeed);
  // Has no fields to set. It gets what it needs when a contact comes: the manager from
  // GameManager::instance and the driver from the object touched.
  TypeRegistry::Register<TrainControl>("TrainControl");
  // The first five fields are the ones a TrainTiming may replace for one track. The names differ
  // in one place: a timetable writes `from: left`, while the component's own field is the bool
  // `fromLeft`.
  TypeRegistry::Register<TrainMover>("TrainMover")
      .Field("speed", &TrainMover::speed)
      .Field("carriages", &TrainMover::carriages)
      .Field("every", &TrainMover::every)
      .Field("arrive", &TrainMover::arrive)
      .Field("fromLeft", &TrainMover::fromLeft)
      .Field("carriageLength", &TrainMover::carriageLength)
      .Field("clearance", &TrainMover::clearance)
      .Field("horn", &TrainMover::horn)
      .Field("audioSource", &TrainMover::audioSource)
      .Field("hornLead", &TrainMover::hornLead)
      .Field("hornRange", &TrainMover::hornRange);
  TypeRegistry::Register<EngineSound>("EngineSound")
      .Field("source", &EngineSound::source)
      .Field("body", &EngineSound::body)
      .Field("fullSpeed", &EngineSound::fullSpeed)
      .Field("idleVolume", &EngineSound::idleVolume)
      .Field("fullVolume", &EngineSound::fullVolume);
  // RaceProgress also reads `paint`, to colour a rival's marker on the bar. A car without one
  // leaves its marker in the colour of the copied template.
  TypeRegistry::Register<CarPaint>("CarPaint").Field("paint", &CarPaint::paint).Field("panels", &CarPaint::panels);
}

// The road, its crossings and what stands beside it. The piece names belong here too, because a
// RoadPlan's `road` is read and written by them.
void RegisterRoad() {
  RegisterRoadPieceNames();
  // The strings follow the members' own spelling, odd capitals included (`blank` beside
  // `Crusher`). Changing one for looks makes it a different name.
  TypeRegistry::Register<Level>("Level")
      .Field("Tracks", &Level::Tracks)
      .Field("StartBlock", &Level::StartBlock)
      .Field("EndTrack", &Level::EndTrack)
      .Method("StartRoad", &Level::StartRoad)
      .Method("blank", &Level::blank)
      .Method("Crusher", &Level::Crusher)
      .Method("Roller", &Level::Roller)
      .Method("Water", &Level::Water)
      .Method("Rotator", &Level::Rotator)
      .Method("Laser", &Level::Laser)
      .Method("FinishLine", &Level::FinishLine);
  TypeRegistry::Register<LevelMaker>("LevelMaker")
      .Field("Tracks", &LevelMaker::Tracks)
      .Field("StartLine", &LevelMaker::StartLine)
      .Field("EndTrack", &LevelMaker::EndTrack);
  TypeRegistry::Register<EndLevel>("EndLevel")
      .Field("nextLevelTargetObject", &EndLevel::nextLevelTargetObject)
      .Field("nextLevelFunctionName", &EndLevel::nextLevelFunctionName)
      .Method("NextLevel", &EndLevel::NextLevel);
  // `road` relies on the FieldCodec specialisations declared in RoadPlanFields.h. RoadPlan.h does
  // not bring them in, so that include must stay in this file, ahead of this use.
  TypeRegistry::Register<RoadPlan>("RoadPlan")
      .Field("road", &RoadPlan::road)
      .Field("rivalSpeedBonus", &RoadPlan::rivalSpeedBonus);
  TypeRegistry::Register<GateArm>("GateArm")
      .Field("upAngle", &GateArm::upAngle)
      .Field("seconds", &GateArm::seconds)
      .Field("lowered", &GateArm::lowered);
  TypeRegistry::Register<WarningLamp>("WarningLamp").Field("beat", &WarningLamp::beat);
  TypeRegistry::Register<CrossingGate>("CrossingGate")
      .Field("trains", &CrossingGate::trains)
      .Field("lampOn", &CrossingGate::lampOn)
      .Field("lampOff", &CrossingGate::lampOff)
      .Field("warnSeconds", &CrossingGate::warnSeconds)
      .Field("roadHalfWidth", &CrossingGate::roadHalfWidth)
      .Field("blinkSeconds", &CrossingGate::blinkSeconds);
  TypeRegistry::Register<Planter>("Planter")
      .Field("plants", &Planter::plants)
      .Field("count", &Planter::count)
      .Field("nearX", &Planter::nearX)
      .Field("farX", &Planter::farX)
      .Field("fromZ", &Planter::fromZ)
      .Field("toZ", &Planter::toZ)
      .Field("minScale", &Planter::minScale)
      .Field("maxScale", &Planter::maxScale);
  TypeRegistry::Register<Rotor>("Rotor")
      .Field("axis", &Rotor::axis)
      .Field("degreesPerSecond", &Rotor::degreesPerSecond);
  TypeRegistry::Register<StartLights>("StartLights")
      .Field("lamps", &StartLights::lamps)
      .Field("offMaterial", &StartLights::offMaterial)
      .Field("waitMaterial", &StartLights::waitMaterial)
      .Field("goMaterial", &StartLights::goMaterial);
}

// The course of a race and its menus: managers, countdown, result page and the displays on the
// screen.
void RegisterFlow() {
  // GameOver is reachable by name here and is also called directly by TrainControl when a train
  // touches the player's car, so a change to it affects both ways in.
  TypeRegistry::Register<GameManager>("GameManager")
      .Field("GameOverUI", &GameManager::GameOverUI)
      .Field("GameWinUI", &GameManager::GameWinUI)
      .Field("Ready", &GameManager::Ready)
      .Field("GameEnd", &GameManager::GameEnd)
      .Field("CurrentLevelText", &GameManager::CurrentLevelText)
      .Field("NextLevelText", &GameManager::NextLevelText)
      .Field("Go", &GameManager::Go)
      .Field("first", &GameManager::first)
      .Field("Levels", &GameManager::Levels)
      .Method("GameWin", &GameManager::GameWin)
      .Method("GameOver", &GameManager::GameOver)
      .Method("Restart", &GameManager::Restart)
      .Method("Home", &GameManager::Home)
      .Method("vemmessage", &GameManager::vemmessage);
  // Method names belong to their type. `vemmessage` is registered for GameManager as well, and
  // `LoadLevel` for GameOverMenu, each bound to its own class's method.
  TypeRegistry::Register<MenuManager>("MenuManager")
      .Field("RateUsUrl", &MenuManager::RateUsUrl)
      .Field("CurrentLevelText", &MenuManager::CurrentLevelText)
      .Field("ShareText", &MenuManager::ShareText)
      .Field("ShareLink", &MenuManager::ShareLink)
      .Method("LoadLevel", &MenuManager::LoadLevel)
      .Method("MoreGames", &MenuManager::MoreGames)
      .Method("OnAndroidTextSharingClick", &MenuManager::OnAndroidTextSharingClick)
      .Method("Share", &MenuManager::Share)
      .Method("OniOSTextSharingClick", &MenuManager::OniOSTextSharingClick)
      .Method("vemmessage", &MenuManager::vemmessage);
  TypeRegistry::Register<GameOverMenu>("GameOverMenu")
      .Method("LoadLevel", &GameOverMenu::LoadLevel)
      .Method("MainMenu", &GameOverMenu::MainMenu);
  TypeRegistry::Register<Countdown>("Countdown").Field("label", &Countdown::label).Field("words", &Countdown::words);
  TypeRegistry::Register<LossReason>("LossReason")
      .Field("reasonText", &LossReason::reasonText)
      .Field("levelText", &LossReason::levelText)
      .Field("card", &LossReason::card);
  // `bar` is required: without it FindRace fails and is tried again on the next frame, and no
  // marker moves. Both markers may be left out. `rivalMarker` is a template, switched off itself
  // and copied once for each computer car.
  TypeRegistry::Register<RaceProgress>("RaceProgress")
      .Field("bar", &RaceProgress::bar)
      .Field("playerMarker", &RaceProgress::playerMarker)
      .Field("rivalMarker", &RaceProgress::rivalMarker);
  TypeRegistry::Register<ShownWhileRacing>("ShownWhileRacing");
  // The units are mixed: `roadHalfWidth`, `nose` and `ahead` are world units, `heldToLeave` and
  // `fadeSeconds` are seconds, and `margin` is in reference units of the screen. `roadHalfWidth`
  // is separate from the CrossingGate field of the same name, so a change of road width has to be
  // made in both.
  TypeRegistry::Register<RaceHint>("RaceHint")
      .Field("car", &RaceHint::car)
      .Field("roadHalfWidth", &RaceHint::roadHalfWidth)
      .Field("nose", &RaceHint::nose)
      .Field("ahead", &RaceHint::ahead)
      .Field("heldToLeave", &RaceHint::heldToLeave)
      .Field("fadeSeconds", &RaceHint::fadeSeconds)
      .Field("margin", &RaceHint::margin);
  TypeRegistry::Register<BackKey>("BackKey").Field("onBack", &BackKey::onBack);
}

}  // namespace

// The piece names come in through RegisterRoad, so a caller need not register them separately. A
// new component goes into one of the three groups, or it is not registered by this call.
void RegisterTrainGameTypes() {
  RaceAssets::Register();
  RegisterVehicles();
  RegisterRoad();
  RegisterFlow();
}

}  // namespace grel
