#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "android/AndroidBridge.h"
#include "android/AndroidSettings.h"
#include "app/PatternPreview.h"
#include "app/Registration.h"
#include "app/ResourceFolder.h"
#include "app/FrameClock.h"
#include "app/SessionTiming.h"
#include "app/StoreNotice.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/SynthClips.h"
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
constexpr Uint32 kPausedPollMilliseconds = 10;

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

int App::Run() {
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
  std::unique_ptr<InputReplay> replay;
  if (options_.inputFile) {
    replay = InputReplay::Load(*options_.inputFile);
    if (!replay) return 1;
  }
  // Like --screenshot, a recording that cannot be written fails the run, before anything opens.
  if (options_.recordFile && !std::ofstream(*options_.recordFile, std::ios::binary | std::ios::trunc)) {
    Log::Error("Input recording '" + *options_.recordFile + "': cannot be written");
    return 1;
  }
  const SessionTiming timing =
      SessionTiming::Choose(options_, replay ? &replay->Recording() : nullptr, !options_.headless);
  Random::Seed(timing.seed);

  LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
  RegisterAllTypes();
  const std::vector<std::string> buildScenes = SceneFile::LoadBuildList();
  // A recording that keeps its scene and length replays alone: the command line still wins.
  if (replay && options_.scene.empty() && replay->Recording().scene) options_.scene = *replay->Recording().scene;
  if (replay && options_.frames < 0 && replay->Recording().scene)
    options_.frames = static_cast<long long>(replay->Recording().FramesToReplay());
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

  // Services are declared before the world: the world calls them while it tears down.
  std::unique_ptr<Display> display;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<UiRenderer> uiRenderer;
  if (!options_.headless) {
    DisplayOptions opts;
    opts.width = options_.screenWidth;
    opts.height = options_.screenHeight;
    display = Display::Open(opts);
    if (display) renderer = Renderer::Create();
    if (renderer) uiRenderer = UiRenderer::Create();
    if (!display || !renderer) {
      uiRenderer.reset();
      renderer.reset();
      display.reset();
      if (options_.screenshot) {
        Log::Error("No window could be opened, so --screenshot has nothing to save");
        return 1;
      }
      Log::Error("No window could be opened; running headless");
    }
  }
  if (!display) Screen::SetSize(options_.screenWidth, options_.screenHeight);
  Screen::SetSafeInsets(options_.safeInsets);
  Input::SetScreenSize(Screen::Width(), Screen::Height());

  SdlInput sdlInput;
  NoInput noInput;
  InputSource* source = &noInput;
  if (replay) {
    source = replay.get();
  } else if (display) {
    sdlInput.Start();
    display->AddEventHandler([&sdlInput](const SDL_Event& e) { sdlInput.HandleEvent(e); });
    source = &sdlInput;
  }
  std::unique_ptr<InputRecorder> recorder;
  if (options_.recordFile) {
    recorder = std::make_unique<InputRecorder>(*source, *options_.recordFile, timing.seed, timing.frameSeconds,
                                               InputRecording::IsSceneName(first) ? first : std::string("Home"));
    if (!recorder->IsRecording()) return 1;
    source = recorder.get();
  }
  Audio::SetBackend(AudioBackend::Create(!display));
  // A windowed run opens on the menu music: it is made (or read from the cache) while the first
  // frames go, and starts when it is there.
  if (display) MakeSynthClipsAhead({"menuMusic"});
  // The player's volumes and motion choice hold from the first frame (defaults when none are kept).
  GameSettings::Apply();
  InputSystem input(source);
  UiSystem ui;
  PhysicsSystem physics;
  HostMessageDelivery hostMessages;

  int exitCode = 0;
  {
    World world;
    // Messages from the host first, as the frame begins; then input, then the interface, which
    // claims the touches that start on its buttons.
    world.AddSystem(&hostMessages);
    world.AddSystem(&input);
    world.AddSystem(&ui);
    physics.Attach(world);
    if (renderer) world.AddSystem(renderer.get());
    if (uiRenderer)
      renderer->SetOverlay([&world, &uiRenderer](int w, int h) { uiRenderer->Draw(world, w, h); });
    bool focused = true;
    // The frame after the focus goes still runs, so the game reads the loss and pauses itself.
    bool focusLossUnread = false;
    if (display)
      display->SetFocusLostHandler([&focused, &focusLossUnread] {
        if (focused) focusLossUnread = true;
        focused = false;
      });

    world.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
    world.SetBuildScenes(buildScenes);
    if (options_.pattern) PatternPreview::file = *options_.pattern;
    if (first.empty() || !world.LoadSceneNow(first)) {
      Log::Error("No first scene to start with");
      exitCode = 1;
    }
    StoreNotice::ShowPending(world);

    const double fixedFrame = timing.frameSeconds;
    // A window that could not be opened runs headless: fixed frames then, one a pass, flat out.
    const bool paced = display && (pace_ || WatchedWindow(display.get()));
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    const std::function<double()> clock =
        pace_ ? pace_ : [ticksPerSecond] { return double(SDL_GetPerformanceCounter()) / double(ticksPerSecond); };
    FrameClock frameClock(fixedFrame);
    double lastTick = paced ? clock() : 0;
    for (long long frame = 0; exitCode == 0 && (options_.frames < 0 || frame < options_.frames);) {
      if (display) {
        if (!display->PumpEvents()) break;
        if (!focused && (SDL_GetWindowFlags(display->Window()) & SDL_WINDOW_INPUT_FOCUS)) {
          focused = true;
          frameClock.Reset();
          if (paced) lastTick = clock();
        }
        Input::SetScreenSize(Screen::Width(), Screen::Height());
        if (!focused && !focusLossUnread) {
          // Unfocused, after the frame that read the loss: the picture stays and no frame runs,
          // so a recording made meanwhile still matches its replay frame for frame.
          if (renderer) renderer->Draw(world);
          display->Present();
          SDL_Delay(kPausedPollMilliseconds);
          continue;
        }
      }
      // In a paced window real time decides how many fixed logic frames run before the picture:
      // each sees its own input, so a recording stays frame-exact; only the last one is drawn.
      int logicFrames = 1;
      if (paced) {
        for (;;) {
          const double now = clock();
          logicFrames = frameClock.FramesFor(now - lastTick);
          lastTick = now;
          if (logicFrames > 0) break;
          SDL_Delay(Uint32(frameClock.SecondsToNextFrame() * 1000.0));
        }
        if (options_.frames >= 0) logicFrames = int(std::min<long long>(logicFrames, options_.frames - frame));
      }
      for (int i = 0; i < logicFrames; ++i) {
        const double dt = fixedFrame;
        world.Frame(dt, /*draw=*/i + 1 == logicFrames);
        focusLossUnread = false;
        Audio::Backend().Advance(dt);
        ++frame;
      }
      if (display) {
        bool lastFrame = options_.frames >= 0 && frame == options_.frames;
        if (lastFrame && options_.screenshot && !display->SaveScreenshot(*options_.screenshot)) exitCode = 1;
        display->Present();
      }
    }
    if (recorder && !recorder->Finish()) exitCode = 1;
  }
  if (renderer) renderer->SetOverlay(nullptr);
  uiRenderer.reset();
  renderer.reset();
  PersistentStore::Save();
  sdlInput.Stop();
  Audio::SetBackend(nullptr);
  return exitCode;
}

}  // namespace grel
