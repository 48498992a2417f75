#pragma once
// The game world of the tests (GameWorld) with what the shell needs around it: a store of its
// own in a fresh folder, a silent sound back end that tests can read, the settings at their
// defaults, and taps on interface elements where they are on screen.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/SoundGroups.h"
#include "platform/core/Motion.h"
#include "platform/core/SceneObject.h"
#include "platform/data/PersistentStore.h"
#include "platform/ui/UiRect.h"
#include "shell/MusicPlayer.h"
#include "support/GameWorld.h"

namespace grel::test {

// A fresh folder for the store of one test, removed afterwards.
class StoreFolder {
 public:
  StoreFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("grel-shell-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "store.txt";
    PersistentStore::SetFile(file);
  }
  ~StoreFolder() {
    PersistentStore::SetFile({});
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir, file;
};

inline void ResetShellState() {
  SoundGroups::Reset();
  Motion::SetReduced(false);
  MusicPlayer::instance.Reset();
}

class ShellWorld {
 public:
  ShellWorld() {
    ResetShellState();
    auto backend = std::make_unique<SilentAudioBackend>();
    silent = backend.get();
    Audio::SetBackend(std::move(backend));
  }
  ~ShellWorld() {
    ResetShellState();
    Audio::SetBackend(nullptr);
  }

  // Taps the middle of the named object's rect (the first active object of that name).
  bool TapOn(const std::string& name, int framesAfter = 3) {
    SceneObject* object = game.world.FindByName(name);
    if (!object || !object->GetComponent<UiRect>()) {
      ADD_FAILURE() << "no interface element \"" << name << "\" on screen";
      return false;
    }
    const Vec2 at = object->GetComponent<UiRect>()->ScreenRect().Center();
    game.script.Tap(at.x, at.y);
    game.Run(framesAfter);
    return true;
  }
  void Press(Key key, int framesAfter = 2) {
    game.script.KeyStroke(key);
    game.Run(framesAfter);
  }

  StoreFolder store;  // before the world: scenes read the store as they start
  SilentAudioBackend* silent = nullptr;
  GameWorld game;
};

}  // namespace grel::test
