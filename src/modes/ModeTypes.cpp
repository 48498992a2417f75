#include "modes/ModeTypes.h"

#include "modes/Game2.h"
#include "modes/PauseButton.h"
#include "modes/RestartButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/UiText.h"

namespace grel {

namespace {

// ---- the level mode ----
void RegisterLevelMode() {
  TypeRegistry::Register<Game2>("Game2")
      .Field("floatingTextPrefab", &Game2::floatingTextPrefab)
      .Field("pickup1", &Game2::pickup1)
      .Field("pickup2", &Game2::pickup2)
      .Field("buttonClip", &Game2::buttonClip)
      .Field("myAudio", &Game2::myAudio)
      .Field("level", &Game2::level)
      .Method("StartGame", &Game2::StartGame)
      .Method("InitGame", &Game2::InitGame)
      .Method("ReloadLevel", &Game2::ReloadLevel)
      .Method("ReachedGoal", &Game2::ReachedGoal)
      .Method("SmashedPot", &Game2::SmashedPot)
      .Method("PickedUpCoin", &Game2::PickedUpCoin)
      .Method("RestartGame", &Game2::RestartGame)
      .Method("Pause", &Game2::Pause);
  TypeRegistry::Register<PauseButton>("PauseButton").Method("OnClick", &PauseButton::OnClick);
  TypeRegistry::Register<RestartButton>("RestartButton").Method("OnClick", &RestartButton::OnClick);
}

}  // namespace

void RegisterModeTypes() {
  RegisterLevelMode();
}

}  // namespace grel
