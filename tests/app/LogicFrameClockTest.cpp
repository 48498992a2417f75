// How many fixed logic frames a drawn frame runs for the real time that passed.
#include "app/LogicFrameClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace grel {
namespace {

constexpr double kSixtieth = 1.0 / 60.0;

TEST(LogicFrameClockTest, RunsTheLogicFramesRealTimeCallsForCarryingTheRestUpToTheCap) {
  struct Case {
    const char* name;
    std::vector<double> sixtieths;  // real time passing before each drawn frame
    std::vector<int> frames;        // logic frames run before each
  };
  const Case cases[] = {
      {"a machine that keeps up", {1, 1, 1}, {1, 1, 1}},
      {"half speed runs two a picture", {2, 2}, {2, 2}},
      {"the half frame left is carried", {3.5, 3.5, 3.5, 3.5}, {3, 4, 3, 4}},
      {"a stall runs the cap and drops the rest", {10, 1}, {4, 1}},
      {"just under the cap is not capped", {3.9, 0.1}, {3, 1}},
      {"a fast machine waits for a whole frame", {0.4, 0.4, 0.4}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogicFrameClock clock(kSixtieth);
    std::vector<int> frames;
    for (double s : c.sixtieths) frames.push_back(clock.FramesFor(s * kSixtieth));
    EXPECT_EQ(frames, c.frames);
  }
}

TEST(LogicFrameClockTest, SaysHowLongToTheNextFrameAndForgetsWhatIsOwedOnReset) {
  LogicFrameClock clock(kSixtieth);
  EXPECT_EQ(clock.FramesFor(0.25 * kSixtieth), 0);
  EXPECT_NEAR(clock.SecondsToNextFrame(), 0.75 * kSixtieth, 1e-12);
  clock.Reset();
  EXPECT_NEAR(clock.SecondsToNextFrame(), kSixtieth, 1e-12);
  EXPECT_EQ(clock.FramesFor(-5.0), 0);  // a clock that went back owes nothing
  EXPECT_EQ(clock.FramesFor(kSixtieth), 1);
}

}  // namespace
}  // namespace grel
