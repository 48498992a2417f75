/*
 * Feeds argument lists to CommandLine::Parse and checks both outcomes: the fields it fills when
 * every argument is good, and a false return with a non-empty error when one is bad. The last test
 * ties the help text to the README, taking option names from CommandLine::Usage() and searching
 * the README for each, so an option added to the help must be added to the table too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/CommandLine.h"

namespace grel {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
  CommandLine c;
  std::string error;
  ASSERT_TRUE(CommandLine::Parse({"--scene", "Game3", "--headless", "--screen", "800x600", "--frames", "90",
                                  "--frame-time", "0.02", "--seed", "7", "--data-dir", "/tmp/x", "--log-level",
                                  "warning", "--screenshot", "a.png", "--record", "r.txt", "--input", "i.txt",
                                  "--safe-area", "0,48,12,110", "--frame-times", "t.txt", "--die-after", "2.5"},
                                 c, error))
      << error;
  EXPECT_EQ(c.scene, "Game3");
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.screenWidth, 800);
  EXPECT_EQ(c.screenHeight, 600);
  EXPECT_EQ(c.frames, 90);
  EXPECT_DOUBLE_EQ(*c.frameTime, 0.02);
  EXPECT_EQ(*c.seed, 7u);
  EXPECT_EQ(*c.dataDir, "/tmp/x");
  EXPECT_EQ(c.logLevel, "warning");
  EXPECT_EQ(*c.screenshot, "a.png");
  EXPECT_EQ(*c.recordFile, "r.txt");
  EXPECT_EQ(*c.inputFile, "i.txt");
  EXPECT_EQ(c.safeInsets, (ScreenInsets{0, 48, 12, 110}));
  EXPECT_EQ(*c.frameTimesFile, "t.txt");
  EXPECT_DOUBLE_EQ(*c.dieAfter, 2.5);
}

TEST(CommandLineTest, RefusesBadValuesWithAReason) {
  // Each row must be refused on its own. Some values are malformed (ten, 800), others are well
  // formed but out of range: 8x8 has the shape of 800x600, and a frame time of 0 or 2 fails where
  // 0.02 passes. Rows holding only an option that takes a value cover the argument list ending too
  // early.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames", "ten"}, {"--frames", "-1"}, {"--screen", "800"}, {"--screen", "8x8"},
      {"--frame-time", "0"}, {"--frame-time", "2"}, {"--seed", "x"}, {"--log-level", "loud"},
      {"--scene"},         {"--fly"},           {"--frame-times"}, {"--die-after", "soon"}, {"--die-after", "-1"}, {"--die-after"},
      {"--safe-area", "0,48,110"}, {"--safe-area", "0,48,0,110,5"}, {"--safe-area", "0,-1,0,0"}, {"--safe-area", "0,,0,0"},
  };
  for (const auto& args : bad) {
    CommandLine c;
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(args, c, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(CommandLineTest, TheReadmeTableListsEveryOptionTheHelpLists) {
  std::ifstream in(std::filesystem::path(GREL_RESOURCE_DIR) / ".." / "README.md");
  ASSERT_TRUE(in) << "README.md beside the resources";
  std::ostringstream readme;
  readme << in.rdbuf();
  const std::string usage = CommandLine::Usage();
  // The newline and exactly two spaces tie the match to the start of a help line, so an option
  // mentioned inside another's description is not picked up.
  const std::regex option("\n  (--[a-z-]+)");
  int seen = 0;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator();
       ++it, ++seen) {
    const std::string name = (*it)[1];
    EXPECT_NE(readme.str().find("| `" + name), std::string::npos) << name << " is missing from the README's table";
  }
  // Without a minimum count, a change in the help's layout that left the pattern matching nothing
  // would let the loop pass with no option checked.
  EXPECT_GE(seen, 10);
}

}  // namespace
}  // namespace grel
