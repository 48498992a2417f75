#include "modes/Game2.h"

#include "patterns/BoardManager.h"
#include "patterns/PatternLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiText.h"
#include "shell/DailyRun.h"
#include "shell/GameOverCard.h"
#include "shell/Records.h"
#include "tiles/FloatingText.h"
#include "tileworld/GrelPlayerController.h"

namespace grel {
namespace {

Transform* FindTransform(World& world, const char* name) {
  SceneObject* found = world.FindByName(name);
  return found ? &found->GetTransform() : nullptr;
}

UiText* FindText(World& world, const char* name) {
  SceneObject* found = world.FindByName(name);
  return found ? found->GetComponent<UiText>() : nullptr;
}

// A hidden panel is inactive, never parked off the canvas: a tall screen would show it.
void ShowPanel(const Ref<Transform>& panel, bool shown) {
  if (!panel) return;
  panel->SetLocalPosition({0, 0, 0});
  panel->GetSceneObject().SetActive(shown);
}

// Hidden panels are inactive, so those are looked for under the interface's root as well.
Transform* FindPanel(World& world, const char* name) {
  if (Transform* found = FindTransform(world, name)) return found;
  Transform* ui = FindTransform(world, "UI");
  return ui ? ui->Find(name) : nullptr;
}

GameOverCard* FindCard(World& world) {
  Transform* panel = FindPanel(world, "GameOver");
  return panel ? panel->GetSceneObject().FindInChildren<GameOverCard>(true) : nullptr;
}

int StoredBestOf(World& world) {
  const GameOverCard* card = FindCard(world);
  return card ? card->StoredBest() : 0;
}

}  // namespace

void Game2::OnCreate() {
  // No persistence switch: the survivor always outlives reloads.
  if (!RegisterFirstInstance(*this, instance, true)) {
    // Gone at the end of the frame; until then it must not answer keys as well.
    SetEnabled(false);
    return;
  }
  // Only the survivor gets here; OnSceneLoaded puts it back at this position for each new level.
  initialCameraPosition = GetTransform().Position();
}

void Game2::OnStart() {
  // A copy brought by a reloaded scene is on its way out; the survivor ran this once already.
  if (instance.Get() != this) return;
  // (A managed runtime would collect its garbage here; there is nothing to collect.)
  World& world = *GetWorld();
  menuPanel = Ref<Transform>(FindPanel(world, "MenuPanel"));
  ShowPanel(menuPanel, true);
  levelText = Ref<UiText>(FindText(world, "Text_LevelNumber"));
  if (levelText) levelText->SetText("Level " + std::to_string(level));
}

void Game2::StartGame() {
  gameStarted = true;
  Records::RunStarted(kSceneName);
  bestAtStart_ = StoredBestOf(*GetWorld());
  ShowPanel(menuPanel, false);
  // The delayed work of the mode belongs to this scene: a player who leaves it meanwhile must
  // not have a board begun (or the scene brought back) wherever they went.
  ScheduleCall("InitGame", 1, Lasts::WithScene);
  Play(buttonClip);
}

void Game2::InitGame() {
  World& world = *GetWorld();
  doingSetup = false;
  SceneObject* board = world.FindByName("BoardManager");
  boardScript = Ref<BoardManager>(board ? board->GetComponent<BoardManager>() : nullptr);
  uiCanvas = Ref<Transform>(FindTransform(world, "UI"));
  levelPanel = Ref<Transform>(FindTransform(world, "LevelPanel"));
  gameOverPanel = Ref<Transform>(FindPanel(world, "GameOver"));
  gameOverCard = Ref<GameOverCard>(FindCard(world));
  scoreText = Ref<UiText>(FindText(world, "Text_Score"));
  if (scoreText) scoreText->SetText(std::to_string(level));
  goldText = Ref<UiText>(FindText(world, "Text_Gold"));
  ShowGold();
  if (PatternLoader::instance) PatternLoader::instance->LoadPatterns();
  else Log::Error("Game2 needs a PatternLoader in the scene");
  if (!boardScript) {
    Log::Error("Game2 needs a scene object \"BoardManager\" with a BoardManager");
  } else {
    const int boardLevel = instance ? instance->level : level;
    // Today's boards are the same for everyone, level by level.
    if (const auto seed = DailyRun::SeedFor(kSceneName, boardLevel)) Random::Seed(*seed);
    boardScript->SetupScene(boardLevel);
    Transform* character = boardScript->activeCharacter.Get();
    auto* player = character ? character->GetSceneObject().GetComponent<GrelPlayerController>() : nullptr;
    if (player) player->activate = true;
  }
  if (levelPanel) levelPanel->GetSceneObject().SetActive(false);
}

void Game2::OnFrame() {
  if (escapePauses && Input::KeyPressed(Key::Escape)) Pause();
  // The character has died (or never was): the board is lost.
  if (!doingSetup && (!boardScript || !boardScript->activeCharacter)) {
    Records::Died(kSceneName, characterFell_ ? "fall" : "hit");
    GameOver();
  } else if (boardScript && boardScript->activeCharacter) {
    if (auto* c = boardScript->activeCharacter->GetSceneObject().GetComponent<GrelPlayerController>())
      characterFell_ = c->HasFallen();
  }
}

void Game2::GameOver() {
  doingSetup = true;
  FloatingText::RemoveAll(*GetWorld());
  ShowPanel(gameOverPanel, true);
  if (gameOverCard) gameOverCard->Show(level, bestAtStart_);
}

void Game2::ReachedGoal() {
  // The level panel covers the board: nothing won on it floats over the panel.
  FloatingText::RemoveAll(*GetWorld());
  if (levelText) levelText->SetText("");
  if (levelPanel) levelPanel->GetSceneObject().SetActive(true);
  doingSetup = true;
  if (boardScript) boardScript->ClearBoard();
  boardScript.Reset();
  ScheduleCall("ReloadLevel", 0.5f, Lasts::WithScene);
}

void Game2::ReloadLevel() { GetWorld()->LoadScene(kSceneName); }

void Game2::OnSceneLoaded() {
  // Taken along to another scene, the mode waits there for whoever ends it; it starts nothing.
  if (instance.Get() != this || !gameStarted || GetWorld()->ActiveSceneName() != kSceneName) return;
  instance->level += 1;
  GetTransform().SetPosition(initialCameraPosition);
  levelText = Ref<UiText>(FindText(*GetWorld(), "Text_LevelNumber"));
  if (levelText) levelText->SetText("Level " + std::to_string(instance->level));
  ScheduleCall("InitGame", 1, Lasts::WithScene);
}

void Game2::RestartGame() {
  ShowPanel(gameOverPanel, false);
  level = 0;
  gold = 0;
  characterFell_ = false;
  Records::RunStarted(kSceneName);
  bestAtStart_ = StoredBestOf(*GetWorld());
  if (boardScript) boardScript->ClearBoard();
  boardScript.Reset();
  ScheduleCall("ReloadLevel", 0.125f, Lasts::WithScene);
  Play(buttonClip);
}

void Game2::SmashedPot(Vec3 position) {
  gold += potScore;
  Records::Earned("Game2", potScore);  // the purse of every mode, and the records
  ShowGold();
  CreateFloatingText(position, std::to_string(potScore));
  Play(pickup2, &position);
}

void Game2::PickedUpCoin(Vec3 position) {
  gold += coinScore;
  Records::Earned("Game2", coinScore);
  ShowGold();
  CreateFloatingText(position, std::to_string(coinScore));
  Play(pickup1, &position);
}

void Game2::CreateFloatingText(const Vec3& position, const std::string& text) {
  if (!floatingTextPrefab) return;
  SceneObject* copy = GetWorld()->Copy(floatingTextPrefab->GetSceneObject());
  Transform& t = copy->GetTransform();
  if (t.ChildCount() > 0)
    if (auto* label = t.GetChild(0)->GetSceneObject().GetComponent<UiText>()) label->SetText("+" + text);
  if (!uiCanvas) return;
  t.SetParent(uiCanvas.Get(), false);
  // The interface places its elements in canvas units: the screen point of the spot, as the
  // canvas counts it.
  const Canvas* canvas = uiCanvas->GetSceneObject().GetComponent<Canvas>();
  // Without a Canvas component there is no conversion, and the text sits at its parent's origin.
  t.SetLocalPosition(Vec3(canvas ? canvas->CanvasPointFromWorld(position) : Vec2(0), 0));
}

// Any scale other than 0 counts as running, and resuming sets 1, whatever the scale was before.
void Game2::Pause() { Time::SetTimeScale(math::NearlyEqual(Time::TimeScale(), 0) ? 1.0f : 0.0f); }

void Game2::Play(const std::shared_ptr<AudioClip>& clip, const Vec3* at) {
  if (!myAudio) return;
  myAudio->clip = clip;
  // A pickup sounds from where it was on screen.
  if (at) myAudio->PlayAt(*at);
  else myAudio->Play();
}

void Game2::ShowGold() {
  if (goldText) goldText->SetText(std::to_string(gold));
}

}  // namespace grel
