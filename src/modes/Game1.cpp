/*
 * Lays the board as a chain of patterns and runs one round on it, from the start button to the
 * game-over panel and the reload of the scene. OnStart begins the SpawnPattern routine, which asks
 * ChoosePattern for a template, copies it with PlacePattern and puts the character on the first
 * one. Once StartGame has set gameStarted, OnPhysicsStep drops patterns that left the view,
 * recentres the world and asks for more board, while OnLateFrame moves the camera target, counts
 * the score and detects the end. The three onScreenPattern vectors run in parallel, so whatever
 * adds or removes a pattern must change them together. newPatternStartZ counts tiles, whereas the
 * character and the distances are in world units.
 */
#include "modes/Game1.h"

#include <cmath>

#include "patterns/Pattern.h"
#include "patterns/PatternLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiText.h"
#include "shell/DailyRun.h"
#include "shell/GameOverCard.h"
#include "shell/Records.h"
#include "shell/SmoothFollowCamera2D.h"
#include "tiles/FloatingText.h"
#include "tileworld/Bullet.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/PatternSettings.h"

namespace grel {

// The seed goes in first and the library is loaded next, because the routine started last draws
// its patterns from both.
void Game1::OnStart() {
  // Today's run lays the same board for everyone, try after try.
  if (const auto seed = DailyRun::SeedFor("Game1")) Random::Seed(*seed);
  if (PatternLoader::instance) PatternLoader::instance->LoadPatterns();
  else Log::Error("Game1 needs a PatternLoader in the scene");
  StartRoutine(SpawnPattern());
}

void Game1::OnFrame() {
  if (escapePauses && Input::KeyPressed(Key::Escape)) Pause();
}

// The boundary is kept in tiles and turned into world units here. A character at z -10 with the
// boundary at world z -90 has 80 units of board ahead. Without a character the result is 0, so
// callers that need a real distance check for one first.
float Game1::DistanceAhead() const {
  if (!activeCharacter) return 0;
  return activeCharacter->Position().z - newPatternStartZ * PatternSettings::tiledSize;
}

// Adds nothing when enough board already lies ahead, since the routine measures before it lays.
void Game1::LoadGame() { StartRoutine(SpawnPattern()); }

// One pattern per frame until the boundary is far enough ahead of the character.
Routine Game1::SpawnPattern() {
  for (;;) {
    // The start pattern skips the distance test because no character exists yet to measure from.
    // Later passes stop at 80 units. The test and the placement happen without a wait between
    // them, so routines that overlap all see the current boundary and don't lay far past it.
    if (!spawnStartPattern && (!activeCharacter || DistanceAhead() >= patternSpawnDistance)) co_return;
    ++patternIndex;
    ++numberOfPatternsAdded;
    SceneObject* pattern = ChoosePattern();
    // PlacePattern dereferences the Pattern component unchecked, so a template without one has to
    // be turned away here.
    if (!pattern || !pattern->GetComponent<Pattern>()) {
      // Nothing to lay (an empty library): the count stays where it was, and this routine ends.
      --patternIndex;
      --numberOfPatternsAdded;
      // OnPhysicsStep may start this routine again on its next step, so the flag keeps the log to
      // a single error.
      if (!warnedNoTemplate_) Log::Error("Game1: the pattern library gave no pattern to lay");
      warnedNoTemplate_ = true;
      co_return;
    }
    PlacePattern(*pattern);
    // The character needs the start tile that was just laid, and the next pass of the loop needs
    // the character for its distance.
    if (spawnCharacter) CreateCharacter();
    co_await NextFrame();
  }
}

SceneObject* Game1::ChoosePattern() {
  PatternLoader* library = PatternLoader::instance.Get();
  if (!library) return nullptr;
  if (spawnStartPattern) {
    spawnStartPattern = false;
    return library->GetStartPattern();
  }
  // Connectors use up places in the difficulty counts too. With the default of 60 easy patterns,
  // the first 60 placements are the start, 12 connectors (5, 10, up to 60) and 47 easy ones;
  // medium runs from 61 to 160 and hard from 161.
  if (patternIndex % 5 == 0) return library->GetConnectorPattern();
  // -1 stands for no pattern on screen to fit to.
  const int entrance = onScreenPatternEntrances.empty() ? -1 : onScreenPatternEntrances.back();
  if (numberOfPatternsAdded <= numberOfEasyPatterns) return library->GetEasyPattern(entrance);
  if (numberOfPatternsAdded > numberOfEasyPatterns + numberOfMediumPatterns) return library->GetHardPattern(entrance);
  return library->GetMediumPattern(entrance);
}

// A pattern is positioned by its middle, so the boundary moves half its length before the
// placement and half after. An even length is also shifted by half a tile, which is taken back at
// the end. From boundary 0, a gridZ of 10 gives 0.5, then -4.5 as the position, then -9.5 and
// finally -10; a gridZ of 5 gives -2.5 and then -5. Either way the boundary advances by exactly
// gridZ tiles.
void Game1::PlacePattern(SceneObject& pattern) {
  const float tile = PatternSettings::tiledSize;
  SceneObject* copy = GetWorld()->Copy(pattern, patternParentContainer.Get());
  copy->SetName(pattern.Name());
  const Pattern& info = *copy->GetComponent<Pattern>();
  const bool even = info.gridZ % 2 == 0;
  const float half = float(info.gridZ) * 0.5f;
  if (even) newPatternStartZ += 0.5f;
  newPatternStartZ -= half;
  Transform& t = copy->GetTransform();
  t.SetLocalPosition({0, 0, newPatternStartZ * tile});
  levelTiles = copy->FindAllInChildren<LevelTiles>();
  for (LevelTiles* levelTile : levelTiles) levelTile->Initialize();
  newPatternStartZ -= half;
  if (even) newPatternStartZ -= 0.5f;
  onScreenPatterns.emplace_back(&t);
  // One tile beyond the far end: for a gridZ of 10 this is -6 tiles from the pattern's position.
  onScreenPatternEdges.push_back(-(half + 1) * tile);
  onScreenPatternEntrances.push_back(info.topEntrances);
}

// Clears spawnCharacter on failure as well, so a missing prefab or start tile is reported once.
// With no character, SpawnPattern then ends at its distance test.
void Game1::CreateCharacter() {
  if (!characterPrefab) {
    Log::Error("Game1 has no characterPrefab");
    spawnCharacter = false;
    return;
  }
  SceneObject* start = GetWorld()->FindByName("Start_Symbol");
  if (!start) {
    Log::Error("Game1: the start pattern has no \"Start_Symbol\"");
    spawnCharacter = false;
    return;
  }
  SceneObject* copy = GetWorld()->Copy(characterPrefab->GetSceneObject(), Vec3(0, 0, 0),
                                       math::FromEuler(initialCharacterRotation), patternParentContainer.Get());
  Transform& character = copy->GetTransform();
  activeCharacter = Ref<Transform>(&character);
  if (auto* controller = copy->GetComponent<GrelCharacterController>()) controller->movementStyle = movementStyle;
  if (auto* player = copy->GetComponent<GrelPlayerController>()) player->tapToMove = false;
  character.SetPosition(start->GetTransform().Position() + Vec3(0, PatternSettings::playerYOffset, 0));
  // The score is measured from this z, so it is taken after the character has been moved to the
  // start tile.
  characterInitialPosition = character.Position().z;
  if (cameraTarget) {
    cameraTarget->SetPosition(character.Position());
    Camera* camera = Camera::Primary();
    auto* follower = camera ? camera->GetComponent<SmoothFollowCamera2D>() : nullptr;
    if (follower) follower->target = cameraTarget;
    else Log::Warning("Game1: the main camera has no SmoothFollowCamera2D");
  }
  spawnCharacter = false;
}

// Does nothing until StartGame, and stops as soon as the run is over.
void Game1::OnPhysicsStep() {
  if (!gameStarted || gameOver || !activeCharacter) return;
  Camera* camera = Camera::Primary();
  if (camera) {
    const float tile = PatternSettings::tiledSize;
    const float acrossEdge = -tile * (float(PatternSettings::gridX) * 0.5f + 1);
    for (std::size_t i = 0; i < onScreenPatterns.size(); ++i) {
      Transform* pattern = onScreenPatterns[i].Get();
      if (!pattern) continue;
      // The corner at the far end is tested, so a pattern stays until that corner has passed the
      // right edge of the view (viewport x above 1).
      Vec3 corner = pattern->Position() + Vec3(acrossEdge, 0, onScreenPatternEdges[i]);
      if (camera->WorldToViewport(corner).x > 1) {
        ReleasePattern(i);
        // ReleasePattern erases from the vectors this loop walks, so the loop must stop; another
        // pattern that is out of view waits for the next step.
        break;
      }
    }
  }
  const float z = activeCharacter->Position().z;
  if (z < kOriginShiftZ) {
    ShiftOrigin(z);
    return;
  }
  // Laying starts below 30 units and goes on to 80, so the board grows in batches rather than at
  // each small advance.
  if (DistanceAhead() < newSpawnDistance) StartRoutine(SpawnPattern());
}

void Game1::ReturnPooled(Transform& pattern) {
  // An enemy destroyed with its pattern leaves its cell claimed; a claimed model lent to a later
  // pattern would be a cell nobody can step on.
  FreeCells(pattern);
  GrelObjectPool* pool = GrelObjectPool::instance.Get();
  SceneObject& root = pattern.GetSceneObject();
  if (pool)
    for (Bullet* bullet : root.FindAllInChildren<Bullet>()) pool->ReleaseObject(&bullet->GetTransform());
  // Models go back to the pool before the pattern is destroyed, and the tile's reference is
  // cleared so that it no longer points at a model that may be lent elsewhere.
  levelTiles = root.FindAllInChildren<LevelTiles>(true);
  for (LevelTiles* tile : levelTiles) {
    if (tile->myPrefab && pool) pool->ReleaseObject(tile->myPrefab.Get());
    tile->myPrefab.Reset();
  }
}

void Game1::ReleasePattern(std::size_t index) {
  // A copy of the reference, because the erase below removes the stored one.
  Ref<Transform> pattern = onScreenPatterns[index];
  onScreenPatterns.erase(onScreenPatterns.begin() + std::ptrdiff_t(index));
  onScreenPatternEdges.erase(onScreenPatternEdges.begin() + std::ptrdiff_t(index));
  onScreenPatternEntrances.erase(onScreenPatternEntrances.begin() + std::ptrdiff_t(index));
  if (!pattern) return;
  ReturnPooled(*pattern);
  // Switched off at once: destruction waits for the end of the frame, and a shooter left awake
  // until then could fire a pooled bullet that would go down with the pattern.
  pattern->GetSceneObject().SetActive(false);
  GetWorld()->Destroy(&pattern->GetSceneObject());
}

void Game1::FreeCells(Transform& pattern) {
  for (GroundCollider* cell : pattern.GetSceneObject().FindAllInChildren<GroundCollider>(true)) cell->occupied = false;
}

// Moves the world so that the character is back at z 0. At z -2001 everything shifts by +2001,
// including the score's starting point, so the distance walked stays the same. The boundary is in
// tiles, hence the division.
void Game1::ShiftOrigin(float z) {
  const Vec3 by(0, 0, -z);
  // The character stands on a pattern and moves with it; it is put where it belongs afterwards
  // so that it moves by exactly the same amount, whatever it is parented to.
  const Vec3 characterAt = activeCharacter->Position();
  if (Camera* camera = Camera::Primary()) camera->GetTransform().Translate(by);
  for (const auto& pattern : onScreenPatterns)
    if (pattern) pattern->Translate(by);
  if (cameraTarget) cameraTarget->Translate(by);
  activeCharacter->SetPosition(characterAt + by);
  characterInitialPosition -= z;
  newPatternStartZ += -z / PatternSettings::tiledSize;
}

void Game1::OnLateFrame() {
  if (!gameStarted || gameOver) return;
  if (!activeCharacter) {
    Records::Died("Game1", characterFell_ ? "fall" : "hit");
    // Set before the call is scheduled, so this branch runs once and the panel comes up after
    // gameOverMenuDelay.
    gameOver = true;
    ScheduleCall("GameOver", gameOverMenuDelay);
    return;
  }
  const float tile = PatternSettings::tiledSize;
  const Vec3 at = activeCharacter->Position();
  if (Camera* camera = Camera::Primary()) {
    // Tests a point half a tile ahead of the character's position, towards -z.
    Vec3 v = camera->WorldToViewport(at + Vec3(0, 0, -0.5f * tile));
    if (v.x > 1 || v.y > 1) {
      Records::Died("Game1", "edge");
      if (auto* controller = Controller()) controller->activate = false;
      if (edgeMoment) GetWorld()->Copy(edgeMoment->GetSceneObject(), at, math::Identity());
      GameOver();
    }
  }
  // Remembered while the character exists, since the branch above can no longer ask it once it is
  // gone.
  if (auto* controller = Controller()) characterFell_ = controller->HasFallen();
  const float dt = Time::FrameTime();
  if (cameraTarget) {
    cameraTarget->Translate({0, 0, -cameraTargetSpeed * dt}, true);
    const float targetZ = cameraTarget->Position().z;
    // A character ahead of the target pulls it along in proportion to the gap: 6 units ahead adds
    // 6 units per second to the steady speed, 10 in all by default.
    if (at.z < targetZ) cameraTarget->Translate({0, 0, -dt * (targetZ - at.z)}, true);
  }
  // Rounded down to whole tiles, and walking back never lowers the score. With tiles of 2 units, 7
  // units forward count as 3.
  const int distance = int(std::floor((characterInitialPosition - at.z) / tile));
  if (distance > score) {
    score = distance;
    ShowScore();
  }
}

void Game1::GameOver() {
  FloatingText::RemoveAll(*GetWorld());
  if (gameOverPanel) gameOverPanel->SetActive(true);
  if (pauseButton) pauseButton->SetActive(false);
  gameOver = true;
  Play(gameOverClip);
  if (gameOverCard) gameOverCard->Show(score, bestAtStart_);
}

// The board and the character are normally there already; this wakes the controller and lets the
// physics and late-frame work begin.
void Game1::StartGame() {
  if (auto* controller = Controller()) controller->activate = true;
  gameStarted = true;
  Records::RunStarted("Game1");
  if (gameOverCard) bestAtStart_ = gameOverCard->StoredBest();
  Play(buttonClip);
}

void Game1::SmashedPot(Vec3 position) {
  gold += potScore;
  Records::Earned("Game1", potScore);  // the purse of every mode, and the records
  ShowGold();
  CreateFloatingText(position, std::to_string(potScore));
  Play(pickup2, &position);
}

void Game1::PickedUpCoin(Vec3 position) {
  gold += coinScore;
  Records::Earned("Game1", coinScore);
  ShowGold();
  CreateFloatingText(position, std::to_string(coinScore));
  Play(pickup1, &position);
}

void Game1::CreateFloatingText(const Vec3& position, const std::string& text) {
  if (!floatingTextPrefab || !uiCanvas) return;
  SceneObject* copy = GetWorld()->Copy(floatingTextPrefab->GetSceneObject());
  Transform& t = copy->GetTransform();
  if (Transform* first = t.ChildCount() > 0 ? t.GetChild(0) : nullptr)
    if (auto* label = first->GetSceneObject().GetComponent<UiText>()) label->SetText("+" + text);
  // Parented first, because the position that follows is in the canvas's own units.
  t.SetParent(&uiCanvas->GetTransform(), false);
  t.SetLocalPosition(Vec3(uiCanvas->CanvasPointFromWorld(position), 0));
}

void Game1::RestartGame() {
  Play(buttonClip);
  if (activeCharacter) GetWorld()->Destroy(&activeCharacter->GetSceneObject());
  while (!onScreenPatterns.empty()) {
    Ref<Transform> pattern = onScreenPatterns.back();
    onScreenPatterns.pop_back();
    onScreenPatternEdges.pop_back();
    onScreenPatternEntrances.pop_back();
    if (!pattern) continue;
    // Pooled objects are handed back before the pattern is destroyed, as in ReleasePattern.
    ReturnPooled(*pattern);
    GetWorld()->Destroy(&pattern->GetSceneObject());
  }
  if (gameOverPanel) gameOverPanel->SetActive(false);
  // A run paused from the game-over panel would otherwise start frozen.
  Time::SetTimeScale(1);
  GetWorld()->LoadScene("Game1");
}

// The time scale itself is the pause state, so a pause set elsewhere is also undone by this
// toggle.
void Game1::Pause() {
  const bool paused = math::NearlyEqual(Time::TimeScale(), 0);
  Time::SetTimeScale(paused ? 1.0f : 0.0f);
  if (pausePanel) pausePanel->SetActive(!paused);
}

void Game1::ShowScore() {
  if (scoreText) scoreText->SetText(std::to_string(score));
}

void Game1::ShowGold() {
  if (goldText) goldText->SetText(std::to_string(gold));
}

void Game1::Play(const std::shared_ptr<AudioClip>& clip, const Vec3* at) {
  if (!myAudio || !clip) return;
  myAudio->clip = clip;
  // A pickup sounds from where it was on screen.
  if (at) myAudio->PlayAt(*at);
  else myAudio->Play();
}

// Looked up anew on each call; null once the character is gone, so callers must check.
GrelCharacterController* Game1::Controller() const {
  return activeCharacter ? activeCharacter->GetSceneObject().GetComponent<GrelCharacterController>() : nullptr;
}

}  // namespace grel
