// The game as run from the command line, in process: exit codes, recordings and replays.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/SessionTiming.h"
#include "patterns/PatternLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace grel {
namespace {

// Runs the whole game inside the test process and judges it by its exit code, the files it leaves
// and the captured log. The log is shared by the process, so it is cleared for each test, and
// again within a test wherever a second run is to be judged alone.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name without its suite, so names should stay distinct between
    // AppTest and WindowedAppTest if tests are run side by side.
    dir = std::filesystem::temp_directory_path() /
          ("grel-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    // Many tests provoke errors on purpose. With the echo off these stay out of the test output,
    // while the capture still receives them.
    Log::SetEcho(false);
    Log::ClearCapture();
  }
  void TearDown() override {
    Log::SetEcho(true);
    std::filesystem::remove_all(dir);
  }

  // Adds the test's own data folder, so that runs do not share saved data, and returns the exit
  // code. The arguments must parse: the refusals tested through this helper are those the App
  // itself makes afterwards.
  int Run(std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", dir.string()});
    CommandLine options;
    std::string error;
    EXPECT_TRUE(CommandLine::Parse(args, options, error)) << error;
    return App(options).Run();
  }
  static std::string Read(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they were written, so that whole files can be compared
    // exactly on every platform.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The game's own reports (smashes, pickups) in the order they came.
  static std::vector<std::string> GameEvents() {
    // Other log lines are left out, so two runs can be compared by what happened in the game even
    // if they log different things while starting.
    std::vector<std::string> out;
    for (const LogEntry& e : Log::Captured())
      if (e.text == "Pot smashed" || e.text == "Coin picked up") out.push_back(e.text);
    return out;
  }

  // Two taps along the Sandbox's board, a swipe down, then taps through the pot to the coin, 0.4 s
  // apart at the recording's 0.05 s frames. At any other frame time the run ends before the coin.
  static std::string SandboxOpening() {
    // A version 2 header with no scene and no `end` line, so a test using this script has to give
    // --scene and --frames itself.
    std::string text = "grel-input version 2 screen 1280 720 seed 3 frame-time 0.05\n";
    int frame = 5;
    // Eight gestures, 8 frames or 0.4 s apart, start at frames 5, 13, 21 and so on to 61. The last
    // touch ends at frame 62, which leaves runs of 80 or 90 frames time for the coin to be
    // reached.
    for (const char* m = "TTDTTTTT"; *m; ++m, frame += 8) {
      const std::string at = "frame " + std::to_string(frame) + " touch 0 ";
      if (*m == 'T') {
        text += at + "began 640 360\n";
        text += "frame " + std::to_string(frame + 1) + " touch 0 ended 640 360\n";
      } else {
        // The swipe needs three frames, 21 to 23, and takes y from 440 to 280; a tap goes down and
        // up at one point within two frames.
        text += at + "began 640 440\n";
        text += "frame " + std::to_string(frame + 1) + " touch 0 moved 640 360\n";
        text += "frame " + std::to_string(frame + 2) + " touch 0 ended 640 280\n";
      }
    }
    return text;
  }

  std::filesystem::path dir;
};

// A mode opened by --scene has had no splash to read its patterns during: the start reads
// them, before the first frame, and the mode's first frame reads none again.
TEST_F(AppTest, AModeOpenedByNameFindsItsPatternSetReadBeforeItsFirstFrameAndReadsItOnce) {
  for (const char* scene : {"Game1", "Game2", "Game3"}) {
    Log::ClearCapture();
    CommandLine options;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse({"--headless", "--scene", scene, "--frames", "3", "--data-dir", dir.string()},
                                   options, error))
        << error;
    // Start and Frame are called by hand instead of Run, because the check has to be made between
    // the start and the first frame.
    App app(options);
    ASSERT_EQ(app.Start(), 0) << scene;
    ASSERT_TRUE(PatternLoader::instance) << scene;
    EXPECT_TRUE(PatternLoader::instance->patternsLoaded) << scene << ": read before the first frame";
    // The empty body is enough: --frames 3 makes Frame stop answering Continue.
    while (app.Frame() == App::FrameResult::Continue) {
    }
    int reads = 0;
    // Each matching entry adds one. Expecting exactly 1 catches a second read during the frames as
    // well as a start that logged none.
    for (const LogEntry& e : Log::Captured()) reads += e.text == "Loading Patterns...";
    EXPECT_EQ(reads, 1) << scene;
  }
}

TEST_F(AppTest, AnUnknownSceneIsRefusedListingTheScenesThereAre) {
  // An unknown scene gives exit code 2, unlike the other failures tested here, which give 1.
  EXPECT_EQ(Run({"--headless", "--scene", "Nowhere", "--frames", "1"}), 2);
  EXPECT_TRUE(Log::Contains("Scene \"Nowhere\" is not in the build; the scenes are: ", LogLevel::Error));
  // Checks just a stretch from the middle of the list, so scenes can be added before or after it
  // without changing the test.
  EXPECT_TRUE(Log::Contains(", Sandbox, Demo, Showroom,", LogLevel::Error));
}

TEST_F(AppTest, ARecordingThatCannotBeWrittenFailsTheRun) {
  // The folder `missing` is never created, so opening the file fails whatever rights the test runs
  // with.
  EXPECT_EQ(Run({"--headless", "--frames", "2", "--record", (dir / "missing" / "r.txt").string()}), 1);
  EXPECT_TRUE(Log::Contains("cannot be written", LogLevel::Error));
}

// --frame-times: a line a frame, in order, with the scene and what the frame cost; a file that
// cannot be written fails the run before it starts, as a recording does.
TEST_F(AppTest, FrameTimesAreWrittenALineAFrameAndAnUnwritableFileFailsTheRun) {
  const auto times = dir / "times.txt";
  ASSERT_EQ(Run({"--headless", "--scene", "Game2", "--frames", "5", "--frame-times", times.string()}), 0);
  std::istringstream text(Read(times));
  std::string line;
  long long expectedFrame = 1;
  // Below any real time, so the first line passes the order check and each later one is compared
  // with the line before it.
  double lastSinceStart = -1.0;
  while (std::getline(text, line)) {
    // Lines beginning with # carry no frame and must not count towards the expected number.
    if (line.starts_with("#")) continue;
    std::istringstream fields(line);
    long long frame = 0;
    std::string scene;
    double wall = -1, cpu = -1, thread = -1, sinceStart = -1;
    ASSERT_TRUE(fields >> frame >> scene >> wall >> cpu >> thread >> sinceStart) << line;
    EXPECT_EQ(frame, expectedFrame++) << line;
    EXPECT_EQ(scene, "Game2");
    EXPECT_GE(wall, 0.0);
    EXPECT_GE(cpu, 0.0);
    EXPECT_GE(thread, 0.0);
    EXPECT_GE(sinceStart, lastSinceStart) << "time since the start never runs back";
    lastSinceStart = sinceStart;
  }
  // Without this an empty file would pass, as the loop would have checked nothing. The count
  // starts at 1 and rises once a line, so five lines leave it at 6.
  EXPECT_EQ(expectedFrame, 6) << "five frames, five lines";
  EXPECT_EQ(Run({"--headless", "--frames", "1", "--frame-times", (dir / "no" / "such" / "folder" / "t.txt").string()}), 1);
  EXPECT_TRUE(Log::Contains("cannot be written", LogLevel::Error));
}

TEST_F(AppTest, AHeadlessRunRecordsItsSeedAndFrameTime) {
  const auto path = dir / "r.txt";
  ASSERT_EQ(Run({"--headless", "--frames", "5", "--seed", "9", "--frame-time", "0.02", "--record", path.string()}), 0);
  // The whole file is compared. No input came, so only the header and the `end` line are there;
  // the screen size and the Splash scene were not given on the command line and are what the run
  // falls back on.
  EXPECT_EQ(Read(path), "grel-input version 3 screen 1280 720 seed 9 frame-time 0.02 scene Splash\nend 5\n");
}

TEST_F(AppTest, ARecordingReplaysAloneInItsSceneAndEndsWithIt) {
  // The Sandbox's opening recorded again from a replay, then replayed with nothing else said.
  const std::string script = SandboxOpening();
  const auto scripted = dir / "scripted.txt", recorded = dir / "recorded.txt";
  std::ofstream(scripted, std::ios::binary) << script;
  ASSERT_EQ(Run({"--headless", "--scene", "Sandbox", "--frames", "90", "--input", scripted.string(), "--record",
                 recorded.string()}),
            0);
  const std::vector<std::string> first = GameEvents();
  // Must be an ASSERT: if the first run had no events, the comparison of the replay with it would
  // pass on two empty lists.
  ASSERT_EQ(first, (std::vector<std::string>{"Pot smashed", "Coin picked up"}));
  const std::string text = Read(recorded);
  EXPECT_NE(text.find(" scene Sandbox\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nend 90\n"), std::string::npos) << text;

  Log::ClearCapture();
  // Neither scene nor frame count is given. Unlike the script, the recording made above holds
  // both, as `scene Sandbox` and `end 90`.
  ASSERT_EQ(Run({"--headless", "--input", recorded.string()}), 0);
  EXPECT_EQ(GameEvents(), first) << "the same scene, seed and frames";

  // The command line still wins over what the recording keeps.
  Log::ClearCapture();
  // Three frames end before the script's first touch at frame 5, so any event would mean that the
  // recording's `end 90` had won over --frames.
  ASSERT_EQ(Run({"--headless", "--input", recorded.string(), "--frames", "3"}), 0);
  EXPECT_TRUE(GameEvents().empty()) << "three frames are too few for a pot";
}

TEST_F(AppTest, WhatCannotWorkIsRefusedWithOneLineBeforeAnythingOpens) {
  const std::string shot = (dir / "shot.png").string();
  // The folder has to exist, so that the resources case is refused for what is missing inside it
  // and not for a missing folder.
  std::filesystem::create_directories(dir / "empty");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {"a headless screenshot", {"--headless", "--frames", "2", "--screenshot", shot}, "--screenshot needs a window"},
      {"a screenshot with no last frame", {"--screenshot", shot}, "give --frames"},
      {"a missing pattern file", {"--headless", "--frames", "2", "--pattern", (dir / "none.yaml").string()},
       "none.yaml: no such file can be read"},
      {"a folder as the pattern file", {"--headless", "--frames", "2", "--pattern", dir.string()},
       ": no such file can be read"},
      {"resources without resources", {"--headless", "--frames", "2", "--resources", (dir / "empty").string()},
       "empty: no game resources there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ClearCapture();
    EXPECT_EQ(Run(c.args), 1);
    // Exactly one entry shows both that the refusal takes a single line and that nothing else was
    // logged on the way to it.
    ASSERT_EQ(Log::Captured().size(), 1u) << (Log::Captured().empty() ? "" : Log::Captured().back().text);
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
    EXPECT_NE(Log::Captured()[0].text.find(c.says), std::string::npos) << Log::Captured()[0].text;
    EXPECT_FALSE(std::filesystem::exists(shot));
  }
}

TEST_F(AppTest, AScreenshotWithNoWindowToTakeItFromFailsTheRun) {
  // SDL chooses its video driver when video starts, so changing the variable afterwards would have
  // no effect on this run.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video is already running; the driver cannot be forced";
  std::string previous;
  if (const char* old = SDL_getenv("SDL_VIDEODRIVER")) previous = old;
  // No driver has this name, so no window can open, even on a machine with a display.
  SDL_setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  const auto shot = dir / "shot.png";
  const int code = Run({"--frames", "2", "--screenshot", shot.string()});
  SDL_setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(Log::Contains("so --screenshot has nothing to save", LogLevel::Error));
  EXPECT_FALSE(std::filesystem::exists(shot));
}

// Opens a GL window (the offscreen driver's): CI checks it for leaks with the picture tests.
class WindowedAppTest : public AppTest {};

TEST_F(WindowedAppTest, AReplayPlaysTheSameWithOrWithoutAWindow) {
  const auto path = dir / "opening.txt";
  std::ofstream(path, std::ios::binary) << SandboxOpening();

  // The screen is a quarter of the script's 1280 by 720 each way, and the same touches must still
  // reach the pot and the coin.
  ASSERT_EQ(Run({"--headless", "--scene", "Sandbox", "--screen", "320x180", "--frames", "80", "--input", path.string()}), 0);
  const std::vector<std::string> headless = GameEvents();
  EXPECT_EQ(headless, (std::vector<std::string>{"Pot smashed", "Coin picked up"}));
  Log::ClearCapture();
  ASSERT_EQ(Run({"--scene", "Sandbox", "--screen", "320x180", "--frames", "80", "--input", path.string()}), 0);  // offscreen window
  // Can be asked only after the run, which is what tries to open the window. Without a screenshot
  // to take, a run that gets no window still returns 0, so the log has to tell.
  if (Log::Contains("No window could be opened", LogLevel::Error)) GTEST_SKIP() << "no window here";
  EXPECT_EQ(GameEvents(), headless);
}

TEST_F(WindowedAppTest, ARunThatCatchesUpWithTheClockRecordsWhatReplaysTheSame) {
  // A clock that moves 2.5 frames a picture: two or three logic frames run before each one drawn.
  const auto scripted = dir / "scripted.txt", recorded = dir / "recorded.txt", again = dir / "again.txt";
  std::ofstream(scripted, std::ios::binary) << SandboxOpening();
  double now = 0;
  int pictures = 0;
  CommandLine options;
  std::string error;
  // The App is built here and not through the Run helper, because PaceWith needs the object before
  // it runs; the data folder is therefore passed by hand.
  ASSERT_TRUE(CommandLine::Parse({"--scene", "Sandbox", "--screen", "320x180", "--frames", "90", "--input",
                                  scripted.string(), "--record", recorded.string(), "--data-dir", dir.string()},
                                 options, error))
      << error;
  App app(options);
  // A made-up clock takes the place of the real one, so the result does not depend on the
  // machine's speed. Each call moves it on by 0.125 s, which is 2.5 frames of 0.05 s.
  app.PaceWith([&] {
    ++pictures;
    return now += 2.5 * 0.05;
  });
  ASSERT_EQ(app.Run(), 0);
  if (Log::Contains("No window could be opened", LogLevel::Error)) GTEST_SKIP() << "no window here";
  const std::vector<std::string> caughtUp = GameEvents();
  EXPECT_EQ(caughtUp, (std::vector<std::string>{"Pot smashed", "Coin picked up"}));
  // At 2.5 frames a picture, 90 frames take about 36 pictures. One frame a picture would take
  // about 90, and 45 is the mark for two.
  EXPECT_LT(pictures, 45) << "each picture should follow more than one logic frame";
  const std::string text = Read(recorded);
  EXPECT_NE(text.find("\nend 90\n"), std::string::npos) << text;

  Log::ClearCapture();
  ASSERT_EQ(Run({"--headless", "--screen", "320x180", "--input", recorded.string(), "--record", again.string()}), 0);
  EXPECT_EQ(GameEvents(), caughtUp);
  // Recording the replay again and comparing the files exactly covers the header too: seed, frame
  // time and scene must have been carried over along with every touch.
  EXPECT_EQ(Read(again), text) << "the replay saw the same input on the same frames";
}

TEST(SessionTimingTest, AReplayKeepsItsRecordingsSeedAndFrameTimeUnlessToldOtherwise) {
  InputRecording v2;
  v2.seed = 11;
  v2.frameTime = 0.05;
  const InputRecording v1;  // no seed, no frame time
  CommandLine plain, overridden, recording;
  overridden.seed = 4;
  overridden.frameTime = 0.01;
  recording.recordFile = "r.txt";
  struct Case {
    const char* what;
    // A reference and a pointer, not copies: the command lines and recordings above must outlive
    // the table.
    const CommandLine& options;
    const InputRecording* replayed;
    bool window;
    std::uint64_t seed;
    double frame;
  };
  const double sixtieth = SessionTiming::kDefaultFrameSeconds;
  // The rows fix the precedence: the command line first, then the recording, then the default.
  // Rows that differ only in `window` expect the same timing, so opening a window must not change
  // it.
  const Case cases[] = {
      {"a window, nothing fixed: fixed frames all the same", plain, nullptr, true, Random::kDefaultSeed, sixtieth},
      {"headless", plain, nullptr, false, Random::kDefaultSeed, sixtieth},
      {"a replay in a window", plain, &v2, true, 11, 0.05},
      {"a replay headless", plain, &v2, false, 11, 0.05},
      {"a replay told otherwise", overridden, &v2, true, 4, 0.01},
      {"an old replay in a window", plain, &v1, true, Random::kDefaultSeed, sixtieth},
      {"a recording in a window", recording, nullptr, true, Random::kDefaultSeed, sixtieth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SessionTiming t = SessionTiming::Choose(c.options, c.replayed, c.window);
    EXPECT_EQ(t.seed, c.seed);
    EXPECT_DOUBLE_EQ(t.frameSeconds, c.frame);
  }
}

}  // namespace
}  // namespace grel
