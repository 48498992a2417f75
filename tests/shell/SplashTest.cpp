/*
 * Checks the splash's timed move to the menu, the link its button opens, and the reading of the
 * link settings. The fixture puts recorders in place of the scene source and the web opener, so a
 * test reads the scenes loaded and the addresses opened from two members, and no browser starts.
 * The opener and the settings are reached through static calls and outlast a test, so TearDown
 * puts them back. The settings table needs no world and runs outside the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "shell/LinkSettings.h"
#include "shell/Splash.h"
#include "shell/WebLink.h"

namespace grel {
namespace {

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    world.SetBuildScenes({"Splash", "Menu"});
    world.SetSceneSource([this](World&, const std::string& name) {
      // Names are joined with a semicolon, so comparing with "Menu;" also rules out a second load
      // or another scene before it.
      loaded += name + ";";
      return true;
    });
    WebLink::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener captures this fixture, so it has to go before the fixture does.
    WebLink::SetOpener({});
    LinkSettings::Reset();
    Log::SetEcho(true);
  }
  std::string loaded;
  std::vector<std::string> opened;
  // Declared last and so destroyed first, while the string its scene source writes to still
  // exists.
  World world;
};

TEST_F(SplashTest, LoadsTheMenuAfterOneAndAHalfSecondsOfGameTime) {
  world.CreateObject("Splash")->AddComponent<Splash>();
  // 74 x 0.02 = 1.48 s, just short of the delay. The 75th frame lands on 1.5 s, where rounding
  // could fall either way, so a 76th runs before the load is checked.
  for (int i = 0; i < 74; ++i) world.Frame(0.02);  // 1.48 s
  EXPECT_TRUE(loaded.empty());
  world.Frame(0.02);
  world.Frame(0.02);
  EXPECT_EQ(loaded, "Menu;");
}

TEST_F(SplashTest, APausedGameStaysOnTheSplash) {
  world.CreateObject("Splash")->AddComponent<Splash>();
  world.SetTimeScale(0);
  // 300 frames are 6 s of real time, four times the delay, yet no game time passes at scale 0.
  for (int i = 0; i < 300; ++i) world.Frame(0.02);
  EXPECT_TRUE(loaded.empty());
}

TEST_F(SplashTest, AnAddressThatIsNotOnTheWebIsNeverOpened) {
  for (const char* bad : {"file:///etc/passwd", "https://", "", "javascript:alert(1)"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(WebLink::Open(bad));
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(SplashTest, ItsButtonOpensThePublishersSiteFromTheSettings) {
  ResourceText::SetRoot(GREL_RESOURCE_DIR);
  // Comes after SetRoot, so that the settings are read from the resource folder and not kept from
  // an earlier state.
  LinkSettings::Reset();
  auto* splash = world.CreateObject("Splash")->AddComponent<Splash>();
  splash->OpenVantora();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], LinkSettings::Current().publisherSite);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
}

struct LinkCase {
  const char* name;
  const char* text;
  bool ok;
  const char* site;   // when read
  const char* error;  // the start of the reason otherwise
};
const LinkCase kLinks[] = {
    {"AnAddress", "publisherSite: https://games.example/\n", true, "https://games.example/", ""},
    {"PlainHttp", "# ours\npublisherSite: http://games.example\n", true, "http://games.example", ""},
    {"Empty", "", true, "", ""},
    {"NotAMap", "- https://games.example/\n", false, "", "line 1, column 1: expected a map"},
    {"UnknownKey", "publisherSite: https://a.example\nstore: https://b.example\n", false, "",
     "line 2, column 1: unknown setting \"store\""},
    {"AList", "publisherSite: [https://a.example]\n", false, "", "line 1, column 16: publisherSite must be one"},
    {"Broken", "publisherSite: [https://a.example\n", false, "", "line 2"},
    {"TwiceGiven", "publisherSite: https://a.example\npublisherSite: https://b.example\n", false, "", "line 2"},
    {"KeyIsAMap", "{a: b}: https://a.example\n", false, "", "line 1"},
};

TEST(LinkSettingsTest, AddressesAreReadAndAnythingElseIsRefusedWithItsPlace) {
  for (const LinkCase& c : kLinks) {
    SCOPED_TRACE(c.name);
    LinkSettings out;
    // A marker that tells the two outcomes apart: a refused text must leave it alone, while an
    // accepted one must replace it, even the empty text, which gives an empty site.
    out.publisherSite = "untouched";
    std::string error;
    ASSERT_EQ(LinkSettings::FromYaml(c.text, out, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(out.publisherSite, c.site);
    } else {
      EXPECT_EQ(out.publisherSite, "untouched");
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
  }
}

}  // namespace
}  // namespace grel
