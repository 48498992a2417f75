/*
 * Checks that pattern files can be read ahead of time, spread over frames by a time budget, and
 * that a later LoadPatterns builds its lists from what was read without going back to disk. The
 * fixture writes four files, one of them broken, and the preload component works through them as
 * the world runs its frames. The loader is made only after the preload is done.
 */
#include <gtest/gtest.h>

#include <string>

#include "patterns/PatternLoader.h"
#include "patterns/PatternPreload.h"
#include "patterns/PatternTypes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/TempResources.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

std::string PatternFileText(const std::string& type) {
  return "pattern:\n  type: " + type + "\n  gridZ: 1\nlegend: {\".\": none}\ngrid: |\n  .\n";
}

class PatternPreloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPatternTypes();
    PatternSettings::ResetForTest();
    PatternSettings::gridX = 0;  // the one-cell patterns below are no board's width
    Log::SetEcho(false);
    Log::ClearCapture();
    // A loader left registered by another test would make the one created here destroy itself.
    PatternLoader::instance.Reset();
    resources.Write("Patterns/A/Start.yaml", PatternFileText("Start"));
    resources.Write("Patterns/A/Connector.yaml", PatternFileText("Connector"));
    resources.Write("Patterns/B/End.yaml", PatternFileText("End"));
    // The type is not a known kind, so this file yields an error instead of a template. It still
    // counts as one of the four files the preload has to get through.
    resources.Write("Patterns/Broken.yaml", "pattern:\n  type: Sideways\n");
  }
  void TearDown() override {
    PatternLoader::instance.Reset();
    Log::SetEcho(true);
  }
  int Errors() const {
    int n = 0;
    // The comparison is a bool and adds 1 for each error entry, 0 for any other level.
    for (const LogEntry& e : Log::Captured()) n += e.level == LogLevel::Error;
    return n;
  }

  test::TempResources resources;
  World world;
};

TEST_F(PatternPreloadTest, OneFileAFrameOnANoughtBudgetThenTheModesLoadReadsNoFileAgain) {
  auto* preload = world.CreateObject("PatternPreload")->AddComponent<PatternPreload>();
  // Even with no time to spend, one file is read in each frame, so the preload always moves
  // forward and ends.
  preload->frameBudget = 0;
  int frames = 0;
  // The limit of ten frames turns a preload that never finishes into a failed expectation instead
  // of an endless loop.
  while (!preload->Done() && frames < 10) {
    world.Frame(1.0 / 60);
    ++frames;
  }
  EXPECT_EQ(frames, 4) << "every file, one a frame";
  EXPECT_EQ(Errors(), 1) << "the broken file is refused, with its error";

  // Changed on disk after the preload: the mode gets the templates made from what was read.
  for (const char* path : {"Patterns/A/Start.yaml", "Patterns/A/Connector.yaml", "Patterns/B/End.yaml"})
    resources.Write(path, "garbage: [");
  // The files no longer parse, so any fresh read would leave these lists short. Finding one
  // template in each shows that the preloaded ones were used.
  auto* loader = world.CreateObject("PatternLoader")->AddComponent<PatternLoader>();
  loader->patternLocation = "Patterns";
  loader->LoadPatterns();
  EXPECT_EQ(loader->startPatterns.size(), 1u);
  EXPECT_EQ(loader->connectorPatterns.size(), 1u);
  EXPECT_EQ(loader->endPatterns.size(), 1u);
}

TEST_F(PatternPreloadTest, AGenerousBudgetReadsTheWholeSetInOneFrame) {
  auto* preload = world.CreateObject("PatternPreload")->AddComponent<PatternPreload>();
  preload->frameBudget = 10;
  // One frame has to cover all four files, including the broken one, which must not hold up Done.
  world.Frame(1.0 / 60);
  EXPECT_TRUE(preload->Done());
}

}  // namespace
}  // namespace grel
