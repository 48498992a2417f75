// Every button and slider of every scene file is at least 48 device-independent pixels (about
// 9 mm) in both directions on a phone-shaped window, and every text is readable, at 1280 x 720
// and at 2400 x 1080. A phone's short side is taken as 360 dp, the narrowest common one, so a
// dp is the short side in pixels / 360. Hidden panels count: they show at some point.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

constexpr float kPhoneShortSideDp = 360.0f;
constexpr float kMinTargetDp = 48.0f;
constexpr float kMinTextDp = 12.0f;  // the em size of the smallest text a phone shows

struct Window {
  int width, height;
};
constexpr Window kWindows[] = {{1280, 720}, {2400, 1080}};

std::string PathOf(const SceneObject& object) {
  std::string path = object.Name();
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetSceneObject().Name() + "/" + path;
  return path;
}

std::vector<std::string> SceneFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ResourceText::Root() / "Scenes"))
    if (entry.path().extension() == ".yaml" && entry.path().stem() != "build") names.push_back(entry.path().stem());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TouchTargetTest, EveryButtonIsAtLeast48DpAndEveryTextReadableOnBothPhoneWindows) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  const std::vector<std::string> scenes = SceneFiles();
  ASSERT_FALSE(scenes.empty());
  for (const Window& window : kWindows) {
    Screen::SetSize(window.width, window.height);
    Input::SetScreenSize(window.width, window.height);
    const Vec2 screen(float(window.width), float(window.height));
    const float dp = float(std::min(window.width, window.height)) / kPhoneShortSideDp;
    for (const std::string& scene : scenes) {
      SCOPED_TRACE(scene + " at " + std::to_string(window.width) + "x" + std::to_string(window.height));
      ASSERT_TRUE(world.LoadSceneNow(scene)) << "every scene file is in the build and loads";
      shell.game.Run(2);
      auto check = [&](const SceneObject& object, const char* what) {
        const auto* rect = object.GetComponent<UiRect>();
        if (!rect) return;
        const PixelRect r = rect->ScreenRectFor(screen);
        EXPECT_GE(std::min(r.Width(), r.Height()), kMinTargetDp * dp - 0.5f)
            << what << " " << PathOf(object) << " is " << r.Width() / dp << " x " << r.Height() / dp << " dp";
      };
      for (UiButton* b : world.FindComponents<UiButton>(true)) check(b->GetSceneObject(), "button");
      for (UiSlider* s : world.FindComponents<UiSlider>(true)) check(s->GetSceneObject(), "slider");
      for (UiText* t : world.FindComponents<UiText>(true)) {
        UiPlacement at;
        if (t->text.empty() || !UiRect::Locate(t->GetSceneObject(), screen, at)) continue;
        EXPECT_GE(t->fontSize * at.unitScale.y, kMinTextDp * dp - 0.5f)
            << "text \"" << t->text << "\" of " << PathOf(t->GetSceneObject()) << " is "
            << t->fontSize * at.unitScale.y / dp << " dp";
      }
    }
  }
  Screen::SetSize(1280, 720);
  Input::SetScreenSize(1280, 720);
}

}  // namespace
}  // namespace grel

namespace grel {
namespace {

// The shell's own pages lie wholly on screen in landscape on both windows: the home screen with
// its settings and help, and the pause layer that every mode carries, with every panel open.
TEST(TouchTargetTest, TheShellsPagesLieWhollyOnScreenOnBothWindows) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  for (const Window& window : kWindows) {
    Screen::SetSize(window.width, window.height);
    Input::SetScreenSize(window.width, window.height);
    const Vec2 screen(float(window.width), float(window.height));
    for (const char* page : {"Home", "Templates/Shell/PauseLayer"}) {
      SCOPED_TRACE(std::string(page) + " at " + std::to_string(window.width) + "x" + std::to_string(window.height));
      if (std::string(page) == "Home") {
        ASSERT_TRUE(world.LoadSceneNow(page));
      } else {
        ASSERT_TRUE(world.LoadSceneNow("Home"));
        ASSERT_TRUE(SceneFile::BuildScene(world, "objects:\n  - name: Layer\n    template: Templates/Shell/PauseLayer\n",
                                          "pause layer"));
      }
      shell.game.Run(2);
      for (UiRect* rect : world.FindComponents<UiRect>(true)) {
        const PixelRect r = rect->ScreenRectFor(screen);
        const bool inside = r.min.x >= -0.5f && r.min.y >= -0.5f && r.Max().x <= screen.x + 0.5f &&
                            r.Max().y <= screen.y + 0.5f;
        EXPECT_TRUE(inside) << PathOf(rect->GetSceneObject()) << " reaches past the screen";
      }
    }
  }
  Screen::SetSize(1280, 720);
  Input::SetScreenSize(1280, 720);
}

}  // namespace
}  // namespace grel
