#pragma once
// A mode's best run, kept to be watched again. Every run is reproducible from its seed and its
// input, so the keeper seeds the shared generator as the mode's scene opens and records the input
// from that frame on; when the run beat the mode's best (the store's `resultKey` rose while it
// played) the recording is written, as the scene ends, to "runs/<mode>.txt" in the data folder
// (an input recording, InputRecording.h, written to a temporary file and renamed over the old).
//
// A game-over card may offer the run just played: Watch then keeps it first, as it stands.
//
// Watch opens the mode's scene on that recording instead: the same seed, the recorded input in
// place of the player's, `replayMark` ("REPLAY, tap to skip") shown. Any tap or key of the player
// ends it, as does the recording's end, and the game goes to `afterScene`. Nothing of a replay is
// kept: the keeper writes nothing and IsReplaying tells the rest of the shell so.
//
// A kept file that cannot be read, or that is not a run of its mode, is refused with its path, line
// and what is wrong, moved aside as "<mode>.damaged-<date>.txt" (like a damaged store), and the
// mode has no best run to watch until the next one is made.
//
// The first keeper alive is the one (the level mode's survives its reloads; a reloaded scene's
// copy stays idle).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/input/InputRecording.h"

namespace grel {

class InputSource;
class InputSystem;
class SceneObject;

class BestRun : public Behaviour {
 public:
  std::string mode;       // the mode's scene, also the file's name
  std::string resultKey;  // the store key of the mode's best
  Ref<SceneObject> replayMark;
  std::string afterScene = "Home";

  static inline Ref<BestRun> instance;

  // Where a mode's best run is kept; empty when the store has no folder.
  static std::filesystem::path FileOf(std::string_view mode);
  // The kept run of a mode, or none (a damaged file refused, logged and moved aside).
  static std::optional<InputRecording> LoadRun(std::string_view mode);
  static bool HasRun(std::string_view mode);
  // Opens the mode's scene replaying its best run; false (nothing happens) when none is kept.
  static bool Watch(World& world, std::string_view mode);
  static bool IsReplaying();
  // Drops a Watch whose scene never opened.
  static void ForgetWatch();

  bool Replaying() const { return replaying_; }
  // Whether the run being played beat the best, so that its end will be kept.
  bool WouldKeep() const;
  void Skip();

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroyed() override;
  void OnSceneLoaded() override;

  class Tape;

 private:
  void Finish();
  void ShowMark();

  std::shared_ptr<Tape> tape_;
  InputSystem* system_ = nullptr;
  InputSource* live_ = nullptr;
  std::uint64_t seed_ = 0;
  int bestAtStart_ = 0;
  bool replaying_ = false;
  bool ending_ = false;
  bool kept_ = false;

  static inline std::optional<InputRecording> pending_;
};

}  // namespace grel
