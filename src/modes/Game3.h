#pragma once
// The floor mode: the character climbs floor after floor inside one scene. The first floor is an
// introductory pattern; every later floor is a board of patterns built by floor number in the
// other of two pattern containers, with each pattern turned half round so the floor grows along
// +z. Reaching the goal slides the new floor in and the old one out along z; the character is
// put on the new start half-way through, and the old floor is cleared at the end. The camera is
// fitted to each floor inside screen margins, and follows the character between two fitted
// positions when a floor is too large for them.
//
// Around the floors: the title, the main menu once the patterns are ready, tap to start, three
// hearts, the game-over menu with the floor reached and the best floor (stored under
// "Highscore", written at once when beaten), the settings menu (master volume, reset of the
// best floor), gold with floating texts, the master-volume fades, and the restart through the
// screen fader.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "tileworld/GrelCharacterController.h"

namespace grel {

class AudioClip;
class AudioSource;
class Canvas;
class GameOverCard;
class GrelPlayerController;
class LevelTiles;
class SceneObject;
class ScreenFader;
class UiImage;
class UiSlider;
class UiText;

class Game3 : public Behaviour {
 public:
  using MovementStyle = GrelCharacterController::MovementStyle;

  static constexpr const char* kHighscoreKey = "Highscore";
  static constexpr const char* kSceneName = "Game3";

  // ---- menus and interface ----
  Ref<ScreenFader> screenFader;
  Ref<SceneObject> gameTitle;
  Ref<GameOverCard> gameOverCard;  // the look of the game-over menu: its entrance and a new best
  Ref<UiImage> mainMenuOverlay;        // full-screen, behind the menus
  Ref<SceneObject> settingsButton;
  Ref<UiText> textBestFloorMainMenu;
  Ref<SceneObject> textFloor;          // the floor caption's group, shown during play
  Ref<SceneObject> hearts;
  std::vector<Ref<UiImage>> individualHearts;  // three, index 0 to 2
  Ref<SceneObject> tapToStartButton;
  Ref<SceneObject> gameOverMenu;
  Ref<SceneObject> gameSettingsMenu;
  Ref<UiText> textCurrentFloor;
  Ref<UiText> textBestFloor;

  // ---- floors ----
  std::vector<Ref<Transform>> patternContainers;  // two, each a root of the scene
  int currentPatternContainer = 0;
  Ref<Transform> patternContainer1;  // read by nothing: the containers go through patternContainers
  Ref<Transform> patternContainer2;
  Ref<Transform> characterPrefab;
  MovementStyle movementStyle = MovementStyle::DISCRETE_JUMP;
  int playerLives = 3;
  bool flipVerticalInput = true;     // copied to every character at start-up
  bool flipHorizontalInput = true;
  Ref<Transform> activeCharacter;    // created once, kept across floors
  Vec3 initialCharacterRotation{0, 0, 0};  // Euler degrees
  float minGameTitleDisplayTime = 2;       // seconds, counted down
  float interFloorTransitionDuration = 0.875f;
  float patternTransitionAmount = 30;      // tiles the floors slide over
  Ref<UiText> floorText;
  int floor = 1;
  int minBoardLength = 13;                 // rows before a floor's End pattern
  int easyDifficultyIndex = 5;
  int mediumDifficultyIndex = 10;
  int floorIntervalTillBoss = 5;

  // ---- camera margins, viewport units (the x ones rescaled to the screen at start-up) ----
  float camPadXMax = 0.125f;
  float camPadXMin = 0.1f;
  float camPadYMax = 0.225f;
  float camPadYMin = 0.125f;
  float widthToHeightRatio = 1.33f;        // the screen aspect the x margins are given for

  // ---- sound, gold and texts ----
  Ref<UiSlider> volumeSlider;
  // The master volume the fade-in restores; -1 until first taken. Lives as long as the program.
  static inline float initialAudioListenerSound = -1;
  int potScore = 20;
  int coinScore = 5;
  Ref<UiText> goldText;
  int gold = 0;
  Ref<Canvas> uiCanvas;                    // parent of the floating texts
  Ref<Transform> floatingTextPrefab;       // its first child carries the label
  std::shared_ptr<AudioClip> coinPickupAudioClip;
  std::shared_ptr<AudioClip> potSmashAudioClip;
  Ref<AudioSource> myAudio;                // none: silent
  Ref<UiText> debugText;                   // shows the pattern path setting

  void OnStart() override;
  void OnFrame() override;      // the menu gate
  void OnLateFrame() override;  // the camera follow
  // The board flips are the floor mode's: the next mode starts with the game's plain axes.
  void OnDestroyed() override;

  // ---- floors and camera ----
  void SpawnIntroductoryPattern();
  void SetupCamera();
  // The goal was reached (the event hub's next-level event).
  void NextLevel();
  void CreateFloor();
  void StopAudioWhileLevelTransition();
  // Scheduled by name ("MoveCharacter") half-way through a change of floor.
  void MoveCharacter();
  void ClearPrevPattern();

  // ---- menus, hearts, best floor and sound ----
  void ShowGameMenu();
  void HideOverlay();
  void StartGame();
  void PlayerLifeLost(int currentLives);
  void PlayerDead();
  // The stored best floor, raised to currentScore (and written at once) when that is higher.
  int GetHighScore(int currentScore);
  void ResetHighscore();
  void ShowSettings();
  void HideSettings();
  void SetGameVolume(float currentVolume);
  void SmashedPot(Vec3 position);
  void PickedUpCoin(Vec3 position);
  void CreateFloatingText(const Vec3& position, const std::string& text);
  void RestartGame();

  // ---- read access for tests and tools ----
  bool PatternsLoaded() const { return patternsLoaded; }
  bool InterFloorTransition() const { return interFloorTransition; }
  bool FloorOverflowsCameraBounds() const { return floorOverflowsCameraBounds; }
  float NewPatternStartZ() const { return newPatternStartZ; }
  float InitialCharacterZPosition() const { return initialCharacterZPosition; }
  float CurrBoardProgressRate() const { return currBoardProgressRate; }
  const Vec3& MinCameraPosition() const { return minCameraPosition; }
  const Vec3& MaxCameraPosition() const { return maxCameraPosition; }
  const Vec3& InitialCameraPosition() const { return initialCameraPosition; }
  float XMin() const { return xMin; }
  float XMax() const { return xMax; }
  float YMin() const { return yMin; }
  float YMax() const { return yMax; }
  const Vec3& XMinPosition() const { return xMinPosition; }
  const Vec3& XMaxPosition() const { return xMaxPosition; }
  const Vec3& YMinPosition() const { return yMinPosition; }
  const Vec3& YMaxPosition() const { return yMaxPosition; }
  const std::vector<Ref<Transform>>& SpawnedPatterns() const { return spawnedPatterns; }
  const std::vector<int>& SpawnedPatternEntrances() const { return spawnedPatternEntrances; }
  Transform* CurrentContainer() const;
  Transform* PreviousContainer() const;

  // The most patterns one floor may take (or minBoardLength + 1 when more): a library whose
  // patterns add no length ends there.
  static constexpr int kMaxPatternsPerFloor = 64;

 private:
  // Lays a copy of `pattern` at the far edge of the current floor.
  void LayPattern(SceneObject& pattern);
  void CreateCharacter();
  // Moves the main camera so the tile at `tile` reads `target` on the viewport's x (acrossAxis,
  // moving along z) or y (moving along y): a first reading, a second one a world unit along the
  // axis, and a straight line through both. The first reading is `reading`, or taken now and
  // stored there when readAfresh.
  void FitCamera(const Vec3& tile, float target, bool acrossAxis, float& reading, bool readAfresh);
  void DimOverlay();
  // A card waits inactive beside the screen and slides in from there.
  void SlideCardIn(const Ref<SceneObject>& card);
  void ShowGold();
  void PlayClip(const std::shared_ptr<AudioClip>& clip, const Vec3* at = nullptr);
  Routine FadeSoundIn(float fadeTime);
  Routine FadeSoundOut(float fadeTime);
  GrelPlayerController* Player() const;
  Transform* Container(int index) const;

  float initialCharacterZPosition = 0;
  float currBoardProgressRate = 0;
  float prevBoardProgressRate = 0;
  bool patternsLoaded = false;     // the main menu has been shown
  float newPatternStartZ = 0;      // rows from the container's origin to the floor's far edge
  std::vector<LevelTiles*> levelTiles;  // scratch
  std::vector<Ref<Transform>> spawnedPatterns;  // the floors present, in placement order
  std::vector<int> spawnedPatternEntrances;     // topEntrances of each
  float xMax = -3.4028235e38f, xMin = 3.4028235e38f, yMax = -3.4028235e38f, yMin = 3.4028235e38f;
  Vec3 xMaxPosition{0, 0, 0}, xMinPosition{0, 0, 0}, yMaxPosition{0, 0, 0}, yMinPosition{0, 0, 0};
  Vec3 minCameraPosition{0, 0, 0};
  Vec3 maxCameraPosition{0, 0, 0};
  bool floorOverflowsCameraBounds = false;
  bool interFloorTransition = false;
  Vec3 initialCameraPosition{0, 0, 0};

  // The screen the camera was last fitted for, and the aspect the x margins are scaled to.
  bool cameraFitted_ = false;
  unsigned fittedForScreen_ = 0;
  float padsAspect_ = 1.0f;
};

}  // namespace grel
