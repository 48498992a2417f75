/*
 * Runs an endless climb: floors are laid as rows of copied patterns into one of two containers,
 * which swap roles each time the goal is reached. Start-up mutes the sound and asks for the
 * patterns, and the per-frame gate opens the menu once the title has had its time and the patterns
 * are there. A change of floor builds and measures the new floor first, then slides both
 * containers, moves the character half-way and clears the old floor when the slide ends. One flag
 * marks that slide and holds back the camera follow. The row cursor set while laying also gives
 * the camera fit and the follow their floor length.
 */
#include "modes/Game3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "patterns/BoardRules.h"
#include "patterns/Pattern.h"
#include "patterns/PatternLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MasterVolume.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "shell/GameOverCard.h"
#include "shell/Records.h"
#include "shell/ScreenFader.h"
#include "tiles/FloatingText.h"
#include "tileworld/GrelPlayerController.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/PatternSettings.h"
#include "tileworld/Tags.h"

namespace grel {
namespace {
// Start value for the search for the outermost tiles in SetupCamera: the first finite reading
// replaces it, whether as a minimum or as a maximum.
constexpr float kLargest = std::numeric_limits<float>::max();

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// One step of a timed fade: a fade of no length is over at its first step.
float FadeStep(float fadeTime) { return fadeTime > 0 ? Time::FrameTime() / fadeTime : 1.0f; }
}  // namespace

// ---------------------------------------------------------------- start-up and the menu gate

void Game3::OnStart() {
  // Nothing to collect here: memory goes back as soon as the last owner lets go.
  if (initialAudioListenerSound < 0) initialAudioListenerSound = MasterVolume::Get();
  // The volume has to be read before this mutes it. After a restart the static value is already
  // taken, so the guard above keeps it; a fresh reading then could be the 0 the fade-out ended on.
  MasterVolume::Set(0);
  if (gameTitle) Tween::MoveLocalY(gameTitle.Get(), 0, 2).SetEase(Ease::OutElastic, 20, 0.625f);
  // Asks for the patterns here; OnFrame watches the loader's patternsLoaded flag before it opens
  // the menu.
  if (PatternLoader::instance) PatternLoader::instance->LoadPatterns();
  else Log::Error("Game3 needs a PatternLoader in the scene");
  if (Camera* camera = Camera::Primary()) initialCameraPosition = camera->GetTransform().Position();
  else Log::Error("Game3 needs a main camera");
  // The x margins are shares of the screen width, so a narrower screen gets larger ones. At 665 by
  // 1000 the aspect is 0.665, the ratio 1.33 / 0.665 = 2, and the margins 0.1 and 0.125 become 0.2
  // and 0.25.
  const float ratio = widthToHeightRatio / (float(Screen::Width()) / float(Screen::Height()));
  camPadXMin *= ratio;
  camPadXMax *= ratio;
  // The margins are now scaled to this aspect; OnLateFrame rescales them from here, not from
  // widthToHeightRatio again.
  padsAspect_ = Screen::Aspect();
  if (floorText) floorText->SetText("FLOOR " + std::to_string(floor));
  // Asking with 0 only reads the record: a stored best of 0 or more is returned without a write.
  const int best = GetHighScore(0);
  if (textBestFloorMainMenu) textBestFloorMainMenu->SetText("BEST " + std::to_string(best));
  if (goldText) goldText->SetText("0");
  // These flips are static members shared by every character, so they are set before
  // CreateCharacter makes one.
  GrelCharacterController::flipVerticalInput = flipVerticalInput;
  GrelCharacterController::flipHorizontalInput = flipHorizontalInput;
  if (debugText) debugText->SetText(PatternSettings::patternPath);
  if (!Container(0) || !Container(1)) Log::Error("Game3 needs two patternContainers");
}

// The flips are static and would otherwise outlast this object.
void Game3::OnDestroyed() {
  GrelCharacterController::flipVerticalInput = false;
  GrelCharacterController::flipHorizontalInput = false;
}

// Two gates in turn: the title's minimum time runs out first, then the patterns must be loaded and
// a pattern path set. The patternsLoaded latch lets ShowGameMenu run once; without it each later
// frame would lay another introductory pattern.
void Game3::OnFrame() {
  if (minGameTitleDisplayTime >= 0) {
    minGameTitleDisplayTime -= Time::FrameTime();
    return;
  }
  if (!patternsLoaded && PatternLoader::instance && PatternLoader::instance->patternsLoaded &&
      !PatternSettings::patternPath.empty()) {
    patternsLoaded = true;
    ShowGameMenu();
  }
}

// ---------------------------------------------------------------- floors

Transform* Game3::Container(int index) const {
  // Gives null for an index outside the list, which lets callers treat a container that was not
  // set up as simply absent.
  if (index < 0 || index >= int(patternContainers.size())) return nullptr;
  return patternContainers[std::size_t(index)].Get();
}

// The two containers take turns: with index 0 current the previous one is (0 + 1) % 2 = 1, and
// with index 1 it is (1 + 1) % 2 = 0. Both answers change as soon as NextLevel swaps the index.
Transform* Game3::CurrentContainer() const { return Container(currentPatternContainer); }
Transform* Game3::PreviousContainer() const { return Container((currentPatternContainer + 1) % 2); }

// Null before the character exists or when it carries no such controller, so callers check the
// result.
GrelPlayerController* Game3::Player() const {
  return activeCharacter ? activeCharacter->GetSceneObject().GetComponent<GrelPlayerController>() : nullptr;
}

// Advances newPatternStartZ, counted in rows, by exactly gridZ, and puts the copy's origin between
// the two edges. Five rows laid from 0 have their origin at 2.5 and end at 5; four rows after them
// go 5 - 0.5 + 2 = 6.5 for the origin, then + 2 + 0.5 = 9 for the edge. The Pattern component is
// used unchecked, so callers must make sure that `pattern` has one.
void Game3::LayPattern(SceneObject& pattern) {
  const float tile = PatternSettings::tiledSize;
  SceneObject* copy = GetWorld()->Copy(pattern, CurrentContainer());
  copy->SetName(pattern.Name());
  const Pattern& info = *copy->GetComponent<Pattern>();
  // The copy's origin is its middle cell; an even pattern has its extra row towards its far end.
  const int g = info.gridZ;
  const bool even = g % 2 == 0;
  if (even) newPatternStartZ -= 0.5f;
  newPatternStartZ += float(g) * 0.5f;
  Transform& t = copy->GetTransform();
  t.SetLocalPosition({0, 0, newPatternStartZ * tile});
  t.SetLocalRotation(math::AngleAxis(180, {0, 1, 0}));
  levelTiles = copy->FindAllInChildren<LevelTiles>();
  for (LevelTiles* levelTile : levelTiles) levelTile->Initialize();
  newPatternStartZ += float(g) * 0.5f;
  if (even) newPatternStartZ += 0.5f;
  // The two lists run in step, index for index: whatever adds to or removes from one must do the
  // same to the other.
  spawnedPatterns.emplace_back(&t);
  spawnedPatternEntrances.push_back(info.topEntrances);
}

void Game3::SpawnIntroductoryPattern() {
  PatternLoader* library = PatternLoader::instance.Get();
  SceneObject* pattern = library ? library->GetIntroductoryPattern() : nullptr;
  if (pattern && pattern->GetComponent<Pattern>()) LayPattern(*pattern);
  else Log::Error("Game3: no introductory pattern to lay");
  // The pattern has to be laid first, because CreateCharacter looks for the start symbol among the
  // objects in the scene.
  if (!activeCharacter) CreateCharacter();
}

void Game3::CreateCharacter() {
  if (!characterPrefab) {
    Log::Error("Game3 has no characterPrefab");
    return;
  }
  SceneObject* copy = GetWorld()->Copy(characterPrefab->GetSceneObject(), Vec3(0, 0, 0),
                                       math::FromEuler(initialCharacterRotation), CurrentContainer());
  Transform& character = copy->GetTransform();
  activeCharacter = Ref<Transform>(&character);
  if (auto* player = copy->GetComponent<GrelPlayerController>()) player->movementStyle = movementStyle;
  Vec3 start(0, 0, 0);
  // Without a start symbol the character still appears, at the world origin raised by
  // playerYOffset.
  if (SceneObject* symbol = GetWorld()->FindByName("Start_Symbol")) start = symbol->GetTransform().Position();
  else Log::Error("Game3: the introductory pattern has no \"Start_Symbol\"");
  character.SetPosition(start + Vec3(0, PatternSettings::playerYOffset, 0));
  // The zero point for the camera's progress along the floor; ClearPrevPattern takes it anew for
  // each later floor.
  initialCharacterZPosition = character.Position().z;
  if (auto* controller = copy->GetComponent<GrelCharacterController>()) controller->lives = playerLives;
}

// Builds the floor away from the visible one, in the current container, so NextLevel must swap the
// index before the call. The container waits patternTransitionAmount tiles along +z, from where
// NextLevel slides it to 0.
void Game3::CreateFloor() {
  if (Transform* container = CurrentContainer())
    container->SetLocalPosition({0, 0, patternTransitionAmount * PatternSettings::tiledSize});
  newPatternStartZ = 0;
  PatternLoader* library = PatternLoader::instance.Get();
  if (!library) {
    Log::Error("Game3 needs a PatternLoader in the scene");
    return;
  }
  // The level board's rules, by floor number.
  const BoardRules rules{easyDifficultyIndex, mediumDifficultyIndex, floorIntervalTillBoss};
  // NextLevel raises `floor` only after this call, so the rules work with the number of the floor
  // being left: the first board after the introductory one is built with 1.
  int budget = BoardRules::EnemyBudget(floor);
  int length = 0;
  bool endLaid = false;
  // Patterns a row long or more finish any floor within minBoardLength + 1 patterns.
  const std::int64_t most = std::max<std::int64_t>(kMaxPatternsPerFloor, std::int64_t(minBoardLength) + 1);
  // Lays one start pattern, then middle patterns until minBoardLength rows are reached, then one
  // end pattern. With 13 rows wanted, a start of 3 and two middles of 5 give 3, 8 and 13, so the
  // fourth pattern is the end. The end's own rows come on top of the minimum.
  for (std::int64_t laid = 0; length < minBoardLength || !endLaid; ++laid) {
    // With the default length of 13 the cap is max(64, 14) = 64 patterns. It is counted in 64 bits
    // so that adding 1 to a very large minBoardLength cannot overflow.
    if (laid == most) {
      Log::Error("Game3: floor " + std::to_string(floor) + " is still short after " + std::to_string(laid) +
                 " patterns; it ends there");
      break;
    }
    SceneObject* pattern = nullptr;
    if (laid == 0) {
      pattern = library->GetStartPattern();
    } else if (length < minBoardLength) {
      // Never empty here: this branch is reached only after the previous turn laid a pattern. The
      // old floor's entries may still be in the list, but the last one belongs to the floor being
      // built.
      const int entrance = spawnedPatternEntrances.back();
      // The larger the budget left, the likelier an enemy pattern. With an even draw a budget of 1
      // gives one chance in two, and a budget of 4 gives 3.5 / 4, or 87.5 percent.
      if (budget >= 1 && Random::Between(0.0f, float(budget)) > 0.5f) {
        pattern = rules.AskEnemyLadder(*library, floor, entrance);
        // The cost is the pattern's own enemy count, which may take the budget below zero; the
        // test for at least 1 then keeps later picks plain.
        if (pattern && pattern->GetComponent<Pattern>()) budget -= pattern->GetComponent<Pattern>()->enemyCount;
      }
      // Also catches an enemy ladder that had nothing to offer for this entrance.
      if (!pattern) pattern = rules.AskPlainLadder(*library, floor, entrance);
    } else {
      pattern = library->GetEndPattern();
      endLaid = true;
    }
    // Without a pattern the floor cannot go on: it ends where it is, never in an endless loop.
    if (!pattern || !pattern->GetComponent<Pattern>()) {
      Log::Error("Game3: the pattern library gave no pattern for floor " + std::to_string(floor) +
                 "; the floor ends there");
      break;
    }
    LayPattern(*pattern);
    length += pattern->GetComponent<Pattern>()->gridZ;
  }
}

// The order matters. The index is swapped before CreateFloor so that the new floor goes into the
// other container, and the transition flag is set before SetupCamera so that it measures the floor
// without leaving the camera or container moved. StopAudioWhileLevelTransition also relies on the
// swap to find the floor being left.
void Game3::NextLevel() {
  // The floor that paid slides away: its scores go with it.
  FloatingText::RemoveAll(*GetWorld());
  currentPatternContainer = (currentPatternContainer + 1) % 2;
  CreateFloor();
  interFloorTransition = true;
  SetupCamera();
  ++floor;
  StopAudioWhileLevelTransition();
  const float distance = patternTransitionAmount * PatternSettings::tiledSize;
  // Both slides share distance, duration and ease, so the floors keep their spacing while they
  // move.
  if (Transform* previous = PreviousContainer())
    Tween::MoveLocalZ(&previous->GetSceneObject(), -distance, interFloorTransitionDuration)
        .SetEase(Ease::InOutBack, 1);
  if (Transform* current = CurrentContainer())
    Tween::MoveLocalZ(&current->GetSceneObject(), 0, interFloorTransitionDuration)
        .SetEase(Ease::InOutBack, 1)
        .SetOnComplete([self = Ref<Game3>(this)] {
          // The handle is checked because the game object may be gone by the time the slide ends.
          if (self) self->ClearPrevPattern();
        });
  // With the default duration this is 0.4375 s into a slide of 0.875 s, before ClearPrevPattern
  // runs at its end.
  ScheduleCall("MoveCharacter", interFloorTransitionDuration * 0.5f);
}

void Game3::StopAudioWhileLevelTransition() {
  if (Transform* previous = PreviousContainer())
    for (AudioSource* source : previous->GetSceneObject().FindAllInChildren<AudioSource>()) source->Stop();
}

// Runs while both floors are still present, so start marks of both can be found; the one wanted is
// the one whose root is the current container. That is why each container must be a root of the
// scene. Without such a mark the character goes to the world origin plus playerYOffset.
void Game3::MoveCharacter() {
  Transform* container = CurrentContainer();
  Vec3 start(0, 0, 0);
  for (SceneObject* mark : GetWorld()->FindAllWithTag(tags::kStart))
    if (container && &mark->GetTransform().Root() == container) {
      start = mark->GetTransform().Position();
      break;
    }
  if (activeCharacter) {
    activeCharacter->SetPosition(start + Vec3(0, PatternSettings::playerYOffset, 0));
    if (GrelPlayerController* player = Player()) {
      // Set before the ground check below, which runs at the character's new place.
      player->setFirstParent = true;
      player->CheckGround();
    }
  }
  // SetupCamera worked this position out for the floor at rest, before the slide began.
  if (Camera* camera = Camera::Primary()) camera->GetTransform().SetPosition(minCameraPosition);
  if (floorText) floorText->SetText("FLOOR " + std::to_string(floor));
}

// Ends the change of floor: removes what belongs to the old container, then resets the camera
// progress and hands the floor back to the player.
void Game3::ClearPrevPattern() {
  Transform* previous = PreviousContainer();
  // A character that found no ground on the new floor must not be packed away with the old one.
  if (activeCharacter && previous && activeCharacter->IsChildOf(*previous)) activeCharacter->SetParent(nullptr);
  // Goes from the back so that erasing an entry does not shift those still to be visited. Patterns
  // under the current container stay, while entries whose pattern no longer exists are dropped
  // too.
  for (std::size_t i = spawnedPatterns.size(); i-- > 0;) {
    Transform* pattern = spawnedPatterns[i].Get();
    if (pattern && pattern->Parent() != previous) continue;
    if (pattern) {
      BoardRules::ClearPattern(pattern->GetSceneObject());
      GetWorld()->Destroy(&pattern->GetSceneObject());
    }
    spawnedPatterns.erase(spawnedPatterns.begin() + std::ptrdiff_t(i));
    spawnedPatternEntrances.erase(spawnedPatternEntrances.begin() + std::ptrdiff_t(i));
  }
  currBoardProgressRate = 0;
  prevBoardProgressRate = 0;
  // Taken only now, when the new floor has come to rest; a reading during the slide would include
  // the container's offset if the character rides on it.
  if (activeCharacter) initialCharacterZPosition = activeCharacter->Position().z;
  // From here OnLateFrame may follow the character again, and refit the camera if the screen
  // changed during the slide.
  interFloorTransition = false;
  if (GrelPlayerController* player = Player()) player->activate = true;
}

// ---------------------------------------------------------------- camera

void Game3::FitCamera(const Vec3& tile, float target, bool acrossAxis, float& reading, bool readAfresh) {
  // Used unchecked: SetupCamera has already returned if there is no main camera.
  Camera& camera = *Camera::Primary();
  Transform& view = camera.GetTransform();
  const Vec3 axis = acrossAxis ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  auto read = [&] {
    const Vec3 v = camera.WorldToViewport(tile);
    return acrossAxis ? v.x : v.y;
  };
  const Vec3 c = view.Position();
  if (readAfresh) reading = read();
  const float first = reading;
  view.SetPosition(c + axis);
  const float second = read();
  // One world unit that changes nothing on screen gives no way to fit: the camera stays.
  const float perUnit = second - first;
  // The distance is counted from the starting place c, not from the trial one. For a target of
  // 0.125 with readings of 0.05 and then 0.08, one unit is worth 0.03, so the camera ends 0.075 /
  // 0.03 = 2.5 units from c.
  view.SetPosition(perUnit != 0 && std::isfinite(perUnit) ? c + axis * ((target - first) / perUnit) : c);
}

// Measures the current floor as it will lie at rest, with its container at the origin and the
// camera over its middle, and finds the tiles outermost on screen. If they break the margins it
// works out two camera positions, one for the near and one for the far end, between which
// OnLateFrame moves. It needs newPatternStartZ and the tiles of a floor already laid.
void Game3::SetupCamera() {
  Camera* camera = Camera::Primary();
  Transform* container = CurrentContainer();
  if (!camera || !container) {
    Log::Error("Game3 cannot fit the camera without a main camera and its pattern containers");
    return;
  }
  // Notes which screen this fit is for, so OnLateFrame does not repeat it until the screen
  // changes.
  fittedForScreen_ = Screen::Generation();
  cameraFitted_ = true;
  floorOverflowsCameraBounds = false;
  xMax = yMax = -kLargest;
  xMin = yMin = kLargest;

  Transform& view = camera->GetTransform();
  const Vec3 containerWas = container->Position();
  container->SetPosition({0, 0, 0});
  const Vec3 cameraWas = view.Position();
  // Half the floor's length along z: a floor of 16 rows puts the camera 8 tiles beyond its first
  // position.
  const Vec3 middle = initialCameraPosition + Vec3(0, 0, newPatternStartZ * 0.5f * PatternSettings::tiledSize);
  view.SetPosition(middle);
  // A floor that fits keeps both ends at the middle, so there is nothing to follow.
  minCameraPosition = middle;
  maxCameraPosition = middle;

  levelTiles = container->GetSceneObject().FindAllInChildren<LevelTiles>();
  for (LevelTiles* levelTile : levelTiles) {
    const Vec3 p = levelTile->GetTransform().Position();
    const Vec3 v = camera->WorldToViewport(p);
    // Four separate tests rather than an else chain, since one tile can be outermost in several
    // directions; the first tile normally sets all four.
    if (v.x > xMax) {
      xMax = v.x;
      xMaxPosition = p;
    }
    if (v.x < xMin) {
      xMin = v.x;
      xMinPosition = p;
    }
    if (v.y > yMax) {
      yMax = v.y;
      yMaxPosition = p;
    }
    if (v.y < yMin) {
      yMin = v.y;
      yMinPosition = p;
    }
  }

  // With unscaled default margins a floor fits when its tiles lie between 0.1 and 0.875 across and
  // between 0.125 and 0.775 upward.
  const bool across = xMin < camPadXMin || xMax > 1 - camPadXMax;
  const bool upward = yMin < camPadYMin || yMax > 1 - camPadYMax;
  if (across) {
    FitCamera(xMinPosition, camPadXMin, true, xMin, false);
    FitCamera(yMinPosition, camPadYMin, false, yMin, false);
    minCameraPosition = view.Position();
    // The camera has moved since the tiles were scanned, so the far tiles are read again from its
    // present place. That also overwrites xMax and yMax.
    FitCamera(xMaxPosition, 1 - camPadXMax, true, xMax, true);
    FitCamera(yMaxPosition, 1 - camPadYMax, false, yMax, true);
    maxCameraPosition = view.Position();
    floorOverflowsCameraBounds = true;
  } else if (upward) {
    // Only the height is too large, so the camera moves along y alone. It has not moved since the
    // scan, so yMin still holds for the first fit.
    FitCamera(yMinPosition, camPadYMin, false, yMin, false);
    minCameraPosition = view.Position();
    FitCamera(yMaxPosition, 1 - camPadYMax, false, yMax, true);
    maxCameraPosition = view.Position();
    floorOverflowsCameraBounds = true;
  }

  // During a change of floor the old floor is still in view: the camera and the container go back
  // to where they were, and only the fitted positions are kept for MoveCharacter and the follow.
  if (interFloorTransition) {
    view.SetPosition(cameraWas);
    container->SetPosition(containerWas);
  }
}

void Game3::OnLateFrame() {
  // A screen of another shape (a dragged window corner, a phone turned): the x margins are
  // given for widthToHeightRatio as at start-up, and the floor is fitted again at once.
  if (cameraFitted_ && fittedForScreen_ != Screen::Generation() && !interFloorTransition) {
    // The margins already carry the last aspect, so only the change is applied: going from 1.33 to
    // 0.665 doubles them, and going back halves them.
    const float ratio = Screen::Aspect() > 0 ? padsAspect_ / Screen::Aspect() : 1.0f;
    camPadXMin *= ratio;
    camPadXMax *= ratio;
    padsAspect_ = Screen::Aspect();
    SetupCamera();
  }
  // With no character, a floor that fits or a slide under way, the camera stays where it is.
  if (!activeCharacter || !floorOverflowsCameraBounds || interFloorTransition) return;
  const float length = newPatternStartZ * PatternSettings::tiledSize;
  Camera* camera = Camera::Primary();
  if (!camera || !(length > 0)) return;
  // The share of the floor climbed since the start; stepping back behind the start counts as 0.
  const float progress = std::max(0.0f, activeCharacter->Position().z - initialCharacterZPosition) / length;
  // Closes a part of the gap each frame so that the camera trails the character smoothly. At 60
  // frames a second the part is 0.75 / 60 = 0.0125, so a jump in progress from 0 to 0.4 moves the
  // rate by 0.005 in the first frame.
  currBoardProgressRate = math::Lerp(prevBoardProgressRate, progress, Time::FrameTime() * 0.75f);
  prevBoardProgressRate = currBoardProgressRate;
  camera->GetTransform().SetPosition(math::Lerp(minCameraPosition, maxCameraPosition, currBoardProgressRate));
}

// ---------------------------------------------------------------- menus and hearts

void Game3::ShowGameMenu() {
  // Must come before SetupCamera, which measures the tiles and the length of the floor laid here.
  SpawnIntroductoryPattern();
  SetupCamera();
  if (gameTitle) Tween::MoveLocalY(gameTitle.Get(), 250, 0.65f).SetEase(Ease::InBack, 2).SetDelay(0.125f);
  if (mainMenuOverlay)
    Tween::Alpha(mainMenuOverlay.Get(), 0, 1).SetEase(Ease::InOutExpo).SetOnComplete([self = Ref<Game3>(this)] {
      if (self) self->HideOverlay();
    });
  StartRoutine(FadeSoundIn(0.65f));
}

void Game3::HideOverlay() {
  if (mainMenuOverlay) mainMenuOverlay->GetSceneObject().SetActive(false);
}

void Game3::StartGame() {
  // Put away once it has flown up: 500 units above its place is still on a tall screen.
  if (gameTitle)
    Tween::MoveLocalY(gameTitle.Get(), 500, 0.5f)
        .SetEase(Ease::InElastic, 20, 0.625f)
        .SetOnComplete([title = gameTitle] {
          if (title) title->SetActive(false);
        });
  if (GrelPlayerController* player = Player()) player->activate = true;
  Records::RunStarted(kSceneName);
  SetActive(tapToStartButton, false);
  SetActive(settingsButton, false);
  if (textBestFloorMainMenu) textBestFloorMainMenu->GetSceneObject().SetActive(false);
  SetActive(textFloor, true);
  SetActive(hearts, true);
}

void Game3::PlayerLifeLost(int currentLives) {
  // With three lives the first hit takes heart 2, the second heart 1; heart 0 goes on death.
  std::size_t heart;
  // Other counts change nothing here; the last heart is left to PlayerDead.
  if (currentLives == 2) heart = 2;
  else if (currentLives == 1) heart = 1;
  else return;
  if (heart < individualHearts.size() && individualHearts[heart]) individualHearts[heart]->SetEnabled(false);
}

void Game3::PlayerDead() {
  FloatingText::RemoveAll(*GetWorld());
  const GrelPlayerController* player = Player();
  Records::Died(kSceneName, player && player->HasFallen() ? "fall" : "hit");
  // Puts out all three, since a fall can end the run with hearts still lit.
  for (std::size_t i = 0; i < 3 && i < individualHearts.size(); ++i)
    if (individualHearts[i]) individualHearts[i]->SetEnabled(false);
  if (textCurrentFloor) textCurrentFloor->SetText(std::to_string(floor));
  // Read before GetHighScore, which may overwrite it. With a stored 7 and floor 9 reached, the
  // card gets 9 and the earlier 7, while the text shows 9.
  const int bestBefore = PersistentStore::GetInt(kHighscoreKey, 0);
  const int best = GetHighScore(floor);
  if (textBestFloor) textBestFloor->SetText(std::to_string(best));
  if (gameOverCard) gameOverCard->Show(floor, bestBefore);
  SlideCardIn(gameOverMenu);
  DimOverlay();
}

void Game3::SlideCardIn(const Ref<SceneObject>& card) {
  if (!card) return;
  card->SetActive(true);
  Tween::MoveLocalX(card.Get(), 0, 0.5f).SetEase(Ease::OutBack, 2);
}

void Game3::DimOverlay() {
  if (!mainMenuOverlay) return;
  // Starts from clear black whatever colour the last fade left, then darkens to half.
  mainMenuOverlay->SetColor({0, 0, 0, 0});
  mainMenuOverlay->GetSceneObject().SetActive(true);
  Tween::Alpha(mainMenuOverlay.Get(), 0.5f, 0.5f).SetEase(Ease::InOutExpo);
}

int Game3::GetHighScore(int currentScore) {
  const int best = PersistentStore::GetInt(kHighscoreKey, 0);
  // A tie counts as no new record, so nothing is written.
  if (best >= currentScore) return best;
  PersistentStore::SetInt(kHighscoreKey, currentScore);
  PersistentStore::Save();
  return currentScore;
}

// Only the main menu's caption needs changing here: PlayerDead reads the store afresh.
void Game3::ResetHighscore() {
  PersistentStore::SetInt(kHighscoreKey, 0);
  if (textBestFloorMainMenu) textBestFloorMainMenu->SetText("BEST 0");
}

void Game3::ShowSettings() {
  SlideCardIn(gameSettingsMenu);
  DimOverlay();
  SetActive(gameTitle, false);
  SetActive(tapToStartButton, false);
}

void Game3::HideSettings() {
  // Put away once out of sight: a card waiting off the canvas would show on a wide enough screen.
  if (gameSettingsMenu)
    Tween::MoveLocalX(gameSettingsMenu.Get(), -2000, 0.5f)
        .SetEase(Ease::OutBack, 2)
        .SetOnComplete([card = gameSettingsMenu] {
          if (card) card->SetActive(false);
        });
  if (mainMenuOverlay)
    Tween::Alpha(mainMenuOverlay.Get(), 0, 0.5f).SetEase(Ease::InOutExpo).SetOnComplete([self = Ref<Game3>(this)] {
      if (self) self->HideOverlay();
    });
  SetActive(gameTitle, true);
  SetActive(tapToStartButton, true);
}

// ---------------------------------------------------------------- gold, texts and sound

void Game3::SetGameVolume(float currentVolume) { MasterVolume::Set(currentVolume); }

void Game3::SmashedPot(Vec3 position) {
  gold += potScore;
  Records::Earned("Game3", potScore);  // the purse of every mode, and the records
  ShowGold();
  CreateFloatingText(position, std::to_string(potScore));
  PlayClip(potSmashAudioClip, &position);
}

void Game3::PickedUpCoin(Vec3 position) {
  gold += coinScore;
  Records::Earned("Game3", coinScore);
  ShowGold();
  CreateFloatingText(position, std::to_string(coinScore));
  PlayClip(coinPickupAudioClip, &position);
}

void Game3::ShowGold() {
  if (goldText) goldText->SetText(std::to_string(gold));
}

// One source plays every clip, so each call replaces the clip set before. A missing source or clip
// means silence, not an error.
void Game3::PlayClip(const std::shared_ptr<AudioClip>& clip, const Vec3* at) {
  if (!myAudio || !clip) return;
  myAudio->clip = clip;
  // A pickup sounds from where it was on screen.
  if (at) myAudio->PlayAt(*at);
  else myAudio->Play();
}

// Adds the "+" itself, so callers pass the bare amount: "20" is shown as "+20". A missing prefab
// or canvas just leaves the text out.
void Game3::CreateFloatingText(const Vec3& position, const std::string& text) {
  if (!floatingTextPrefab || !uiCanvas) return;
  SceneObject* copy = GetWorld()->Copy(floatingTextPrefab->GetSceneObject());
  Transform& t = copy->GetTransform();
  if (t.ChildCount() > 0)
    if (auto* label = t.GetChild(0)->GetSceneObject().GetComponent<UiText>()) label->SetText("+" + text);
  // The parent comes first because the position below is a point on the canvas.
  t.SetParent(&uiCanvas->GetTransform(), false);
  t.SetLocalPosition(Vec3(uiCanvas->CanvasPointFromWorld(position), 0));
}

void Game3::RestartGame() {
  if (screenFader) {
    screenFader->EndScene(kSceneName);
  } else {
    Log::Warning("Game3 has no screenFader; restarting without a fade");
    GetWorld()->LoadScene(kSceneName);
  }
  // Also stores the present volume, which the reloaded scene fades back up to.
  StartRoutine(FadeSoundOut(0.5f));
}

// Raises the volume from silence by each frame's share of fadeTime: 0.65 s at 60 frames a second
// takes about 39 steps. The loop leaves before setting a value at or past the end, and the exact
// target is set after it.
Routine Game3::FadeSoundIn(float fadeTime) {
  float t = 0;
  MasterVolume::Set(math::Mix(0, initialAudioListenerSound, t));
  for (;;) {
    co_await NextFrame();
    t += FadeStep(fadeTime);
    if (t >= 1) break;
    MasterVolume::Set(math::Mix(0, initialAudioListenerSound, t));
  }
  MasterVolume::Set(initialAudioListenerSound);
  // The slider is brought into line once the fade is over, not at each step.
  if (volumeSlider) volumeSlider->SetValue(MasterVolume::Get());
}

Routine Game3::FadeSoundOut(float fadeTime) {
  // Taken before the first change, so a volume chosen in the settings is what the next fade-in
  // restores. Being static, it outlives the scene.
  initialAudioListenerSound = MasterVolume::Get();
  float t = 0;
  MasterVolume::Set(math::Mix(initialAudioListenerSound, 0, t));
  for (;;) {
    co_await NextFrame();
    t += FadeStep(fadeTime);
    if (t >= 1) break;
    MasterVolume::Set(math::Mix(initialAudioListenerSound, 0, t));
  }
  MasterVolume::Set(0);
}

}  // namespace grel
