/*
 * Plays the game headless with random input until a frame limit is reached or an unexpected
 * error-level log line appears. Parse turns the command line into options, and Run sets up the
 * process once, then plays segment after segment, each in a new world with its own seed. In a
 * segment the player queues gestures in a ScriptedInput, the world runs one fixed-length frame,
 * and the captured log is read for errors. Counts and the first failure gather in one SoakResult
 * passed through the helpers, while a global position keeps the latest seed, scene and frame for
 * readers outside the run.
 */
#include "soak/SoakDriver.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "android/AndroidBridge.h"
#include "android/AndroidSettings.h"
#include "app/Registration.h"
#include "app/StoreNotice.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/SoundGroups.h"
#include "platform/core/Log.h"
#include "platform/core/Motion.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/java/HostMessageDelivery.h"
#include "platform/java/HostMessages.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"
#include "shell/GameSettings.h"
#include "shell/WebLink.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

// Shared by the whole process and overwritten after each frame; Position hands out a reference to
// it, so a reader sees later changes too.
SoakPosition gPosition;

// Keys a desktop player strokes: the swipes and the tap of the dungeon, the race's throttle, and
// the rest the game reads. Escape has a weight of its own.
constexpr Key kKeys[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::W,     Key::A,
                         Key::S,  Key::D,    Key::Space, Key::Enter, Key::Backspace, Key::P, Key::F11};

// The ad timer's reports of the banner and the video it asks for, at error level by design.
constexpr const char* kErrorsByDesign[] = {
    "………………………横幅广告自动刷新……………………………0",
    "………………………全屏视频广告调用……………………………0",
};

// The whole line must match: one with even a character more counts as a real error and ends the
// run.
bool ByDesign(const std::string& text) {
  return std::find(std::begin(kErrorsByDesign), std::end(kErrorsByDesign), text) != std::end(kErrorsByDesign);
}

// Succeeds only when the whole text is one finite number: "1.5" passes, while "1.5s" stops before
// the end, and "inf" and "nan" fail the last test. On failure `out` may already hold the part that
// was read, so callers must heed the result.
bool ParseNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// As ParseNumber, for whole numbers: "12x" leaves text over, and a value too large for Int sets
// the error code. With an unsigned Int a minus sign is refused as well.
template <class Int>
bool ParseInteger(const std::string& text, Int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at commas and drops empty names, so "A,,B" gives A and B, and "," gives an empty list,
// which Parse refuses.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t from = 0;
  while (from <= list.size()) {
    // With no comma left, find returns npos and min turns it into the end of the text. `from` then
    // becomes size + 1, which ends the loop after the last name.
    const std::size_t comma = std::min(list.find(',', from), list.size());
    if (comma > from) names.push_back(list.substr(from, comma - from));
    from = comma + 1;
  }
  return names;
}

// Adds time to a scene, listing it on first sight. scenesSeen and secondsInScene are parallel: the
// same index means the same scene, so the two must grow together. Passing 0 seconds just lists the
// scene.
void NoteScene(SoakResult& result, const std::string& scene, double seconds) {
  auto it = std::find(result.scenesSeen.begin(), result.scenesSeen.end(), scene);
  if (it == result.scenesSeen.end()) {
    result.scenesSeen.push_back(scene);
    result.secondsInScene.push_back(0);
    // push_back may have moved the elements, so the old iterator can't be used for the index
    // below.
    it = result.scenesSeen.end() - 1;
  }
  result.secondsInScene[std::size_t(it - result.scenesSeen.begin())] += seconds;
}

// The first error-level line captured since the last look, or empty; warnings are noted once
// each. The capture starts afresh, so a long run never fills it.
std::string TakeFirstError(SoakResult& result) {
  // Only the first unexpected error is returned. Later ones in the same capture are lost when it
  // is cleared, so a caller that drops the result hides a failure.
  std::string error;
  for (const LogEntry& e : Log::Captured()) {
    if (e.level == LogLevel::Error && ByDesign(e.text)) ++result.expectedErrors;
    else if (e.level == LogLevel::Error && error.empty()) error = e.text;
    // Distinct texts only, and at most 100 of them, which bounds both the memory and this linear
    // search.
    if (e.level == LogLevel::Warning && result.warnings.size() < 100 &&
        std::find(result.warnings.begin(), result.warnings.end(), e.text) == result.warnings.end())
      result.warnings.push_back(e.text);
  }
  if (!Log::Captured().empty()) Log::ClearCapture();
  return error;
}

// Copies the name into the fixed buffer inside gPosition, cutting a long one so that the closing
// zero still fits.
void SetPosition(std::uint64_t seed, const std::string& scene, long long frame) {
  gPosition.seed = seed;
  gPosition.frame = frame;
  const std::size_t n = std::min(scene.size(), sizeof(gPosition.scene) - 1);
  scene.copy(gPosition.scene, n);
  gPosition.scene[n] = '\0';
}

}  // namespace

// ---------------------------------------------------------------- the command line

const char* SoakOptions::Usage() {
  return "usage: grel-soak [options]\n"
         "  --seed N           seed of the first segment (segment i: N + i)\n"
         "  --scenes A,B,...   scenes to start segments in, in turn (default: every scene of the build)\n"
         "  --seconds S        stop after S seconds of game time\n"
         "  --frames N         stop after N frames\n"
         "  --segment S        game seconds of each segment (default 60)\n"
         "  --frame-time S     fixed frame time (default 1/60)\n"
         "  --screen WxH       size of the headless screen (default 1280x720)\n"
         "  --data-dir DIR     sound cache, and the soak's own saved progress in DIR/soak\n"
         "                     (default: a temporary folder)\n"
         "  --resources DIR    resource folder (default: the source tree's)\n"
         "  --verbose          the game's warnings and errors as they come\n"
         "Exits 0 when the run ends with no error, 1 at the first error-level line or crash,\n"
         "2 on a wrong command line.\n";
}

// Fills a local copy and assigns it to `out` only at the end, so a refused command line leaves
// `out` as it was and `error` set.
bool SoakOptions::Parse(const std::vector<std::string>& args, SoakOptions& out, std::string& error) {
  SoakOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like and steps `i` past it, so "--scenes
    // --verbose" reads "--verbose" as a scene name. `a` still refers to the option itself, which
    // keeps the error messages right.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--verbose") {
      o.echoLog = true;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!ParseInteger(v, o.seed)) return error = "--seed wants a whole number, not '" + v + "'", false;
    } else if (a == "--scenes") {
      if (!value(v)) return false;
      o.scenes = SplitNames(v);
      if (o.scenes.empty()) return error = "--scenes wants scene names", false;
    } else if (a == "--seconds" || a == "--segment" || a == "--frame-time") {
      if (!value(v)) return false;
      double seconds = 0;
      // The three time options share one check; the name then picks the field that gets the value.
      if (!ParseNumber(v, seconds) || seconds <= 0)
        return error = a + " wants a number of seconds above 0, not '" + v + "'", false;
      (a == "--seconds" ? o.seconds : a == "--segment" ? o.segmentSeconds : o.frameSeconds) = seconds;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseInteger(v, o.frames) || o.frames <= 0) return error = "--frames wants a count above 0, not '" + v + "'", false;
    } else if (a == "--screen") {
      if (!value(v)) return false;
      const std::size_t x = v.find('x');
      // For "1280x720" the x is at 4, giving "1280" and "720". In "1280x720x2" the second part is
      // "720x2", which is not a whole number, so it is refused.
      if (x == std::string::npos || !ParseInteger(v.substr(0, x), o.screenWidth) ||
          !ParseInteger(v.substr(x + 1), o.screenHeight) || o.screenWidth < 16 || o.screenHeight < 16 ||
          o.screenWidth > 16384 || o.screenHeight > 16384)
        return error = "--screen wants WxH (16 to 16384 each), not '" + v + "'", false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--resources") {
      if (!value(o.resourceDir)) return false;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  // A given limit is above 0 by the checks above, so a negative value means it was not given.
  // Without either limit a run would have no end to work towards; asking for help needs none.
  if (!o.help && o.seconds < 0 && o.frames < 0) {
    error = "give a limit: --seconds or --frames";
    return false;
  }
  out = o;
  return true;
}

// ---------------------------------------------------------------- the player

void SoakPlayer::BeforeFrame(World& world, ScriptedInput& script, Vec2 screen) {
  // A gesture plays to its end before the next is planned, and the rest is counted only from then
  // on.
  if (script.FramesLeft() > 0) return;
  if (rest_ > 0) {
    --rest_;
    return;
  }
  // Mostly quick, now and then a long look; a gesture may ask for a rest of its own.
  rest_ = Below(10) == 0 ? Below(120) : Below(12);
  // Comes after rest_ is drawn, because a plan may replace that rest (a hop) or lengthen it
  // (looking away).
  Plan(world, script, screen);
}

// Picks one enabled button or slider at random and works it through the script by screen position,
// as a finger would. Returns false with nothing queued when no control has its centre on the
// screen, and Plan then taps anywhere.
bool SoakPlayer::UseAControl(World& world, ScriptedInput& script, Vec2 screen) {
  struct Control {
    PixelRect rect;
    bool slider;
  };
  std::vector<Control> controls;
  auto onScreen = [&](const PixelRect& r) {
    const Vec2 c = r.Center();
    return r.Width() > 0 && r.Height() > 0 && c.x >= 0 && c.y >= 0 && c.x < screen.x && c.y < screen.y;
  };
  for (UiButton* b : world.FindComponents<UiButton>())
    if (b->interactable && b->IsEnabled())
      if (auto* rect = b->GetSceneObject().GetComponent<UiRect>(); rect && onScreen(rect->ScreenRect()))
        controls.push_back({rect->ScreenRect(), false});
  for (UiSlider* s : world.FindComponents<UiSlider>())
    if (s->IsEnabled())
      if (auto* rect = s->GetSceneObject().GetComponent<UiRect>(); rect && onScreen(rect->ScreenRect()))
        controls.push_back({rect->ScreenRect(), true});
  if (controls.empty()) return false;
  const Control& c = controls[std::size_t(Below(int(controls.size())))];
  // Stays in the middle 60% of the control, off its edges: a button from x = 200 to 300 is tapped
  // between 220 and 280.
  const Vec2 at = c.rect.min + c.rect.size * Vec2(Between(0.2f, 0.8f), Between(0.2f, 0.8f));
  if (c.slider) {
    // The drag starts in that middle part but may end anywhere along the slider's width, so both
    // extremes can be reached. It stays at the same height.
    const Vec2 to(c.rect.min.x + c.rect.size.x * Between(0, 1), at.y);
    script.Swipe(at, to, 1 + Below(10));
  } else {
    script.Tap(at.x, at.y);
    ++buttonTaps_;
  }
  return true;
}

// Queues one swipe that should move the player a cell nearer to the closest goal. It scores the
// four neighbouring cells, takes the lowest score and turns that step into a screen direction
// through the camera. Returns false with nothing queued when there is no player, camera, goal or
// usable cell, or when a point lies behind the camera; Plan then ends the walk.
bool SoakPlayer::HopTowardsTheGoal(World& world, ScriptedInput& script, Vec2 screen) {
  SceneObject* player = world.FindWithTag("Player");
  const Camera* camera = Camera::PrimaryOf(world);
  if (!player || !camera) return false;
  const Vec3 from = player->GetTransform().Position();
  SceneObject* goal = nullptr;
  float nearest = 0;
  for (SceneObject* g : world.FindAllWithTag("Goal")) {
    const float d = glm::distance(g->GetTransform().Position(), from);
    if (!goal || d < nearest) goal = g, nearest = d;
  }
  if (!goal) return false;
  const float cell = PatternSettings::tiledSize > 0 ? PatternSettings::tiledSize : 2.0f;
  // Rounds to the nearest cell, so a player standing a little off centre still counts as in it:
  // with cells of 2, x = 3.2 gives 1.6 and so cell 2.
  auto cellOf = [cell](const Vec3& at) { return std::pair(int(std::lround(at.x / cell)), int(std::lround(at.z / cell))); };
  if (walker_.Get() != player) {
    // A different player object means a new walk, for which the old visit counts would be
    // misleading.
    walker_ = Ref<SceneObject>(player);
    visits_.clear();
  }
  // Counted once per planned hop, whether or not the last swipe moved the player, so a blocked
  // player raises the count of the cell it is stuck in.
  ++visits_[cellOf(from)];
  const Vec3 steps[] = {{cell, 0, 0}, {-cell, 0, 0}, {0, 0, cell}, {0, 0, -cell}};
  const Vec3 target = goal->GetTransform().Position();
  const std::uint32_t ground = Layers::Mask({"Ground"});
  // Cells with something that hurts (spikes, fire, an axe's reach) are passed by: the walk is to
  // reach goals, not to die on the way.
  std::vector<Vec3> hurting;
  for (SceneObject* w : world.FindAllWithTag("DungeonWeapon")) hurting.push_back(w->GetTransform().Position());
  // A square test around the cell's centre. With cells of 2 the reach is 1.2 on each axis, so a
  // weapon in that cell counts and one centred in the next cell, 2 away, does not.
  auto hurts = [&](const Vec3& at) {
    for (const Vec3& w : hurting)
      if (std::abs(w.x - at.x) < 0.6f * cell && std::abs(w.z - at.z) < 0.6f * cell) return true;
    return false;
  };
  Vec3 best(0);
  float bestScore = 0;
  for (const Vec3& step : steps) {
    const Vec3 to = from + step;
    CastHit hit;
    // A vertical cast from 4 above to 4 below finds out whether there is ground to land on; a gap
    // in the board is never chosen.
    if (!Physics::CastLine(to + Vec3(0, 4, 0), to - Vec3(0, 4, 0), hit, ground) || hurts(to)) continue;
    // A cell stood on before costs more, and now and then the way round is taken.
    const auto seen = visits_.find(cellOf(to));
    // With cells of 2, a cell 6 from the goal that was visited once scores 6 + 4 = 10, so a fresh
    // cell 9 away beats it. One time in five up to 6 more is added, which can break a tie or a
    // loop that the distance alone would keep.
    const float score = glm::distance(Vec2(to.x, to.z), Vec2(target.x, target.z)) +
                        (seen == visits_.end() ? 0.0f : 2.0f * cell * float(seen->second)) +
                        (Below(5) == 0 ? Between(0, 3 * cell) : 0);
    if (best == Vec3(0) || score < bestScore) best = step, bestScore = score;
  }
  // Every step has a length, so a zero vector can only mean that no cell was usable.
  if (best == Vec3(0)) return false;
  const Vec3 a = camera->WorldToScreen(from), b = camera->WorldToScreen(from + best);
  // A depth of 0 or less is not in front of the camera, and its screen position would give a
  // meaningless direction.
  if (a.z <= 0 || b.z <= 0) return false;
  const Vec2 way(b.x - a.x, b.y - a.y);
  // Keeps only the stronger axis: a way of (30, -80) becomes (0, -1). The length of the swipe is
  // drawn separately below and says nothing of the distance.
  const Vec2 swipe = std::abs(way.x) >= std::abs(way.y) ? Vec2(way.x >= 0 ? 1 : -1, 0) : Vec2(0, way.y >= 0 ? 1 : -1);
  const Vec2 middle = screen * 0.5f;
  script.Swipe(middle, middle + swipe * Between(80, 200), 1 + Below(4));
  rest_ = 12 + Below(10);  // a hop takes about a fifth of a second
  return true;
}

// Queues the next gesture. A walk in progress goes first; otherwise a roll from 0 to 99 picks by
// bands, such as 30 in 100 for a control, 8 for starting a walk and 20 for a swipe. The bands are
// tested in rising order, so moving one bound changes the share of its neighbour as well.
void SoakPlayer::Plan(World& world, ScriptedInput& script, Vec2 screen) {
  auto anywhere = [&] { return Vec2(Between(0, screen.x), Between(0, screen.y)); };
  if (hopsLeft_ > 0) {
    --hopsLeft_;
    if (HopTowardsTheGoal(world, script, screen)) return;
    // The walk is over, and the roll below still gives this turn a gesture.
    hopsLeft_ = 0;
  }
  const int roll = Below(100);
  if (roll < 30) {
    if (UseAControl(world, script, screen)) return;
    const Vec2 at = anywhere();
    script.Tap(at.x, at.y);
  } else if (roll < 38) {
    // Counts the hops after this first one, so a walk is 1 to 40 hops long unless one of them
    // fails.
    hopsLeft_ = Below(40);
    if (HopTowardsTheGoal(world, script, screen)) return;
    hopsLeft_ = 0;
    const Vec2 at = anywhere();
    script.Tap(at.x, at.y);
  } else if (roll < 44) {
    const Vec2 at = anywhere();
    script.Tap(at.x, at.y);
  } else if (roll < 64) {
    // Mostly along the screen's axes, as a player swipes; some at any angle, some tiny.
    const Vec2 from = anywhere();
    // Two times in three a multiple of a quarter turn: a draw of 3 gives 4.71 radians, which is
    // straight along negative y. The end point is not clamped, so a swipe begun near an edge may
    // leave the screen.
    const float angle = Below(3) == 0 ? Between(0, 6.2831853f) : float(Below(4)) * 1.5707963f;
    const float length = Below(8) == 0 ? Between(1, 30) : Between(40, 420);
    script.Swipe(from, from + Vec2(std::cos(angle), std::sin(angle)) * length, 1 + Below(8));
  } else if (roll < 72) {
    const Vec2 at = anywhere();
    script.Press(at.x, at.y);
    // Up to 240 frames, 4 seconds at 1/60 s a frame, so both short presses and long holds occur.
    const int frames = 1 + Below(240);
    script.Wait(frames);
    if (Below(3) == 0) script.Move(at.x + Between(-20, 20), at.y + Between(-20, 20)).Wait();
    script.Release();
  } else if (roll < 82) {
    const Key key = kKeys[Below(int(std::size(kKeys)))];
    if (Below(3) == 0) {
      script.KeyDown(key).Wait(1 + Below(90)).KeyUp(key);
    } else {
      script.KeyStroke(key);
    }
  } else if (roll < 89) {
    script.KeyStroke(Key::Escape);
  } else if (roll < 92) {
    // Focus comes back within the same gesture, so the next one never starts with the game out of
    // focus.
    script.Focus(false).Wait(1 + Below(30)).Focus(true);
  } else if (roll < 38) {
    // A second finger while the first is down.
    const Vec2 a = anywhere(), b = anywhere();
    script.Press(a.x, a.y, 0).Wait(1 + Below(5)).Press(b.x, b.y, 1).Wait(1 + Below(30));
    if (Below(2) == 0) script.Release(0).Wait().Release(1);
    else script.Release(1).Wait().Release(0);
  } else {
    // Adds to the rest BeforeFrame has just drawn instead of replacing it.
    rest_ += Below(180);  // a player who looks away
    const Vec2 at = anywhere();
    script.Move(at.x, at.y, 9).Wait().Cancel(9);
  }
}

// ---------------------------------------------------------------- the run

const SoakPosition& SoakDriver::Position() { return gPosition; }

// Sets up what all segments share, then plays them until the frame limit or the first failure.
// Failures in the set-up are reported with the first seed and no scene.
SoakResult SoakDriver::Run() {
  SoakResult result;
  // Serves the set-up only and returns a copy of the result; RunSegment has its own, which also
  // records scene and frame.
  auto fail = [&](std::string error) {
    result.failed = true;
    result.error = std::move(error);
    result.seed = options_.seed;
    return result;
  };
  const LogLevel levelBefore = Log::Level();
  Log::SetEcho(options_.echoLog);
  Log::SetLevel(LogLevel::Warning);  // information lines are neither looked at nor kept
  Log::ClearCapture();
  // Puts the log back on every way out, early failures included. The echo is turned on, not
  // returned to an earlier setting.
  struct LogBack {
    LogLevel level;
    ~LogBack() {
      Log::SetLevel(level);
      Log::SetEcho(true);
    }
  } logBack{levelBefore};
  ResourceText::SetRoot(options_.resourceDir.empty() ? std::filesystem::path(GREL_RESOURCE_DIR)
                                                     : std::filesystem::path(options_.resourceDir));
  // Needs the resource root set just above.
  LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
  RegisterAllTypes();
  const std::vector<std::string> build = SceneFile::LoadBuildList();
  // Errors of the set-up are taken here, so they are not blamed on the first segment.
  if (std::string e = TakeFirstError(result); !e.empty()) return fail(e);
  std::vector<std::string> scenes = options_.scenes.empty() ? build : options_.scenes;
  for (const std::string& s : scenes)
    if (std::find(build.begin(), build.end(), s) == build.end())
      return fail("Scene \"" + s + "\" is not in the build");
  if (scenes.empty()) return fail("The build lists no scenes");

  // A folder of its own for saved progress, so a soak never touches a player's.
  std::filesystem::path dataDir = options_.dataDir;
  bool ownFolder = false;
  if (dataDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "grel-soak-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real folder
    // afterwards.
    if (!mkdtemp(pattern.data())) return fail("No temporary folder could be made for saved progress");
    dataDir = pattern;
    ownFolder = true;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  dataDir_ = dataDir;
  SoundCache::SetFolder(dataDir / "cache" / "sounds");
  Screen::SetSize(options_.screenWidth, options_.screenHeight);
  Input::SetScreenSize(options_.screenWidth, options_.screenHeight);
  AndroidBridge::ChooseAtStartUp();
  Audio::SetBackend(AudioBackend::Create(true));

  // With both limits given the smaller wins: 10 seconds at 1/60 s is 600 frames, and --frames 300
  // cuts that to 300. The count is at least 1, so a time shorter than a frame still runs one.
  long long limit = options_.frames;
  if (options_.seconds > 0) {
    const long long bySeconds = std::max(1LL, std::llround(options_.seconds / options_.frameSeconds));
    limit = limit < 0 ? bySeconds : std::min(limit, bySeconds);
  }
  const long long segmentFrames = std::max(1LL, std::llround(options_.segmentSeconds / options_.frameSeconds));
  // Scenes are taken in turn and the last segment is cut to what is left: 90 seconds in segments
  // of 60 gives 3600 and then 1800 frames.
  for (int i = 0; result.frames < limit; ++i) {
    const std::string& scene = scenes[std::size_t(i) % scenes.size()];
    if (!RunSegment(i, scene, std::min(segmentFrames, limit - result.frames), result)) break;
  }
  Audio::SetBackend(nullptr);
  // The store lets go of its file before the folder is removed. Only a folder made here is
  // deleted, never one that was given.
  PersistentStore::SetFile({});
  if (ownFolder) std::filesystem::remove_all(dataDir, ec);
  return result;
}

// Plays one scene start in a new world for at most `frameBudget` frames. Returns false once the
// failure is written into `result`, which makes Run stop.
bool SoakDriver::RunSegment(int index, const std::string& scene, long long frameBudget, SoakResult& result) {
  // Segment i of seed N has the seed of segment 0 of N + i, so a failed segment can be started
  // directly with its reported seed and scene.
  const std::uint64_t seed = options_.seed + std::uint64_t(index);
  ++result.segments;
  SetPosition(seed, scene, 0);
  // Keeps both the scene the segment began in and the one running at the fault, since play may
  // have moved on to another.
  auto fail = [&](std::string error, long long frame, const std::string& running) {
    result.failed = true;
    result.error = std::move(error);
    result.seed = seed;
    result.scene = scene;
    result.sceneAtFault = running;
    result.frame = frame;
    return false;
  };

  // What a fresh start of the application does, in its order.
  // A folder of the soak's own even inside a given data folder: a player's progress there is
  // never the one wiped for a fresh start.
  const std::filesystem::path store = dataDir_ / "soak" / "store.txt";
  std::error_code ec;
  std::filesystem::remove_all(store.parent_path(), ec);
  std::filesystem::create_directories(store.parent_path(), ec);
  // Must follow the wipe above, so that the store opens on an empty folder.
  PersistentStore::SetFile(store);
  TemplateStore::Clear();
  HostMessages::Clear();
  SoundGroups::Reset();
  Motion::SetReduced(false);
  PatternSettings::PatternSettingsLoad();
  AndroidSettings::AndroidSettingsLoad();
  // The random player taps MORE GAMES and the publisher's card: no browser is started for them.
  WebLink::SetOpener([](const std::string& url) {
    Log::Info("The soak player followed the link " + url);
    return true;
  });
  // The game's random numbers and the player's choices below both start from the segment's seed.
  Random::Seed(seed);
  GameSettings::Apply();
  // An error while starting is reported as frame 0, before any world exists.
  if (std::string e = TakeFirstError(result); !e.empty()) return fail(e, 0, scene);

  // Everything the world calls is declared outside the inner block, so it outlives the world,
  // whose teardown may still use its systems.
  SoakPlayer player(seed);
  ScriptedInput script;
  InputSystem input(&script);
  UiSystem ui;
  PhysicsSystem physics;
  HostMessageDelivery hostMessages;
  const Vec2 screen(float(options_.screenWidth), float(options_.screenHeight));
  long long frame = 0;
  std::string running = scene;
  {
    World world;
    world.AddSystem(&hostMessages);
    world.AddSystem(&input);
    world.AddSystem(&ui);
    physics.Attach(world);
    world.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
    world.SetBuildScenes(SceneFile::LoadBuildList());
    if (!world.LoadSceneNow(scene)) {
      // Prefers the logged reason and falls back to a general message when loading failed without
      // an error line.
      std::string e = TakeFirstError(result);
      return fail(e.empty() ? "Scene \"" + scene + "\" could not be loaded" : e, 0, scene);
    }
    StoreNotice::ShowPending(world);
    // Lists the starting scene even if the first frame already leaves it.
    NoteScene(result, scene, 0);
    while (frame < frameBudget) {
      player.BeforeFrame(world, script, screen);
      world.Frame(options_.frameSeconds);
      // Sound moves on by the same fixed time as the game, however long the frame really took.
      Audio::Backend().Advance(options_.frameSeconds);
      ++frame;
      ++result.frames;
      result.seconds += options_.frameSeconds;
      running = world.ActiveSceneName();
      // Written after the frame, so while frame 101 runs the position still says 100 and names the
      // scene that frame began in.
      SetPosition(seed, running, frame);
      NoteScene(result, running, options_.frameSeconds);
      if (afterFrame) afterFrame(world, frame);
      if (std::string e = TakeFirstError(result); !e.empty()) {
        // Taps are added on both ways out of the loop; a new exit must add them too.
        result.buttonTaps += player.ButtonTaps();
        return fail(e, frame, running);
      }
    }
    result.buttonTaps += player.ButtonTaps();
  }
  // The world's shutdown runs every destroy hook: a fault there counts as well.
  if (std::string e = TakeFirstError(result); !e.empty()) return fail(e + " (as the world shut down)", frame, running);
  return true;
}

}  // namespace grel
