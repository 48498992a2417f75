/*
 * Runs one round of the sandbox: OnStart puts the player on the start cell, and the handlers
 * registered at the end answer events until a goal or a death ends the round. Gold, lives and
 * messages reach the screen through AddGold, ShowLives and Show. over_ is set by whichever end
 * comes first; after that the other end and new announcements are ignored, and the scheduled
 * Restart loads the active scene again.
 */
#include "app/SandboxGame.h"

#include "app/SandboxArena.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiText.h"
#include "shell/SmoothFollowCamera2D.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/PatternSettings.h"

namespace grel {

void SandboxGame::OnStart() {
  ShowLives(lives);
  // Zero gold writes "Gold 0" and returns before a floating text is made.
  AddGold(0, {});
  Show("Swipe, tap or use the arrow keys");
  ScheduleCall("HideMessage", 3.5f);
  SceneObject* start = GetWorld()->FindByName("Start_Symbol");
  // Without a start cell or a player template the round stays empty, with just the texts on
  // screen.
  if (!start || !playerPrefab) {
    Log::Error("The sandbox needs a Start_Symbol cell and a player template");
    return;
  }
  Vec3 at = start->GetTransform().Position() + Vec3(0, PatternSettings::playerYOffset, 0);
  SceneObject* player = GetWorld()->Copy(*playerPrefab, at, math::FromEuler({0, 90, 0}));
  if (auto* controller = player->GetComponent<GrelPlayerController>()) {
    controller->lives = lives;
    controller->activate = true;
  }
  if (cameraFollower) {
    cameraFollower->target = Ref<Transform>(&player->GetTransform());
    // Start in place rather than gliding in from wherever the scene put the camera.
    Transform& cam = cameraFollower->GetTransform();
    Vec3 p = cam.Position();
    // The follower's minimum, when enabled, decides x in place of the player's position; the
    // height stays as the scene set it.
    float x = cameraFollower->horizontalMinEnabled ? cameraFollower->horizontalMin : at.x;
    cam.SetPosition({x + cameraFollower->targetOffset.x, p.y, at.z + cameraFollower->targetOffset.z});
  }
}

void SandboxGame::OnFrame() {
  if (!Input::KeyPressed(Key::Escape)) return;
  // The time scale itself tells whether the game is paused. Going on sets it to 1, not to whatever
  // it was before the pause.
  bool pausing = Time::TimeScale() > 0;
  Time::SetTimeScale(pausing ? 0.0f : 1.0f);
  if (pausing) Show("Paused - press Escape to go on");
  else if (messagePanel && !over_) messagePanel->SetActive(false);
}

// Adds to the total and shows it; a positive amount also lets a "+N" text appear over the place
// where it was earned. The total is updated even when the texts, the template or the canvas are
// not set.
void SandboxGame::AddGold(int amount, const Vec3& where) {
  gold_ += amount;
  if (goldText) goldText->SetText("Gold " + std::to_string(gold_));
  if (amount <= 0 || !floatingTextPrefab || !canvas) return;
  SceneObject* text = GetWorld()->Copy(*floatingTextPrefab, &canvas->GetTransform());
  // The copy is a child of the canvas, so the world position is first turned into a canvas point
  // and used as its local position.
  text->GetTransform().SetLocalPosition(Vec3(canvas->CanvasPointFromWorld(where), 0));
  if (auto* label = text->FindInChildren<UiText>()) label->SetText("+" + std::to_string(amount));
}

void SandboxGame::Show(const std::string& message) {
  if (messageText) messageText->SetText(message);
  if (messagePanel) messagePanel->SetActive(true);
}

// The check of over_ matters because a call scheduled earlier may still arrive: with the goal
// reached at 2 s, the one set in OnStart for 3.5 s would otherwise hide the result.
void SandboxGame::HideMessage() {
  if (messagePanel && !over_) messagePanel->SetActive(false);
}

void SandboxGame::Announce(const std::string& message) {
  if (over_) return;
  Show(message);
  // Restarts the 3.5 seconds. For a message announced 3 s into the round, the older call would
  // otherwise hide it after half a second.
  CancelScheduled("HideMessage");
  ScheduleCall("HideMessage", 3.5f);
}

// A missing source or clip means silence, so the sounds are optional in the scene.
void SandboxGame::Play(const std::shared_ptr<AudioClip>& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void SandboxGame::ShowLives(int value) {
  if (livesText) livesText->SetText("Lives " + std::to_string(value));
}

void SandboxGame::SmashedPot(Vec3 position) {
  AddGold(potGold, position);
  Play(potSound);
}

void SandboxGame::PickedUpCoin(Vec3 position) {
  AddGold(coinGold, position);
  Play(coinSound);
}

void SandboxGame::ReachedGoal() {
  if (over_) return;
  // Shared with PlayerDead, so a death after the goal neither replaces the message nor schedules a
  // second restart.
  over_ = true;
  Show("Goal!  " + std::to_string(gold_) + " gold");
  Play(winSound);
  ScheduleCall("Restart", restartDelay);
}

void SandboxGame::PlayerLifeLost(int currentLives) {
  ShowLives(currentLives);
  Play(hurtSound);
}

void SandboxGame::PlayerDead() {
  if (over_) return;
  over_ = true;
  // Sets the display to zero whatever number was last reported by PlayerLifeLost.
  ShowLives(0);
  Show("Try again");
  Play(loseSound);
  ScheduleCall("Restart", restartDelay);
}

void SandboxGame::Restart() {
  // The time scale belongs to Time and not to the scene, so it is put back by hand; a restart from
  // a pause would otherwise begin frozen.
  Time::SetTimeScale(1);
  GetWorld()->LoadScene(GetWorld()->ActiveSceneName());
}

// The strings are the names under which the registry knows these members, so renaming one also
// means changing the scene files that use it.
void RegisterSandboxTypes() {
  TypeRegistry::Register<SandboxArena>("SandboxArena")
      .Field("game", &SandboxArena::game)
      .Field("wakeMessage", &SandboxArena::wakeMessage);
  TypeRegistry::Register<SandboxGame>("SandboxGame")
      .Field("playerPrefab", &SandboxGame::playerPrefab)
      .Field("floatingTextPrefab", &SandboxGame::floatingTextPrefab)
      .Field("canvas", &SandboxGame::canvas)
      .Field("goldText", &SandboxGame::goldText)
      .Field("livesText", &SandboxGame::livesText)
      .Field("messageText", &SandboxGame::messageText)
      .Field("messagePanel", &SandboxGame::messagePanel)
      .Field("cameraFollower", &SandboxGame::cameraFollower)
      .Field("audioSource", &SandboxGame::audioSource)
      .Field("potSound", &SandboxGame::potSound)
      .Field("coinSound", &SandboxGame::coinSound)
      .Field("winSound", &SandboxGame::winSound)
      .Field("loseSound", &SandboxGame::loseSound)
      .Field("hurtSound", &SandboxGame::hurtSound)
      .Field("lives", &SandboxGame::lives)
      .Field("potGold", &SandboxGame::potGold)
      .Field("coinGold", &SandboxGame::coinGold)
      .Field("restartDelay", &SandboxGame::restartDelay)
      .Method("SmashedPot", &SandboxGame::SmashedPot)
      .Method("PickedUpCoin", &SandboxGame::PickedUpCoin)
      .Method("ReachedGoal", &SandboxGame::ReachedGoal)
      .Method("PlayerLifeLost", &SandboxGame::PlayerLifeLost)
      .Method("PlayerDead", &SandboxGame::PlayerDead)
      .Method("HideMessage", &SandboxGame::HideMessage)
      .Method("Restart", &SandboxGame::Restart);

  // The floating score pops in on the interface's scale.
  if (!AssetLibrary<AnimatorController>::Find("FloatingTextPop")) {
    // The text grows from half size to 1.2 at 0.15 s and settles at 1 by 0.3 s; the equal key at
    // 1.2 s holds that size to the end of the clip. The lookup above keeps a repeated registration
    // from building the pair again.
    auto clip = AnimationClip::Create("FloatingTextPop", 1.2f, false);
    clip->SetRelative(false)
        .ScaleKey("", 0.0f, {0.5f, 0.5f, 1})
        .ScaleKey("", 0.15f, {1.2f, 1.2f, 1})
        .ScaleKey("", 0.3f, {1, 1, 1})
        .ScaleKey("", 1.2f, {1, 1, 1});
    AssetLibrary<AnimationClip>::Add("FloatingTextPop", clip);
    auto controller = AnimatorController::Create("FloatingTextPop");
    controller->State("Pop", clip);
    AssetLibrary<AnimatorController>::Add("FloatingTextPop", controller);
  }
}

}  // namespace grel
