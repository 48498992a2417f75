// What each reader of outside data says about a file with one enormous value: the place and the
// reason on one readable line, the value cut short with its length, never the value whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Registration.h"
#include "patterns/PatternFile.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"
#include "platform/input/InputRecording.h"
#include "shell/LinkSettings.h"
#include "tileworld/PatternSettingsContainer.h"

namespace grel {
namespace {

// Searches from the newest captured line back, so it returns the latest error even when other
// levels were logged after it. With no error logged, the fallback text lets the caller's searches
// fail with a readable message.
std::string LastError() {
  for (auto it = Log::Captured().rbegin(); it != Log::Captured().rend(); ++it)
    if (it->level == LogLevel::Error) return it->text;
  return "(no error logged)";
}

TEST(ReaderErrorsTest, AHugeValueIsQuotedCutShortWithItsLength) {
  RegisterAllTypes();
  Log::SetEcho(false);
  // Large, yet under every reader's size limit (a pattern file's is 256 KB).
  const std::string huge(200'000, 'q');
  struct Case {
    const char* reader;
    // Hides how a reader reports: the scene and recording readers leave their error in the log,
    // fetched by LastError, while the others hand it back through a parameter.
    std::function<std::string()> refuse;  // reads the bad text, gives the error it makes
    const char* says;
  };
  const Case cases[] = {
      {"scene, a layer",
       [&] {
         World world;
         // The expected 3:12 is where the value starts: third line, after four spaces, "layer:"
         // and one space, which is 11 characters.
         EXPECT_FALSE(SceneFile::BuildScene(world, "objects:\n  - name: a\n    layer: " + huge + "\n", "Scenes/Huge.yaml"));
         return LastError();
       },
       "Scenes/Huge.yaml:3:12: unknown layer \"qqq"},
      {"scene, a number",
       [&] {
         World world;
         EXPECT_FALSE(SceneFile::BuildScene(
             world, "objects:\n  - name: a\n    components:\n      - type: Camera\n        fieldOfView: " + huge + "\n",
             "Scenes/Huge.yaml"));
         return LastError();
       },
       "Scenes/Huge.yaml:5:22: expected a number, found \"qqq"},
      {"input recording",
       [&] {
         EXPECT_FALSE(InputRecording::Parse("grel-input version " + huge + "\n", "r.txt"));
         return LastError();
       },
       "unsupported version 'qqq"},
      {"pattern file",
       [&] {
         PatternLayout layout;
         PatternError error;
         EXPECT_FALSE(PatternFile::Read("pattern:\n  type: " + huge + "\n", "Huge.yaml", layout, error));
         return error.Text();
       },
       "Huge.yaml:2:9: unknown value \"qqq"},
      {"settings record",
       [&] {
         PatternSettingsContainer record;
         std::string error;
         EXPECT_FALSE(PatternSettingsContainer::FromXml(
             "<PatternSettingsContainer><gridX>" + huge + "</gridX></PatternSettingsContainer>", record, error));
         return error;
       },
       "holds 'qqq"},
      {"link settings",
       [&] {
         LinkSettings links;
         std::string error;
         // Here the huge text is the key, not the value. YAML limits a key written as "key: value"
         // to 1024 characters, so the explicit "? " form is needed for one this long.
         EXPECT_FALSE(LinkSettings::FromYaml("? " + huge + "\n: x\n", links, error));
         return error;
       },
       "unknown setting \"qqq"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader);
    // Keeps LastError from returning an error that an earlier case logged.
    Log::ClearCapture();
    const std::string error = c.refuse();
    // The failure messages are cut to 300 characters as well, so a reader that does quote the
    // value whole cannot flood the test output.
    EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    EXPECT_NE(error.find(c.says), std::string::npos) << error.substr(0, 300);
    // The size given is that of the full value, not of the quoted piece: 200,000 letters of one
    // byte each.
    EXPECT_NE(error.find(" (200000 bytes)"), std::string::npos) << error.substr(0, 300);
  }
  Log::SetEcho(true);
}

}  // namespace
}  // namespace grel
