/*
 * Builds a level's board by choosing templates, laying copies of them towards -z and then fitting
 * the camera to the result. SetupScene drives the build: ChoosePattern picks a template by the
 * rows, flags and enemy budget it is handed, and PlacePattern lays it and records its far-end
 * mask, which limits the next choice. newPatternStartZ, negative once rows are laid, doubles as
 * the board's length for the camera code. After the build, the physics step pans an overflowing
 * board and the late frame refits the camera when the screen changes.
 */
#include "patterns/BoardManager.h"

#include <string>

#include "patterns/Pattern.h"
#include "patterns/PatternLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/PatternSettings.h"

namespace grel {

BoardRules BoardManager::Rules() const { return {easyDifficultyIndex, mediumDifficultyIndex, levelIntervalTillBoss}; }

int BoardManager::EnemyBudget(int level) const { return BoardRules::EnemyBudget(level); }

bool BoardManager::IsBossLevel(int level) const { return BoardRules::IsBossLevel(level, levelIntervalTillBoss); }

SceneObject* BoardManager::AskEnemyLadder(int level, int entrance) const {
  PatternLoader* library = PatternLoader::instance.Get();
  return library ? Rules().AskEnemyLadder(*library, level, entrance) : nullptr;
}

SceneObject* BoardManager::AskPlainLadder(int level, int entrance) const {
  PatternLoader* library = PatternLoader::instance.Get();
  return library ? Rules().AskPlainLadder(*library, level, entrance) : nullptr;
}

// With no library this returns before FitCamera, so fitted_ stays false and OnLateFrame does
// nothing.
void BoardManager::SetupScene(int level) {
  if (!PatternLoader::instance) {
    Log::Error("Board of level " + std::to_string(level) + " not built: there is no PatternLoader");
    return;
  }
  int rows = 0;
  int budget = EnemyBudget(level);
  bool startToCome = true;
  bool endToCome = true;
  bool firstPass = true;
  // Ends because each pass that goes on adds at least one row and the End pattern clears
  // endToCome. With minBoardLength 13 and patterns of 7 rows, Start and one middle pattern make
  // 14, and the next pass lays End.
  while (rows < minBoardLength || endToCome) {
    SceneObject* pattern = ChoosePattern(level, rows, startToCome, endToCome, budget);
    if (!pattern) break;
    const int g = PlacePattern(*pattern);
    if (g <= 0) break;
    rows += g;
    if (firstPass) {
      firstPass = false;
      if (!CreateCharacter()) {
        Log::Error("Board of level " + std::to_string(level) + " left unfinished: the Start pattern \"" +
                   pattern->Name() + "\" has no \"Start_Symbol\"");
        break;
      }
    }
  }
  // Reached after a break too, so a board left unfinished still gets its camera.
  FitCamera();
}

SceneObject* BoardManager::ChoosePattern(int level, int rows, bool& startToCome, bool& endToCome, int& budget) {
  PatternLoader& library = *PatternLoader::instance;
  const std::string board = "Board of level " + std::to_string(level);
  if (rows < minBoardLength && startToCome) {
    startToCome = false;
    SceneObject* start = library.GetStartPattern();
    if (!start) Log::Error(board + " not built: there is no Start pattern");
    return start;
  }
  if (rows < minBoardLength) {
    // The last laid chunk's far-end mask is what the next chunk's near end has to match; -1 has
    // every bit set and so rules out no entrance.
    const int entrance = spawnedPatternsEntrances.empty() ? -1 : spawnedPatternsEntrances.back();
    SceneObject* chosen = nullptr;
    // No random number is drawn once the budget is below 1. A budget of 2 gives an enemy pattern
    // three times in four, a budget of 1 every second time. One pattern may cost more than is
    // left: 1 minus 3 gives -2, and the remaining middle patterns are plain.
    if (budget >= 1 && Random::Between(0.0f, float(budget)) > 0.5f) {
      chosen = AskEnemyLadder(level, entrance);
      if (chosen)
        if (const Pattern* p = chosen->GetComponent<Pattern>()) budget -= p->enemyCount;
    }
    if (!chosen) chosen = AskPlainLadder(level, entrance);
    if (!chosen) {
      // Every chain ends at a connector, but a mask of -1 asks one list only.
      if (library.connectorPatterns.empty())
        Log::Error(board + " left unfinished: there is no Connector pattern to fall back on");
      else
        Log::Error(board + " left unfinished: no pattern fits the far-end mask " + std::to_string(entrance));
    }
    return chosen;
  }
  endToCome = false;
  SceneObject* end = library.GetEndPattern();
  if (!end) Log::Error(board + " left unfinished: there is no End pattern");
  return end;
}

int BoardManager::PlacePattern(SceneObject& pattern) {
  const Pattern* info = pattern.GetComponent<Pattern>();
  if (!info || info->gridZ < 1) {
    // A board of rows that never grow would never end.
    Log::Error("\"" + pattern.Name() + "\" cannot be laid: " +
               (info ? "gridZ is " + std::to_string(info->gridZ) : std::string("it has no Pattern component")));
    return 0;
  }
  const float tile = PatternSettings::tiledSize;
  const int g = info->gridZ;
  const bool even = g % 2 == 0;
  SceneObject* copy = GetWorld()->Copy(pattern, patternParentContainer.Get());
  copy->SetName(pattern.Name());
  // The copy sits at its middle, and even lengths are shifted half a row so that it lands on the
  // same half-row grid as odd ones. From 0, 7 rows put the copy at -3.5 and the edge at -7; 4 more
  // go -6.5, -8.5 (the copy), -10.5, -11. Either way the edge moves by exactly g.
  if (even) newPatternStartZ += 0.5f;
  newPatternStartZ -= float(g) / 2;
  Transform& t = copy->GetTransform();
  t.SetLocalPosition({0, 0, newPatternStartZ * tile});
  newPatternStartZ -= float(g) / 2;
  if (even) newPatternStartZ -= 0.5f;

  Camera* camera = Camera::Primary();
  levelTiles = copy->FindAllInChildren<LevelTiles>();
  for (LevelTiles* levelTile : levelTiles) {
    // Comes before the camera check, so tiles are initialized even when there is no camera to
    // measure them with.
    levelTile->Initialize();
    if (!camera) continue;
    const Vec3 position = levelTile->GetTransform().Position();
    const Vec3 viewport = camera->WorldToViewport(position);
    // Strictly greater: the first tile wins a tie.
    if (viewport.x > xMax) {
      xMax = viewport.x;
      xMaxPosition = position;
    }
    if (viewport.y > yMax) {
      yMax = viewport.y;
      yMaxPosition = position;
    }
  }
  spawnedPatterns.emplace_back(&t);
  spawnedPatternsEntrances.push_back(copy->GetComponent<Pattern>()->topEntrances);
  return g;
}

// False means only that "Start_Symbol" was not found, which stops the build. A missing prefab
// returns true: the board is finished without a player, and the camera follow and refit stay idle
// for want of activeCharacter.
bool BoardManager::CreateCharacter() {
  SceneObject* start = GetWorld()->FindByName("Start_Symbol");
  if (!start) return false;
  if (!characterPrefab) {
    Log::Error("BoardManager has no characterPrefab: the board has no player");
    return true;
  }
  SceneObject* copy = GetWorld()->Copy(characterPrefab->GetSceneObject(), Vec3(0, 0, 0),
                                       math::FromEuler(initialCharacterRotation), patternParentContainer.Get());
  Transform& character = copy->GetTransform();
  activeCharacter = Ref<Transform>(&character);
  if (auto* controller = copy->GetComponent<GrelCharacterController>()) controller->movementStyle = movementStyle;
  character.SetPosition(start->GetTransform().Position() + Vec3(0, PatternSettings::playerYOffset, 0));
  // Read after the character is placed, so that its progress starts at 0.
  initialCharacterZPosition = character.Position().z;
  return true;
}

void BoardManager::FitCamera() {
  Camera* camera = Camera::Primary();
  if (!camera) {
    Log::Warning("BoardManager: no main camera to fit to the board");
    return;
  }
  Transform& cam = camera->GetTransform();
  const float tile = PatternSettings::tiledSize;
  // Kept from the first fit only; OnLateFrame returns to it, because the shift below is relative
  // to where the camera stands.
  if (!fitted_) cameraBeforeFit_ = cam.Position();
  fitted_ = true;
  fittedForScreen_ = Screen::Generation();
  cam.SetPosition(cam.Position() + Vec3(0, 0, newPatternStartZ * 0.5f * tile));

  xMax = camera->WorldToViewport(xMaxPosition + Vec3(tile, 0, 0)).x;
  if (xMax > 1) boardOverflow = true;
  cameraXMaxPosition = cam.Position();
  cameraXMinPosition = cam.Position();
  if (boardOverflow) {
    // Viewport x per world unit along z: how far the camera must travel to bring an edge in.
    const float d = (camera->WorldToViewport({0, 0, 1}) - camera->WorldToViewport({0, 0, 0})).x;
    // The excess over the right edge turned into world units: xMax 1.2 with d 0.05 gives 4, so the
    // camera may travel 4 units along z either way from the centre.
    const float m = (xMax - 1) / d;
    cameraXMaxPosition = cam.Position() + Vec3(0, 0, m);
    cameraXMinPosition = cam.Position() - Vec3(0, 0, m);
    cam.SetPosition(cameraXMaxPosition);
  }

  yMax = camera->WorldToViewport(yMaxPosition + Vec3(-3 * tile, 0, 0)).y;
  if (yMax > 1) {
    boardOverflow = true;
    const float e = (camera->WorldToViewport({0, 1, 0}) - camera->WorldToViewport({0, 0, 0})).y;
    const float v = (yMax - 1) / e;
    cameraXMaxPosition += Vec3(0, v, 0);
    cameraXMinPosition -= Vec3(0, v, 0);
  }
}

void BoardManager::OnLateFrame() {
  if (!fitted_ || fittedForScreen_ == Screen::Generation() || !activeCharacter) return;
  Camera* camera = Camera::Primary();
  if (!camera) return;
  camera->GetTransform().SetPosition(cameraBeforeFit_);
  // FitCamera only ever sets this flag, so a board that fits the new screen would otherwise go on
  // panning.
  boardOverflow = false;
  FitCamera();
  // The follow puts an overflowing board's camera where the character has got to.
  if (boardOverflow) camera->GetTransform().SetPosition(math::Lerp(cameraXMaxPosition, cameraXMinPosition, oldt));
}

void BoardManager::OnPhysicsStep() {
  if (!activeCharacter || !boardOverflow) return;
  Camera* camera = Camera::Primary();
  if (!camera) return;
  const float length = newPatternStartZ * PatternSettings::tiledSize;
  if (length == 0) return;
  // Both differences are negative, so progress runs upwards: with a tile size of 1, a start at
  // -3.5 and 21 rows, a character at -14 gives -10.5 / -21 = 0.5.
  const float p = (activeCharacter->Position().z - initialCharacterZPosition) / length;
  oldt = math::Mix(oldt, p, math::ClampToUnit(Time::FrameTime() * 0.75f));
  camera->GetTransform().SetPosition(math::Lerp(cameraXMaxPosition, cameraXMinPosition, oldt));
}

void BoardManager::ClearBoard() {
  World& world = *GetWorld();
  // ClearPattern searches the copy's children, so it has to run before the container's children,
  // the patterns among them, are destroyed below.
  for (auto it = spawnedPatterns.rbegin(); it != spawnedPatterns.rend(); ++it)
    if (Transform* pattern = it->Get()) BoardRules::ClearPattern(pattern->GetSceneObject());
  spawnedPatterns.clear();
  spawnedPatternsEntrances.clear();
  if (activeCharacter) world.Destroy(&activeCharacter->GetSceneObject());
  if (patternParentContainer)
    for (Transform* child : patternParentContainer->Children()) world.Destroy(&child->GetSceneObject());
}

}  // namespace grel
