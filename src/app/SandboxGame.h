#pragma once
// The sandbox: puts the player on the board's start cell, keeps the camera on it, counts the
// gold from pots and coins with a floating "+20" over each, and starts over after the goal or
// a fall.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace grel {

class AudioClip;
class AudioSource;
class Canvas;
class SmoothFollowCamera2D;
class UiText;

class SandboxGame : public Behaviour {
 public:
  Ref<SceneObject> playerPrefab;
  Ref<SceneObject> floatingTextPrefab;
  Ref<Canvas> canvas;
  Ref<UiText> goldText;
  Ref<UiText> livesText;
  Ref<UiText> messageText;
  Ref<SceneObject> messagePanel;  // shown while there is a message
  Ref<SmoothFollowCamera2D> cameraFollower;
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> potSound, coinSound, winSound, loseSound, hurtSound;
  int lives = 3;
  int potGold = 20;
  int coinGold = 10;
  float restartDelay = 2.5f;

  void OnStart() override;
  void OnFrame() override;  // Escape pauses and resumes
  void SmashedPot(Vec3 position);
  void PickedUpCoin(Vec3 position);
  void ReachedGoal();
  void PlayerLifeLost(int currentLives);
  void PlayerDead();
  void HideMessage();
  // Shows a message for a few seconds (unless the round is over).
  void Announce(const std::string& message);
  void Restart();

 private:
  void AddGold(int amount, const Vec3& where);
  void Show(const std::string& message);
  void Play(const std::shared_ptr<AudioClip>& clip);
  void ShowLives(int value);
  int gold_ = 0;
  bool over_ = false;
};

void RegisterSandboxTypes();

}  // namespace grel
