#pragma once
// The race played headless from its real scene files: a game world with the progress store in
// a file of its own, the stored level set, and helpers to hold and let go like a player.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/data/PersistentStore.h"
#include "support/GameWorld.h"
#include "traingame/AIcontrol.h"
#include "traingame/CarControl.h"
#include "traingame/GameManager.h"
#include "traingame/RaceReport.h"

namespace grel::test {

class RaceWorld : public GameWorld {
 public:
  explicit RaceWorld(std::uint64_t seed = 1) : GameWorld(seed) {
    static int serial = 0;
    dir = std::filesystem::temp_directory_path() /
          ("grel-race-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PersistentStore::SetFile(dir / "store.txt");
    GameManager::instance.Reset();
    RaceReport::Record(RaceLoss::None);
    Log::ClearCapture();
  }
  ~RaceWorld() {
    world.LoadSceneNow("Sandbox");  // the race's objects go before the store does
    PersistentStore::SetFile({});
    std::filesystem::remove_all(dir);
  }

  void SetStoredLevel(int level) {
    PersistentStore::SetInt(GameManager::kLevelKey, level);
    PersistentStore::Save();
  }
  int StoredLevel() const { return PersistentStore::GetInt(GameManager::kLevelKey, 1); }

  // Holds or lets go from the next frame on (the space bar; a finger works the same way).
  void Hold(bool hold) {
    if (hold == holding_) return;
    holding_ = hold;
    if (hold) script.KeyDown(Key::Space);
    else script.KeyUp(Key::Space);
  }
  bool Holding() const { return holding_; }

  GameManager* Manager() const { return GameManager::instance.Get(); }
  CarControl* Player() const { return world.FindComponent<CarControl>(); }
  float PlayerZ() const { return Player()->GetTransform().Position().z; }
  const std::string& Scene() const { return world.ActiveSceneName(); }

  // Runs frames until `done` holds or `frames` have passed; true if it held.
  template <class F>
  bool RunUntil(F done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Run(1);
    }
    return done();
  }

  std::filesystem::path dir;

 private:
  bool holding_ = false;
};

}  // namespace grel::test
