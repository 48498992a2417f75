// Every scene file laid out on the screens a player may hold, from a phone upright to an
// ultrawide monitor: every element inside the safe area (unless it bleeds, as backdrops do) and
// inside the panel it sits on, no two buttons that show together overlapping, every text inside
// its box at the size it is drawn, buttons at least 48 dp and text at least 12 dp (a dp being
// the short side / 360). Hidden panels count: they show at some point; a card that waits beside
// the screen to slide in is measured where it comes to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/data/ResourceText.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "support/ShellWorld.h"
#include "traingame/RaceReport.h"

namespace grel {
namespace {

constexpr float kShortSideDp = 360.0f;
constexpr float kMinTargetDp = 48.0f;
constexpr float kMinTextDp = 12.0f;
constexpr float kSlack = 0.5f;  // pixels of rounding
constexpr int kSettleFrames = 60;  // a second: what slides in at the start has come to rest

struct ScreenShape {
  int width, height;
  ScreenInsets insets;
};
// Phones upright (20:9, 20:9 smaller, 16:9), a tablet upright, and landscape from 16:9 to 21:9;
// the first with a notch and a gesture bar.
const ScreenShape kScreens[] = {
    {1080, 2400, {0, 48, 0, 110}}, {720, 1600, {}}, {1080, 1920, {}}, {1536, 2048, {}},
    {1280, 720, {}},               {2400, 1080, {110, 0, 48, 0}}, {3440, 1440, {}},
};

std::string PathOf(const SceneObject& object) {
  std::string path = object.Name();
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetSceneObject().Name() + "/" + path;
  return path;
}

std::string Show(const PixelRect& r) {
  std::ostringstream out;
  out << "(" << r.min.x << ", " << r.min.y << ") " << r.size.x << " x " << r.size.y;
  return out.str();
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.Max().x <= outer.Max().x + kSlack && inner.Max().y <= outer.Max().y + kSlack;
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.min.x < b.Max().x - kSlack && b.min.x < a.Max().x - kSlack && a.min.y < b.Max().y - kSlack &&
         b.min.y < a.Max().y - kSlack;
}

bool Bleeds(const SceneObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (const auto* rect = t->GetSceneObject().GetComponent<UiRect>(); rect && rect->bleed) return true;
  return false;
}

// The nearest ancestor that is drawn as a box: the panel the element sits on.
const SceneObject* PanelOf(const SceneObject& object) {
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
    const SceneObject& go = t->GetSceneObject();
    if (go.GetComponent<Canvas>()) return nullptr;
    if (go.GetComponent<UiRect>() && go.GetComponent<UiImage>() && !go.GetComponent<UiRect>()->bleed) return &go;
  }
  return nullptr;
}

// What shows together: the nearest object that is switched off itself (null: what shows now).
const SceneObject* ShownWith(const SceneObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (!t->GetSceneObject().ActiveFlag()) return &t->GetSceneObject();
  return nullptr;
}

// Where the glyphs of a text set in its box lie, as the renderer aligns them; less the room over
// the capitals and under the descenders that a line keeps, where neighbours may meet.
PixelRect DrawnIn(const PixelRect& box, Vec2 size, const UiText& label) {
  PixelRect r{box.min, size};
  if (label.alignment == TextAlign::Center) r.min.x = box.Center().x - size.x * 0.5f;
  else if (label.alignment == TextAlign::Right) r.min.x = box.Max().x - size.x;
  if (label.verticalAlignment == TextVerticalAlign::Middle) r.min.y = box.Center().y - size.y * 0.5f;
  else if (label.verticalAlignment == TextVerticalAlign::Top) r.min.y = box.Max().y - size.y;
  const float leading = 0.12f * size.y;
  r.min.y += leading;
  r.size.y -= 2.0f * leading;
  return r;
}

bool Related(const SceneObject& a, const SceneObject& b) {
  return a.GetTransform().IsChildOf(b.GetTransform()) || b.GetTransform().IsChildOf(a.GetTransform());
}

std::vector<std::string> SceneFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ResourceText::Root() / "Scenes"))
    if (entry.path().extension() == ".yaml" && entry.path().stem() != "build") names.push_back(entry.path().stem());
  std::sort(names.begin(), names.end());
  return names;
}

// Cards parked beside the screen while hidden come to rest at their anchor.
void BringParkedCardsIn(World& world, Vec2 screen) {
  for (UiRect* rect : world.FindComponents<UiRect>(true)) {
    SceneObject& go = rect->GetSceneObject();
    if (go.ActiveFlag() || rect->bleed) continue;
    const PixelRect r = rect->ScreenRectFor(screen);
    const bool outside = r.Max().x <= 0 || r.min.x >= screen.x || r.Max().y <= 0 || r.min.y >= screen.y;
    if (outside) go.GetTransform().SetLocalPosition(Vec3(0));
  }
}

class ScreenLayoutTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Screen::SetSafeInsets({});
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    Input::SetScreenSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  // Every fault of the scene as laid out now on that screen, one line each.
  std::vector<std::string> Faults(World& world, Vec2 screen) {
    std::vector<std::string> faults;
    const float dp = std::min(screen.x, screen.y) / kShortSideDp;
    const PixelRect safe = UiSafeArea(screen);
    std::map<const SceneObject*, std::vector<std::pair<const SceneObject*, PixelRect>>> buttonsShownWith;
    std::map<const SceneObject*, std::vector<std::pair<const SceneObject*, PixelRect>>> textsShownWith;
    for (UiRect* rect : world.FindComponents<UiRect>(true)) {
      const SceneObject& go = rect->GetSceneObject();
      UiPlacement at;
      if (!UiRect::Locate(go, screen, at)) continue;
      const std::string name = PathOf(go);
      if (!Bleeds(go) && !Inside(at.rect, safe))
        faults.push_back(name + " " + Show(at.rect) + " leaves the safe area " + Show(safe));
      if (const SceneObject* panel = PanelOf(go)) {
        const PixelRect box = panel->GetComponent<UiRect>()->ScreenRectFor(screen);
        if (!Inside(at.rect, box)) faults.push_back(name + " " + Show(at.rect) + " leaves its panel " + Show(box));
      }
      if (go.GetComponent<UiButton>() || go.GetComponent<UiSlider>()) {
        if (std::min(at.rect.Width(), at.rect.Height()) < kMinTargetDp * dp - kSlack)
          faults.push_back(name + " is a touch target of " + std::to_string(at.rect.Width() / dp) + " x " +
                           std::to_string(at.rect.Height() / dp) + " dp");
        // A button that bleeds is the whole screen as a tap target, under whatever lies on it.
        if (go.GetComponent<UiButton>() && !Bleeds(go)) buttonsShownWith[ShownWith(go)].push_back({&go, at.rect});
      }
      if (const auto* label = go.GetComponent<UiText>(); label && !label->text.empty()) {
        const TextFit fit = FitLabel(fonts_, *label, at);
        TextBitmap drawn;
        if (!fonts_.Render(fit.text, fit.pixelSize, label->bold, 0, label->alignment, drawn)) continue;
        if (float(drawn.width) > at.rect.Width() + kSlack || float(drawn.height) > at.rect.Height() + kSlack)
          faults.push_back("\"" + label->text + "\" of " + name + " is drawn " + std::to_string(drawn.width) + " x " +
                           std::to_string(drawn.height) + " in its box of " + Show(at.rect));
        textsShownWith[ShownWith(go)].push_back({&go, DrawnIn(at.rect, Vec2(float(drawn.width), float(drawn.height)), *label)});
        if (float(fit.pixelSize) < kMinTextDp * dp - kSlack)
          faults.push_back("\"" + label->text + "\" of " + name + " is drawn at " +
                           std::to_string(float(fit.pixelSize) / dp) + " dp");
      }
    }
    for (const auto& [group, buttons] : buttonsShownWith)
      for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
          if (Overlap(buttons[i].second, buttons[j].second))
            faults.push_back(PathOf(*buttons[i].first) + " overlaps " + PathOf(*buttons[j].first));
    // A text shown with another text or a button lies clear of it, unless one holds the other.
    for (const auto& [group, texts] : textsShownWith) {
      std::vector<std::pair<const SceneObject*, PixelRect>> others = texts;
      const auto& buttons = buttonsShownWith[group];
      others.insert(others.end(), buttons.begin(), buttons.end());
      for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < others.size(); ++j)
          if ((j >= texts.size() || j > i) && !Related(*texts[i].first, *others[j].first) &&
              Overlap(texts[i].second, others[j].second))
            faults.push_back("the text of " + PathOf(*texts[i].first) + " " + Show(texts[i].second) + " lies over " +
                             PathOf(*others[j].first) + " " + Show(others[j].second));
    }
    return faults;
  }

  test::ShellWorld shell;
  FontLibrary fonts_;
};

TEST_F(ScreenLayoutTest, EverySceneFitsEveryScreenFromAPhoneUprightToAnUltrawide) {
  if (!fonts_.Available()) GTEST_SKIP() << "no font to measure texts with";
  World& world = shell.game.world;
  const std::vector<std::string> scenes = SceneFiles();
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    for (const ScreenShape& shape : kScreens) {
      Screen::SetSize(shape.width, shape.height);
      Screen::SetSafeInsets(shape.insets);
      Input::SetScreenSize(shape.width, shape.height);
      const Vec2 screen(float(shape.width), float(shape.height));
      const std::string at = scene + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height);
      ASSERT_TRUE(world.LoadSceneNow(scene)) << at;
      shell.game.Run(kSettleFrames);
      BringParkedCardsIn(world, screen);
      for (const std::string& fault : Faults(world, screen)) ADD_FAILURE() << at << ": " << fault;
    }
  }
}

// Texts the games set during play, at their longest, fit their boxes as well: the race's loss
// reasons with their advice, a big gold count, a high floor.
TEST_F(ScreenLayoutTest, TextsSetDuringPlayFitTheirBoxesToo) {
  if (!fonts_.Available()) GTEST_SKIP() << "no font to measure texts with";
  World& world = shell.game.world;
  struct Case {
    const char* scene;
    const char* label;
    std::string text;
  };
  const Case cases[] = {
      {"GameOver", "Reason", RaceReport::Describe(RaceLoss::HitByTrain)},
      {"GameOver", "Reason", RaceReport::Describe(RaceLoss::RivalFirst)},
      {"Game2", "Text_Gold", "1234567"},
      {"Game2", "Text_LevelNumber", "Level 1000"},
      {"Game3", "Text", "FLOOR 1000"},
      {"Game1", "Value", "1234567"},
  };
  for (const Case& c : cases) {
    for (const ScreenShape& shape : kScreens) {
      Screen::SetSize(shape.width, shape.height);
      Screen::SetSafeInsets(shape.insets);
      Input::SetScreenSize(shape.width, shape.height);
      const Vec2 screen(float(shape.width), float(shape.height));
      const std::string at = std::string(c.scene) + " with \"" + c.text + "\" at " + std::to_string(shape.width) +
                             "x" + std::to_string(shape.height);
      ASSERT_TRUE(world.LoadSceneNow(c.scene)) << at;
      shell.game.Run(kSettleFrames);
      BringParkedCardsIn(world, screen);
      bool set = false;
      for (UiText* label : world.FindComponents<UiText>(true))
        if (label->GetSceneObject().Name() == c.label) {
          label->SetText(c.text);
          set = true;
        }
      ASSERT_TRUE(set) << at << ": no label " << c.label;
      for (const std::string& fault : Faults(world, screen)) ADD_FAILURE() << at << ": " << fault;
    }
  }
}

}  // namespace
}  // namespace grel
