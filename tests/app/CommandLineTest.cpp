#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace grel {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
  CommandLine c;
  std::string error;
  ASSERT_TRUE(CommandLine::Parse({"--scene", "Game3", "--headless", "--screen", "800x600", "--frames", "90",
                                  "--frame-time", "0.02", "--seed", "7", "--data-dir", "/tmp/x", "--log-level",
                                  "warning", "--screenshot", "a.png", "--record", "r.txt", "--input", "i.txt"},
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
}

TEST(CommandLineTest, RefusesBadValuesWithAReason) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames", "ten"}, {"--frames", "-1"}, {"--screen", "800"}, {"--screen", "8x8"},
      {"--frame-time", "0"}, {"--frame-time", "2"}, {"--seed", "x"}, {"--log-level", "loud"},
      {"--scene"},         {"--fly"},
  };
  for (const auto& args : bad) {
    CommandLine c;
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(args, c, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

}  // namespace
}  // namespace grel
