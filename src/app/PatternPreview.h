#pragma once
// The pattern preview (scene "PatternPreview", `grel-arcade --pattern FILE`): one pattern file
// laid on the board with the player on it, read again whenever the file changes, so that a
// designer edits and plays in one loop. The player starts on the start mark, or at the first
// near-end entrance of a pattern without one; the goal, a death or Enter lays the pattern afresh.
// A file that cannot be read is shown with its place and reason, and the last good board stays.
#include <filesystem>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace grel {

class PatternStrip;
class SmoothFollowCamera2D;
class UiText;

class PatternPreview : public Behaviour {
 public:
  static inline std::string file;  // the pattern file to show (from the command line)

  Ref<SceneObject> playerPrefab;
  Ref<PatternStrip> board;
  Ref<SmoothFollowCamera2D> cameraFollower;
  Ref<UiText> captionText;
  int lives = 3;
  float checkInterval = 0.5f;  // seconds between looks at the file
  float restartDelay = 1.5f;   // seconds from the goal or a death to a fresh board

  void OnStart() override;
  void OnFrame() override;
  // Reads the file and lays it again (bound to the goal and the player's death).
  void Reload();
  void ReachedGoal();
  void PlayerDead();

 private:
  void Show(const std::string& text, bool problem);
  void PlacePlayer(SceneObject& pattern);
  std::filesystem::file_time_type stamp_{};
  float sinceCheck_ = 0;
  bool over_ = false;
  Ref<SceneObject> player_;
};

void RegisterPatternPreviewTypes();

}  // namespace grel
