#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "android/AndroidBridge.h"
#include "android/AndroidSettings.h"
#include "app/Registration.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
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
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {
// Longest frame the simulation is given after a stall (a dragged window, a breakpoint).
constexpr double kMaxFrameSeconds = 0.1;
}  // namespace

int App::Run() {
  LogLevel level = LogLevel::Info;
  Log::ParseLevel(options_.logLevel, level);
  Log::SetLevel(level);
  ResourceText::SetRoot(options_.resourceDir ? std::filesystem::path(*options_.resourceDir)
                                             : std::filesystem::path(GREL_RESOURCE_DIR));
  if (options_.seed) Random::Seed(*options_.seed);
  LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
  RegisterAllTypes();
  PersistentStore::SetFile(PersistentStore::DefaultFile(
      options_.dataDir ? std::optional<std::filesystem::path>(*options_.dataDir) : std::nullopt));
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
      Log::Error("No window could be opened; running headless");
      uiRenderer.reset();
      renderer.reset();
      display.reset();
    }
  }
  if (!display) Screen::SetSize(options_.screenWidth, options_.screenHeight);
  Input::SetScreenSize(Screen::Width(), Screen::Height());
  Audio::SetBackend(AudioBackend::Create(!display));

  SdlInput sdlInput;
  std::unique_ptr<InputReplay> replay;
  InputSource* source = nullptr;
  if (options_.inputFile) {
    replay = InputReplay::Load(*options_.inputFile);
    if (!replay) return 1;
    source = replay.get();
  } else if (display) {
    sdlInput.Start();
    display->AddEventHandler([&sdlInput](const SDL_Event& e) { sdlInput.HandleEvent(e); });
    source = &sdlInput;
  }
  std::unique_ptr<InputRecorder> recorder;
  if (options_.recordFile && source) {
    recorder = std::make_unique<InputRecorder>(*source, *options_.recordFile);
    source = recorder.get();
  }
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
    if (display) display->SetFocusLostHandler([&focused] { focused = false; });

    world.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
    world.SetBuildScenes(SceneFile::LoadBuildList());
    std::string first = options_.scene;
    if (first.empty() && !world.BuildScenes().empty()) first = world.BuildScenes().front();
    if (first.empty() || !world.LoadSceneNow(first)) {
      Log::Error("No first scene to start with");
      exitCode = 1;
    }

    const double fixedFrame = options_.frameTime.value_or(1.0 / 60.0);
    const bool realTime = display && !options_.frameTime;
    Uint64 last = SDL_GetPerformanceCounter();
    for (long long frame = 0; exitCode == 0 && (options_.frames < 0 || frame < options_.frames); ++frame) {
      if (display) {
        if (!display->PumpEvents()) break;
        if (!focused && (SDL_GetWindowFlags(display->Window()) & SDL_WINDOW_INPUT_FOCUS)) focused = true;
        Input::SetScreenSize(Screen::Width(), Screen::Height());
      }
      double dt = fixedFrame;
      if (realTime) {
        Uint64 now = SDL_GetPerformanceCounter();
        dt = std::min(kMaxFrameSeconds, double(now - last) / double(SDL_GetPerformanceFrequency()));
        last = now;
      }
      // Losing focus pauses the game: the picture stays, time does not move.
      world.Frame(focused ? dt : 0.0);
      if (display) {
        bool lastFrame = options_.frames >= 0 && frame + 1 == options_.frames;
        if (lastFrame && options_.screenshot && !display->SaveScreenshot(*options_.screenshot)) exitCode = 1;
        display->Present();
      }
    }
    if (options_.screenshot && !display) Log::Warning("--screenshot needs a window (SDL_VIDEODRIVER=offscreen works)");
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
