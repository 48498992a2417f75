#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include "platform/core/World.h"

namespace {
// The page calls the frames; the application lives as long as the page.
grel::App* webApp = nullptr;
// Frames run and the time spent in them, for the page's measurements (tests/web/budgets.js).
long long webFrames = 0;
double webBusyMs = 0.0;
std::string webScene;

void WebFrame() {
  const double start = emscripten_get_now();
  const grel::App::FrameResult result = webApp->Frame();
  webBusyMs += emscripten_get_now() - start;
  ++webFrames;
  EM_ASM({ Module.grelFrameCount = $0; Module.grelBusyMs = $1; }, double(webFrames), webBusyMs);
  // The scenes shown and since when (the page's clock): the page's open-to-home figure, and the
  // browser tests' check that the splash is seen.
  if (const grel::World* world = grel::World::CurrentOrNull(); world && world->ActiveSceneName() != webScene) {
    webScene = world->ActiveSceneName();
    EM_ASM(
        {
          Module.grelScene = UTF8ToString($0);
          (Module.grelScenes = Module.grelScenes || []).push({name : Module.grelScene, at : performance.now()});
        },
        webScene.c_str());
  }
  if (result == grel::App::FrameResult::Continue) return;
  emscripten_cancel_main_loop();
  webApp->Stop();
}
}  // namespace

extern "C" {
// Brings in the JavaScript that SDL's sound code calls (web/library.js).
void grel_web_link_sdl_helpers();

// The page's tab was hidden or shown again.
EMSCRIPTEN_KEEPALIVE void grel_web_set_hidden(int hidden) {
  if (!webApp) return;
  webApp->SetHostHidden(hidden != 0);
  // As a lost and a regained focus of the window: the game pauses itself as on the desktop.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) return;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window);
  e.window.event = hidden ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
}
// The phone's back gesture: the back key, as on a phone.
EMSCRIPTEN_KEEPALIVE void grel_web_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
  }
}
}
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  grel::CommandLine options;
  std::string error;
  if (!grel::CommandLine::Parse(args, options, error)) {
    std::fprintf(stderr, "grel-arcade: %s\n%s", error.c_str(), grel::CommandLine::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(grel::CommandLine::Usage(), stdout);
    return 0;
  }
#ifdef __EMSCRIPTEN__
  grel_web_link_sdl_helpers();
  webApp = new grel::App(options);
  if (const int failed = webApp->Start()) return failed;
  // The browser calls each frame at its display's rate; main returns and the page lives on.
  emscripten_set_main_loop(WebFrame, 0, false);
  return 0;
#else
  return grel::App(options).Run();
#endif
}
