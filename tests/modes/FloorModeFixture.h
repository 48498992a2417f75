#pragma once
// The scene "Game3" in a headless game world, with a pattern library of the test's own: straight
// corridors along the board's middle line (grid line 3, entrance bit 3), so taps walk from a
// floor's start to its goal. The store is a file of the test's own, and the master volume and
// the mode's remembered volume start as the application finds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "modes/Game3.h"
#include "patterns/Pattern.h"
#include "patterns/PatternFile.h"
#include "patterns/PatternLoader.h"
#include "platform/audio/MasterVolume.h"
#include "platform/core/SceneObject.h"
#include "platform/data/PersistentStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"
#include "platform/input/Input.h"
#include "support/GameWorld.h"
#include "tileworld/GrelCharacterController.h"
#include "tileworld/GrelPlayerController.h"

namespace grel::test {

class FloorModeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("grel-floor-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    storeFile = dir / "store.txt";
    PersistentStore::SetFile(storeFile);
    Game3::initialAudioListenerSound = -1;
    GrelCharacterController::flipVerticalInput = false;
    GrelCharacterController::flipHorizontalInput = false;
    MasterVolume::Set(1);
    game = std::make_unique<GameWorld>(seed);
    Log::ClearCapture();
  }
  void TearDown() override {
    game.reset();
    GrelCharacterController::flipVerticalInput = false;
    GrelCharacterController::flipHorizontalInput = false;
    Game3::initialAudioListenerSound = -1;
    MasterVolume::Set(1);
    PersistentStore::SetFile({});
    Screen::SetSize(1280, 720);
    Input::SetScreenSize(1280, 720);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A pattern template: `cells` along the middle line (first character at the far end), plain
  // ground on the rest of the line's neighbours only where `wide` asks for a full block.
  static SceneObject* MakePattern(const std::string& name, const std::string& type, const std::string& cells,
                                  const std::string& extra = "", bool wide = false) {
    const int length = int(cells.size());
    std::string text = "pattern: {type: " + type + ", gridZ: " + std::to_string(length) +
                       ", bottomEntrances: [3], topEntrances: [3]" + extra + "}\n";
    text += "legend:\n  e: {tile: Ground, enemy: {template: Chaser, activate: false}}\n";
    text += "grid: |\n";
    for (int line = 0; line < 7; ++line)
      text += "  " + (line == 3 ? cells : std::string(std::size_t(length), wide ? '#' : '.')) + "\n";
    SceneObject* t = PatternFile::ReadTemplate(text, name + ".yaml");
    EXPECT_NE(t, nullptr) << name;
    if (t) t->SetName(name);
    return t;
  }

  // Loads "Game3" and gives its library these lists (it then loads nothing of its own). No
  // frame has run yet.
  void LoadScene() {
    ASSERT_TRUE(game->world.LoadSceneNow("Game3"));
    loader = PatternLoader::instance.Get();
    ASSERT_NE(loader, nullptr);
    loader->patternsLoaded = true;
    SceneObject* go = game->world.FindByName("Game");
    ASSERT_NE(go, nullptr);
    mode = go->GetComponent<Game3>();
    ASSERT_NE(mode, nullptr);
  }

  // The usual library: a five-row introductory floor, a three-row start, one-row easy, medium
  // and hard corridors, and a three-row end.
  void FillLibrary() {
    loader->introductoryPatterns.emplace_back(MakePattern("Intro", "Introductory", "X###S"));
    loader->startPatterns.emplace_back(MakePattern("Start", "Start", "##S"));
    AddEntranceTemplate(loader->easyPatterns, loader->easyPatterns_Entrances, MakePattern("Easy", "Easy", "#"));
    AddEntranceTemplate(loader->mediumPatterns, loader->mediumPatterns_Entrances,
                        MakePattern("Medium", "Medium", "#"));
    AddEntranceTemplate(loader->hardPatterns, loader->hardPatterns_Entrances, MakePattern("Hard", "Hard", "#"));
    loader->endPatterns.emplace_back(MakePattern("End", "End", "X##"));
    loader->connectorPatterns.emplace_back(MakePattern("Connector", "Connector", "#"));
  }
  static void AddEntranceTemplate(PatternLoader::TemplateList& list, std::vector<int>& entrances, SceneObject* t) {
    ASSERT_NE(t, nullptr);
    list.emplace_back(t);
    entrances.push_back(t->GetComponent<Pattern>()->bottomEntrances);
  }

  // Runs frames until the main menu is up (the title time and the patterns), at most 10 s.
  void RunUntilMenu() {
    for (int i = 0; i < 600 && !mode->PatternsLoaded(); ++i) game->Run(1);
    ASSERT_TRUE(mode->PatternsLoaded()) << "the main menu never came";
  }
  void RunSeconds(double seconds, double dt = 1.0 / 60) {
    for (int i = 0, n = int(seconds / dt + 0.5); i < n; ++i) game->world.Frame(dt);
  }

  SceneObject* Find(const std::string& path) {
    SceneObject* root = nullptr;
    std::string first = path.substr(0, path.find('/'));
    for (SceneObject* r : game->world.RootObjects())
      if (r->Name() == first) root = r;
    if (!root) return nullptr;
    if (first.size() == path.size()) return root;
    Transform* t = root->GetTransform().Find(path.substr(first.size() + 1));
    return t ? &t->GetSceneObject() : nullptr;
  }
  template <class T>
  T* FindComponent(const std::string& path) {
    SceneObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  // Taps the middle of an interface element, as a finger would, and lets the tap land.
  void TapOn(const std::string& path) {
    UiRect* rect = FindComponent<UiRect>(path);
    ASSERT_NE(rect, nullptr) << path;
    const Vec2 at = rect->ScreenRect().Center();
    game->script.Tap(at.x, at.y);
    game->Run(3);
  }

  GrelPlayerController* Player() const {
    return mode->activeCharacter ? mode->activeCharacter->GetSceneObject().GetComponent<GrelPlayerController>()
                                 : nullptr;
  }
  // Where the main camera shows a world point, in pixels.
  static Vec3 OnScreen(const Vec3& world) { return Camera::Primary()->WorldToScreen(world); }

  std::uint64_t seed = 3;
  std::filesystem::path dir;
  std::filesystem::path storeFile;
  std::unique_ptr<GameWorld> game;
  PatternLoader* loader = nullptr;
  Game3* mode = nullptr;
};

}  // namespace grel::test
