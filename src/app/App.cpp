#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "android/AndroidBridge.h"
#include "android/AndroidSettings.h"
#include "app/DieAfter.h"
#include "app/PatternPreview.h"
#include "app/LogicFrameClock.h"
#include "app/Registration.h"
#include "app/ResourceFolder.h"
#include "app/SessionTiming.h"
#include "app/StoreNotice.h"
#include "patterns/PatternLoader.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundCache.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/PersistentStore.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"
#include "platform/java/HostMessageDelivery.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "shell/GameSettings.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {
// How often a paused window looks for its focus again.
constexpr double kPausedPollSeconds = 0.01;

// The input of a session with no window and no replay: none at all.
class NoInput : public InputSource {
 public:
  void CollectFrame(std::vector<InputEvent>&) override {}
};

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "(none)" : out;
}

// Fixed frames shown in a window someone looks at are kept to the clock; offscreen ones run flat out.
bool WatchedWindow(const Display* display) {
  if (!display) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  return name != "offscreen" && name != "dummy";
}
}  // namespace

// Everything one running session holds. The services come before the world: the world calls
// them while it tears down, so it goes first (Stop).
struct App::Session {
  std::unique_ptr<Display> display;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<UiRenderer> uiRenderer;
  std::unique_ptr<InputReplay> replay;
  SdlInput sdlInput;
  NoInput noInput;
  std::unique_ptr<InputRecorder> recorder;
  std::unique_ptr<DieAfter> dieAfter;
  std::unique_ptr<InputSystem> input;
  UiSystem ui;
  PhysicsSystem physics;
  HostMessageDelivery hostMessages;
  std::unique_ptr<World> world;
  bool focused = true;
  // The frame after the focus goes still runs, so the game reads the loss and pauses itself.
  bool focusLossUnread = false;
  double fixedFrame = 1.0 / 60.0;
  LogicFrameClock logicClock{1.0 / 60.0};
  bool paced = false;
  double last = 0.0;
  long long frame = 0;
  int exitCode = 0;
  // --frame-times: a line a frame.
  std::ofstream frameTimes;
  double startedAt = 0.0;
};

namespace {
// CPU seconds of every thread of the process (a software GL's drawing threads included), and
// of this thread alone (the game's own work).
double ProcessCpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }
double ThreadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
#endif
  return ProcessCpuSeconds();
}
}  // namespace

App::App(CommandLine options) : options_(std::move(options)) {}
App::~App() {
  if (session_) Stop();
}

int App::Run() {
  if (const int failed = Start()) return failed;
  while (Frame() == FrameResult::Continue) {
  }
  return Stop();
}

int App::Start() {
  session_ = std::make_unique<Session>();
  session_->startedAt = FrameClock::Seconds();
  const int failed = Open();
  if (failed) {
    Stop();
    return failed;
  }
  return 0;
}

int App::Open() {
  Session& s = *session_;
  LogLevel level = LogLevel::Info;
  Log::ParseLevel(options_.logLevel, level);
  Log::SetLevel(level);
  std::string refusal;
  const auto resources = ResourceFolder::Choose(
      options_.resourceDir ? std::optional<std::filesystem::path>(*options_.resourceDir) : std::nullopt,
      ResourceFolder::ProgramDir(), refusal);
  if (!resources) {
    Log::Error(refusal);
    return 1;
  }
  ResourceText::SetRoot(*resources);
  // What cannot work is refused before anything opens, each with one line.
  if (options_.screenshot && options_.headless) {
    Log::Error("--screenshot needs a window to draw in and --headless has none "
               "(without a display, SDL_VIDEODRIVER=offscreen gives a window that is never shown)");
    return 1;
  }
  if (options_.screenshot && options_.frames < 0) {
    Log::Error("--screenshot saves the last frame of a run of --frames N; give --frames");
    return 1;
  }
  if (options_.pattern) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(*options_.pattern, error) || !std::ifstream(*options_.pattern)) {
      Log::Error("--pattern " + *options_.pattern + ": no such file can be read");
      return 1;
    }
  }

  // A replay runs with the seed and frame time it was recorded with, unless told otherwise.
  if (options_.inputFile) {
    s.replay = InputReplay::Load(*options_.inputFile);
    if (!s.replay) return 1;
  }
  // Like --screenshot, a recording that cannot be written fails the run, before anything opens.
  if (options_.recordFile && !std::ofstream(*options_.recordFile, std::ios::binary | std::ios::trunc)) {
    Log::Error("Input recording '" + *options_.recordFile + "': cannot be written");
    return 1;
  }
  if (options_.frameTimesFile) {
    s.frameTimes.open(*options_.frameTimesFile, std::ios::trunc);
    if (!s.frameTimes) {
      Log::Error("Frame times '" + *options_.frameTimesFile + "': cannot be written");
      return 1;
    }
    const auto epoch = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch() - std::chrono::duration<double>(FrameClock::Seconds() - s.startedAt));
    s.frameTimes << "# started " << epoch.count() << " ms after 1970\n# frame scene wall_ms cpu_ms thread_cpu_ms since_start_ms\n";
  }
  const SessionTiming timing =
      SessionTiming::Choose(options_, s.replay ? &s.replay->Recording() : nullptr, !options_.headless);
  Random::Seed(timing.seed);

  LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
  RegisterAllTypes();
  const std::vector<std::string> buildScenes = SceneFile::LoadBuildList();
  // A recording that keeps its scene and length replays alone: the command line still wins.
  if (s.replay && options_.scene.empty() && s.replay->Recording().scene) options_.scene = *s.replay->Recording().scene;
  if (s.replay && options_.frames < 0 && s.replay->Recording().scene)
    options_.frames = static_cast<long long>(s.replay->Recording().FramesToReplay());
  if (!options_.scene.empty() &&
      std::find(buildScenes.begin(), buildScenes.end(), options_.scene) == buildScenes.end()) {
    Log::Error("Scene \"" + options_.scene + "\" is not in the build; the scenes are: " + JoinedNames(buildScenes));
    return 2;
  }
  std::string first = options_.scene;
  if (options_.pattern && first.empty()) first = "PatternPreview";
  if (first.empty() && !buildScenes.empty()) first = buildScenes.front();
  PersistentStore::SetFile(PersistentStore::DefaultFile(
      options_.dataDir ? std::optional<std::filesystem::path>(*options_.dataDir) : std::nullopt));
  if (!PersistentStore::File().empty()) SoundCache::SetFolder(PersistentStore::File().parent_path() / "cache" / "sounds");
  PatternSettings::PatternSettingsLoad();
  AndroidSettings::AndroidSettingsLoad();
  AndroidBridge::ChooseAtStartUp();

  if (!options_.headless) {
    DisplayOptions opts;
    opts.width = options_.screenWidth;
    opts.height = options_.screenHeight;
    s.display = Display::Open(opts);
    if (s.display) s.renderer = Renderer::Create();
    if (s.renderer) s.uiRenderer = UiRenderer::Create();
    if (!s.display || !s.renderer) {
      s.uiRenderer.reset();
      s.renderer.reset();
      s.display.reset();
      if (options_.screenshot) {
        Log::Error("No window could be opened, so --screenshot has nothing to save");
        return 1;
      }
      Log::Error("No window could be opened; running headless");
    }
  }
  if (!s.display) Screen::SetSize(options_.screenWidth, options_.screenHeight);
  Screen::SetSafeInsets(options_.safeInsets);
  Input::SetScreenSize(Screen::Width(), Screen::Height());

  InputSource* source = &s.noInput;
  if (s.replay) {
    source = s.replay.get();
  } else if (s.display) {
    s.sdlInput.Start();
    s.display->AddEventHandler([&s](const SDL_Event& e) { s.sdlInput.HandleEvent(e); });
    source = &s.sdlInput;
  }
  if (options_.recordFile) {
    s.recorder = std::make_unique<InputRecorder>(*source, *options_.recordFile, timing.seed, timing.frameSeconds,
                                                 InputRecording::IsSceneName(first) ? first : std::string("Home"));
    if (!s.recorder->IsRecording()) return 1;
    source = s.recorder.get();
  }
  Audio::SetBackend(AudioBackend::Create(!s.display));
  // The player's volumes and motion choice hold from the first frame (defaults when none are kept).
  GameSettings::Apply();
  s.input = std::make_unique<InputSystem>(source);

  s.world = std::make_unique<World>();
  World& world = *s.world;
  // Messages from the host first, as the frame begins; then input, then the interface, which
  // claims the touches that start on its buttons.
  world.AddSystem(&s.hostMessages);
  world.AddSystem(s.input.get());
  world.AddSystem(&s.ui);
  s.physics.Attach(world);
  if (s.renderer) world.AddSystem(s.renderer.get());
  if (s.uiRenderer)
    s.renderer->SetOverlay([&s](int w, int h) { s.uiRenderer->Draw(*s.world, w, h); });
  if (s.display)
    s.display->SetFocusLostHandler([&s] {
      if (s.focused) s.focusLossUnread = true;
      s.focused = false;
    });

  world.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
  world.SetBuildScenes(buildScenes);
  if (options_.pattern) PatternPreview::file = *options_.pattern;
  if (first.empty() || !world.LoadSceneNow(first)) {
    Log::Error("No first scene to start with");
    return 1;
  }
  // A mode opened directly (--scene, a replay, the soak) had no splash or home screen to read
  // its pattern set during (PatternPreload): it is read now, before the first frame, so that
  // the mode's first frame finds it there.
  if (PatternLoader::instance) PatternLoader::instance->LoadPatterns();
  StoreNotice::ShowPending(world);
  PrepareDrawing();
  if (options_.dieAfter) s.dieAfter = std::make_unique<DieAfter>(*options_.dieAfter);

  s.fixedFrame = timing.frameSeconds;
  s.logicClock = LogicFrameClock(timing.frameSeconds);
  // A window that could not be opened runs headless: fixed frames then, one a pass, flat out.
  s.paced = s.display && (pace_ || FrameClock::DrivenByHost() || WatchedWindow(s.display.get()));
  s.last = Now();
  return 0;
}

App::FrameResult App::Frame() {
  Session& s = *session_;
  if (s.exitCode != 0 || (options_.frames >= 0 && s.frame >= options_.frames)) return FrameResult::Done;
  if (s.display) {
    if (!s.display->PumpEvents()) return FrameResult::Done;
    if (!s.focused && (SDL_GetWindowFlags(s.display->Window()) & SDL_WINDOW_INPUT_FOCUS) && !hostHidden_) {
      s.focused = true;
      s.logicClock.Reset();
      s.last = Now();
    }
    Input::SetScreenSize(Screen::Width(), Screen::Height());
    if (!s.focused && !s.focusLossUnread) {
      // Unfocused, after the frame that read the loss: the picture stays and no frame runs,
      // so a recording made meanwhile still matches its replay frame for frame.
      if (s.renderer) s.renderer->Draw(*s.world);
      s.display->Present();
      if (!FrameClock::DrivenByHost()) FrameClock::Sleep(kPausedPollSeconds);
      return FrameResult::Continue;
    }
  }
  // In a paced window real time decides how many fixed logic frames run before the picture:
  // each sees its own input, so a recording stays frame-exact; only the last one is drawn.
  int logicFrames = 1;
  if (s.paced) {
    for (;;) {
      const double now = Now();
      logicFrames = s.logicClock.FramesFor(now - s.last);
      s.last = now;
      if (logicFrames > 0) break;
      // A host that calls faster than the logic frame gets the picture it has until one is due.
      if (FrameClock::DrivenByHost() && !pace_) return FrameResult::Continue;
      FrameClock::Sleep(s.logicClock.SecondsToNextFrame());
    }
    if (options_.frames >= 0) logicFrames = int(std::min<long long>(logicFrames, options_.frames - s.frame));
  }
  // What the frame costs, from here (the wait for its time is over) to its picture shown; the CPU
  // clocks are system calls, read only when asked for.
  const bool timed = s.frameTimes.is_open();
  const double wallFrom = FrameClock::Seconds(), cpuFrom = timed ? ProcessCpuSeconds() : 0,
               threadFrom = timed ? ThreadCpuSeconds() : 0;
  for (int i = 0; i < logicFrames; ++i) {
    const double dt = s.fixedFrame;
    if (s.dieAfter) s.dieAfter->Step(*s.world, dt);
    s.world->Frame(dt, /*draw=*/i + 1 == logicFrames);
    s.focusLossUnread = false;
    Audio::Backend().Advance(dt);
    ++s.frame;
  }
  if (s.display) {
    const bool lastFrame = options_.frames >= 0 && s.frame == options_.frames;
    if (lastFrame && options_.screenshot && !s.display->SaveScreenshot(*options_.screenshot)) s.exitCode = 1;
    s.display->Present();
  }
  if (timed) {
    const double now = FrameClock::Seconds();
    char line[160];
    std::snprintf(line, sizeof line, " %.3f %.3f %.3f %.1f\n", (now - wallFrom) * 1e3,
                  (ProcessCpuSeconds() - cpuFrom) * 1e3, (ThreadCpuSeconds() - threadFrom) * 1e3,
                  (now - s.startedAt) * 1e3);
    s.frameTimes << s.frame << ' ' << s.world->ActiveSceneName() << line << std::flush;
  }
  return s.exitCode == 0 ? FrameResult::Continue : FrameResult::Done;
}

void App::PrepareDrawing() {
  Session& s = *session_;
  if (!s.renderer) return;
  s.renderer->Prepare(*s.world);
  if (s.uiRenderer) s.uiRenderer->Prepare(*s.world, Screen::Width(), Screen::Height());
}

void App::SetHostHidden(bool hidden) { hostHidden_ = hidden; }

double App::Now() const { return pace_ ? pace_() : FrameClock::Seconds(); }

int App::Stop() {
  if (!session_) return 1;
  Session& s = *session_;
  int exitCode = s.exitCode;
  if (s.recorder && !s.recorder->Finish()) exitCode = 1;
  const bool opened = s.world != nullptr;
  s.world.reset();
  if (s.renderer) s.renderer->SetOverlay(nullptr);
  s.uiRenderer.reset();
  s.renderer.reset();
  if (opened) PersistentStore::Save();
  s.sdlInput.Stop();
  Audio::SetBackend(nullptr);
  session_.reset();
  return exitCode;
}

}  // namespace grel
