/*
 * Tests reading the Android settings from XML, both straight from a string and through the
 * resource folder. Record and Good build a valid document in which one element can be swapped or
 * dropped, so each bad case differs from a good record in one known place. The settings, the
 * resource root and the log are shared by all tests, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "android/AndroidSettings.h"
#include "android/AndroidSettingsContainer.h"
#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"

namespace grel {
namespace {

std::string Record(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<AndroidSettingsContainer>\n" + body + "</AndroidSettingsContainer>\n";
}

// Every element right, with one replaced or dropped.
std::string Good(const std::string& name = "", const std::string& element = "") {
  const std::pair<const char*, const char*> elements[] = {
      {"adAppId", "<adAppId>5e1f0a2b3c4d6e</adAppId>\n"},
      {"adAppKey", "<adAppKey>7c2e91a04f6b3d58e0a9c1b27d4f6e83</adAppKey>\n"},
      {"interstitialPlacementId", "<interstitialPlacementId>5e1f0a2b3c4d71</interstitialPlacementId>\n"},
      {"fullScreenPlacementId", "<fullScreenPlacementId>5e1f0a2b3c4d72</fullScreenPlacementId>\n"},
      {"bannerPlacementId", "<bannerPlacementId>5e1f0a2b3c4d70</bannerPlacementId>\n"},
      {"analyticsAppId", "<analyticsAppId>3A9F0C6E21B84D7F95E0A3C1B6D2E48F</analyticsAppId>\n"},
      {"analyticsChannel", "<analyticsChannel>Talking data</analyticsChannel>\n"},
      {"shareLink", "<shareLink>https://grelarcade.example/install</shareLink>\n"},
  };
  std::string body;
  // The element whose name matches is replaced by the given text, and an empty text drops it. A
  // name that matches none leaves the record whole.
  for (const auto& [n, e] : elements) body += n == name ? element : std::string(e);
  return Record(body);
}

class AndroidSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    AndroidSettings::ResetForTest();
  }
  // Tests may point the resource root at another folder and fill in settings, so both are put back
  // here, even after a failed assertion.
  void TearDown() override {
    AndroidSettings::ResetForTest();
    ResourceText::SetRoot(GREL_RESOURCE_DIR);
    Log::SetEcho(true);
  }
};

// For the identifiers just the length is checked, so their values can change without touching this
// test.
TEST_F(AndroidSettingsTest, TheShippedRecordLoadsWithEveryValueInItsForm) {
  ResourceText::SetRoot(GREL_RESOURCE_DIR);
  AndroidSettings::AndroidSettingsLoad();
  // A record that loads properly writes nothing to the log, so a single warning would fail here.
  EXPECT_TRUE(Log::Captured().empty());
  EXPECT_EQ(AndroidSettings::adAppId.size(), 14u);
  EXPECT_EQ(AndroidSettings::adAppKey.size(), 32u);
  EXPECT_EQ(AndroidSettings::analyticsAppId.size(), 32u);
  EXPECT_EQ(AndroidSettings::analyticsChannel, "Talking data");
  EXPECT_TRUE(AndroidSettings::shareLink.starts_with("https://"));
  // The list is passed on as it stands to the ad start-up call, so the order counts: the two
  // placement entries come third and fourth, each with its own prefix, and the interstitial one
  // also ends in ":b".
  const std::vector<std::string> init = AndroidSettings::InitSettings();
  ASSERT_EQ(init.size(), 4u);
  EXPECT_EQ(init[2], "chaping:" + AndroidSettings::interstitialPlacementId + ":b");
  EXPECT_EQ(init[3], "quanping:" + AndroidSettings::fullScreenPlacementId);
}

TEST_F(AndroidSettingsTest, SpaceAroundValuesIsDroppedAndOtherElementsAreIgnored) {
  AndroidSettingsContainer out;
  std::string error;
  ASSERT_TRUE(AndroidSettingsContainer::FromXml(
      Good("adAppId", "<adAppId>\n   5e1f0a2b3c4d6e  </adAppId><comment>kept out</comment>\n"), out, error))
      << error;
  EXPECT_EQ(out.adAppId, "5e1f0a2b3c4d6e");
  // The same container is used again. It still holds the link from the first record, so an empty
  // result shows that the empty element has overwritten it. An empty link is allowed, unlike an
  // empty channel.
  ASSERT_TRUE(AndroidSettingsContainer::FromXml(Good("shareLink", "<shareLink/>"), out, error)) << error;
  EXPECT_EQ(out.shareLink, "");
}

TEST_F(AndroidSettingsTest, ABadRecordIsRefusedWithWhereAndWhatIsWrong) {
  struct Case {
    const char* name;
    std::string xml;
    const char* error;
  };
  const Case cases[] = {
      {"not XML", "<AndroidSettingsContainer><adAppId>", "line 1, column"},
      {"another root", "<PatternSettingsContainer/>", "line 1, column 2: root element is 'PatternSettingsContainer'"},
      {"two roots", Good() + "<AndroidSettingsContainer/>", "a second root element"},
      {"a namespace", "<AndroidSettingsContainer xmlns=\"urn:x\"/>", "must not be in a namespace"},
      {"an element missing", Good("bannerPlacementId", ""), "element 'bannerPlacementId' is missing"},
      {"an element twice", Good("adAppId", "<adAppId>5e1f0a2b3c4d6e</adAppId>\n<adAppId>5e1f0a2b3c4d6e</adAppId>\n"),
       "line 4, column 2: element 'adAppId' is given again (first at line 3, column 2)"},
      {"uppercase in a lowercase identifier", Good("adAppId", "<adAppId>5E1F0A2B3C4D6E</adAppId>\n"),
       "line 3, column 2: element 'adAppId' holds '5E1F0A2B3C4D6E', expected 14 lowercase hexadecimal digits"},
      {"an identifier too short", Good("bannerPlacementId", "<bannerPlacementId>5e1f0a</bannerPlacementId>\n"),
       "expected 14 lowercase hexadecimal digits"},
      {"a key with a letter past f", Good("adAppKey", "<adAppKey>7c2e91a04f6b3d58e0a9c1b27d4f6e8g</adAppKey>\n"),
       "expected 32 lowercase hexadecimal digits"},
      {"a lowercase analytics identifier",
       Good("analyticsAppId", "<analyticsAppId>3a9f0c6e21b84d7f95e0a3c1b6d2e48f</analyticsAppId>\n"),
       "expected 32 uppercase hexadecimal digits"},
      {"an empty channel", Good("analyticsChannel", "<analyticsChannel>  </analyticsChannel>\n"),
       "element 'analyticsChannel' holds '', expected a text"},
      {"a link with a space", Good("shareLink", "<shareLink>https://grel arcade.example</shareLink>\n"),
       "expected nothing, or an http:// or https:// link without spaces"},
      {"a link of another scheme", Good("shareLink", "<shareLink>javascript:alert(1)</shareLink>\n"),
       "expected nothing, or an http:// or https:// link"},
      {"a link with no host", Good("shareLink", "<shareLink>https://</shareLink>\n"), "link without spaces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AndroidSettingsContainer out;
    // This marker shows that a refused record leaves the caller's container alone, even when
    // elements before the bad one were valid.
    out.adAppId = "untouched";
    std::string error;
    EXPECT_FALSE(AndroidSettingsContainer::FromXml(c.xml, out, error));
    // The message is searched for the expected part, and the full text is printed if it is not
    // found.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(out.adAppId, "untouched");
  }
}

TEST_F(AndroidSettingsTest, ARefusedOrMissingRecordLeavesTheSettingsAsTheyWereAndSaysWhere) {
  // The folder is removed first in case an earlier run stopped before its own clean-up; a file
  // left there would spoil the check for a missing record.
  const auto root = std::filesystem::temp_directory_path() / "grel-android-settings-test";
  std::filesystem::remove_all(root);
  ResourceText::SetRoot(root);
  // This value has to survive both loads below, first with no file and then with a bad one. It is
  // compared once, after the second.
  AndroidSettings::adAppId = "before";
  AndroidSettings::AndroidSettingsLoad();
  EXPECT_TRUE(Log::Contains("resource 'XML/androidSettings' not found", LogLevel::Error));

  std::filesystem::create_directories(root / "XML");
  // The stream is a temporary, so it is closed at the end of this statement and the file is
  // complete before it is loaded.
  std::ofstream(root / "XML" / "androidSettings.xml") << Good("adAppKey", "<adAppKey>short</adAppKey>\n");
  Log::ClearCapture();
  AndroidSettings::AndroidSettingsLoad();
  EXPECT_EQ(AndroidSettings::adAppId, "before");
  ASSERT_EQ(Log::Captured().size(), 1u);
  const std::string& line = Log::Captured()[0].text;
  EXPECT_NE(line.find((root / "XML" / "androidSettings.xml").string()), std::string::npos) << line;
  EXPECT_NE(line.find("line 4, column 2: element 'adAppKey'"), std::string::npos) << line;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace grel
