#pragma once
// The headless soak driver: the game as the application runs it, minus the window and the
// sound, played by a random player for as long as asked, failing at the first error-level log
// line (a crash is the program's own to report, see main.cpp). The ad timer's two lines are the
// exception: it reports every banner and video it asks for at error level, by design, so those
// exact texts are counted instead.
//
// A run is a row of segments. Segment i starts afresh (a new world, an empty saved progress) in
// scene i of the list (round and round), with the random generator and the player both seeded
// `seed + i`, and lasts `segmentSeconds` of game time; the player then follows the game's own
// buttons wherever they lead. So every segment repeats on its own:
//   grel-soak --seed <seed + i> --scenes <its scene> --frames <frame of the failure>
//
// The player, each time its last gesture is over: taps one of the buttons or sliders on screen
// (so menus are used), taps or swipes or holds anywhere (now and then with a second finger),
// walks the character hop by hop towards the goal over cells with ground and nothing that hurts
// (so more of each board is met than random swipes reach), strokes a key (the arrows, WASD, space, Escape ...),
// loses the window's focus for a moment, or waits. Frames are fixed (1/60 s by default), so a run is the same on every machine.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grel {

class SceneObject;
class ScriptedInput;
class World;

struct SoakOptions {
  std::uint64_t seed = 1;
  // Scenes to start segments in; empty: every scene of the build list.
  std::vector<std::string> scenes;
  // Limits of the whole run, in game time or frames; a negative value is no limit (at least one
  // must be set).
  double seconds = -1;
  long long frames = -1;
  double segmentSeconds = 60;
  double frameSeconds = 1.0 / 60;
  int screenWidth = 1280, screenHeight = 720;
  // Where the sound cache goes, and the soak's own saved progress (in a folder "soak" inside,
  // emptied for every segment); empty: a fresh temporary folder, removed at the end.
  std::string dataDir;
  std::string resourceDir;  // empty: the source tree's
  bool echoLog = false;     // the game's warnings and errors to standard error as they come
  bool help = false;

  // Reads the command line (program name excluded); false with the reason when it is wrong.
  static bool Parse(const std::vector<std::string>& args, SoakOptions& out, std::string& error);
  static const char* Usage();
};

struct SoakResult {
  bool failed = false;
  std::string error;         // the first error-level line
  std::uint64_t seed = 0;    // of the failing segment
  std::string scene;         // its first scene
  std::string sceneAtFault;  // the scene that was running
  long long frame = 0;       // frame of the failing segment, from 1
  long long frames = 0;      // frames run in all
  double seconds = 0;        // game time run in all
  int segments = 0;
  int buttonTaps = 0;
  std::vector<std::string> scenesSeen;  // every scene that ran, in order of first sight
  std::vector<double> secondsInScene;   // game time in each of scenesSeen
  int expectedErrors = 0;               // error-level lines the game writes by design, counted
  std::vector<std::string> warnings;    // each distinct warning once
};

// Where the driver stands, for a crash report written from a signal handler.
struct SoakPosition {
  std::uint64_t seed = 0;
  long long frame = 0;
  char scene[64] = {};
};

// The random player: scripts its next gesture once the last one and a short rest are over.
// Call it before every frame.
class SoakPlayer {
 public:
  explicit SoakPlayer(std::uint64_t seed) : rng_(seed) {}
  void BeforeFrame(World& world, ScriptedInput& script, Vec2 screen);
  int ButtonTaps() const { return buttonTaps_; }
  // Swipes one hop of the character (tagged "Player") to a neighbouring cell with ground and
  // nothing that hurts, mostly the one nearest the goal; false when there is no character, goal,
  // camera or such cell.
  bool HopTowardsTheGoal(World& world, ScriptedInput& script, Vec2 screen);

 private:
  void Plan(World& world, ScriptedInput& script, Vec2 screen);
  // A tap on an interactable button, or a drag along a slider, that is on screen now; false
  // when there is none.
  bool UseAControl(World& world, ScriptedInput& script, Vec2 screen);
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  float Between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

  std::mt19937_64 rng_;
  int rest_ = 0;  // frames to wait before the next gesture
  int hopsLeft_ = 0;  // of a walk towards the goal
  // Cells the character has stood on, and how often: a walk stuck before a wall or a hazard
  // tries the cells it has not been to rather than going back and forth.
  Ref<SceneObject> walker_;
  std::map<std::pair<int, int>, int> visits_;
  int buttonTaps_ = 0;
};

class SoakDriver {
 public:
  explicit SoakDriver(SoakOptions options) : options_(std::move(options)) {}
  // Runs to the limit or to the first error.
  SoakResult Run();
  // Called after every frame (tests plant faults with it).
  std::function<void(World&, long long frame)> afterFrame;
  static const SoakPosition& Position();

 private:
  // One segment; false when it failed.
  bool RunSegment(int index, const std::string& scene, long long frameBudget, SoakResult& result);

  SoakOptions options_;
  std::filesystem::path dataDir_;
};

}  // namespace grel
