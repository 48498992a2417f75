/*
 * Opens an SDL window with a GL context, keeps Screen in step with its drawable size, and passes
 * events on to handlers. Open does the whole set-up and hands back either a working Display or
 * null; the destructor undoes whatever part of it was reached. Size changes arrive through
 * PumpEvents or SetFullScreen, and both end in SyncScreen. Reading pixels back works on the
 * default framebuffer and so belongs between drawing and Present. Web addresses and sharing are
 * static helpers that need no window.
 */
#include "platform/render/Display.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/Screen.h"

#ifdef __EMSCRIPTEN__
// The share sheet answers later; a refusal (the player closed it) is no error of ours.
EM_JS(int, grel_host_share, (const char* subject, const char* text), {
  if (!navigator.share) return 0;
  navigator.share({title : UTF8ToString(subject), text : UTF8ToString(text)}).catch(function(e) {
    console.log('Share: ' + e);
  });
  return 1;
});
#endif

namespace grel {
namespace {

// One kind of context to ask for; the name is used only in the failure text.
struct ContextKind {
  int profile, major, minor;
  const char* name;
};
// Tried from first to last, and the first that yields a context is kept.
constexpr ContextKind kContexts[] = {
#ifndef __EMSCRIPTEN__
    // Not tried in a browser: its failed window would leave a lost focus behind in the events.
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "GL 3.3 core"},
#endif
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "GLES 3.0"},
};

// Addresses end up in the log: keep control characters out of it.
std::string Printable(const std::string& text) {
  // Cut to 200 bytes so that a huge address cannot flood the log.
  std::string out = text.substr(0, 200);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::unique_ptr<Display> Display::Open(const DisplayOptions& options) {
  // Override priority lets the option win over the SDL_VIDEODRIVER environment variable. The hint
  // is reset right after initialisation, whether or not that worked, so it does not stick to the
  // process.
  if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  const int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (initialised != 0) {
    Log::Error(std::string("Display: no video: ") + SDL_GetError());
    return nullptr;
  }
  // Created only once the subsystem is up, because the destructor quits it: the early return above
  // must not quit what never started, while later returns rely on the destructor.
  std::unique_ptr<Display> display(new Display());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  std::string failures;
  for (const ContextKind& kind : kContexts) {
    // Attributes are global to SDL and are read when the window and context are created, so each
    // attempt starts from the defaults and sets them before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The window's own pixel format is chosen at creation, so each kind gets a fresh window.
    display->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!display->window_) {
      failures += std::string(" ") + kind.name + ": " + SDL_GetError() + ";";
      continue;
    }
    display->context_ = SDL_GL_CreateContext(display->window_);
    if (display->context_) {
      display->gles_ = kind.profile == SDL_GL_CONTEXT_PROFILE_ES;
      break;
    }
    // The error is read before the window is destroyed, since later SDL calls may replace it.
    // Clearing window_ then keeps the destructor from destroying the same window twice after the
    // last attempt fails.
    failures += std::string(" ") + kind.name + ": " + SDL_GetError() + ";";
    SDL_DestroyWindow(display->window_);
    display->window_ = nullptr;
  }
  if (!display->context_) {
    Log::Error("Display: no GL context:" + failures);
    return nullptr;  // the destructor gives the video subsystem back
  }
  SDL_SetWindowMinimumSize(display->window_, 320, 180);
  // The swap interval and the glGetString calls below act on the current context, which
  // SDL_GL_CreateContext has just made this one.
  display->SetVsync(options.vsync);
  display->SyncScreen();
  Log::Info(std::string("Display: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (" + SDL_GetCurrentVideoDriver() + ")");
  return display;
}

// The context goes before the window it was made for, and the video subsystem last. Either handle
// may be null when Open gave up part way.
Display::~Display() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Display::PumpEvents() {
  bool running = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // By index: a handler may add another.
    for (std::size_t i = 0; i < handlers_.size(); ++i) handlers_[i](event);
    switch (event.type) {
      case SDL_QUIT:
        // The loop carries on, so events queued behind the quit request still reach the handlers.
        running = false;
        break;
      case SDL_KEYDOWN:
        // Key repeats are ignored, or holding F11 would flip the mode over and over.
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullScreen();
        break;
      // An app sent to the background is treated like a lost focus. The handler may therefore run
      // more than once before the player returns.
      case SDL_APP_WILLENTERBACKGROUND:
        if (focusLost_) focusLost_();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
          SyncScreen();
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focusLost_)
          focusLost_();
        break;
      default:
        break;
    }
  }
  return running;
}

void Display::Present() { SDL_GL_SwapWindow(window_); }

// An interval of -1 asks for adaptive vsync; where the driver refuses it, ordinary vsync (1) is
// used.
void Display::SetVsync(bool on) {
  if (!on) {
    SDL_GL_SetSwapInterval(0);
    return;
  }
  // Late frames tear rather than wait a whole refresh where the driver allows it.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

void Display::SetFullScreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("Display: cannot change full screen: ") + SDL_GetError());
  // Read at once rather than at the next PumpEvents, so code that runs straight after sees the new
  // size.
  SyncScreen();
}

// SDL's desktop full-screen flag contains the plain full-screen bit, so a non-zero test is true
// for either mode.
bool Display::IsFullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

int Display::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Display::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

float Display::PixelScale() const {
  int points = 0, h = 0;
  SDL_GetWindowSize(window_, &points, &h);
  // A drawable 2560 pixels wide in a window of 1280 points gives 2; a window of no width gives 1
  // instead of a division by zero.
  return points > 0 ? float(DrawableWidth()) / float(points) : 1.0f;
}

bool Display::IsOffscreen() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") == 0;
}

void Display::SyncScreen() const { Screen::SetSize(DrawableWidth(), DrawableHeight()); }

// Reads RGBA, a format GLES also accepts for an ordinary colour buffer, then drops alpha and flips
// the rows. Framebuffer 0 stays bound for reading, and the pack alignment stays at 1.
FrameImage Display::ReadBackBuffer() const {
  FrameImage image;
  image.width = DrawableWidth();
  image.height = DrawableHeight();
  if (image.Empty()) return image;
  std::vector<std::uint8_t> rgba(std::size_t(image.width) * std::size_t(image.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows must be packed without padding to fit the buffer: with an alignment of 8, a 3-pixel row
  // of 12 bytes would take 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The GL counts rows from the bottom; pictures are stored from the top.
  image.rgb.resize(std::size_t(image.width) * std::size_t(image.height) * 3);
  for (int y = 0; y < image.height; ++y) {
    // At a height of 720, picture row 0 comes from GL row 719 and row 719 from GL row 0.
    const std::uint8_t* from = &rgba[std::size_t(image.height - 1 - y) * std::size_t(image.width) * 4];
    std::uint8_t* to = &image.rgb[std::size_t(y) * std::size_t(image.width) * 3];
    for (int x = 0; x < image.width; ++x) {
      to[x * 3 + 0] = from[x * 4 + 0];
      to[x * 3 + 1] = from[x * 4 + 1];
      to[x * 3 + 2] = from[x * 4 + 2];
    }
  }
  return image;
}

bool Display::SaveScreenshot(const std::string& path) const { return ReadBackBuffer().SavePng(path); }

bool Display::IsWebAddress(const std::string& url) {
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) rest = 8;
  else if (StartsWithNoCase(url, "http://")) rest = 7;
  else return false;
  if (url.size() <= rest || url[rest] == '/') return false;  // no host
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

bool Display::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warning("Not opening \"" + Printable(url) + "\": only http and https addresses are opened");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    // The address can be logged as it is, since IsWebAddress has already ruled out control
    // characters; the refused one above goes through Printable.
    Log::Warning("Cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

bool Display::ShareWithHost(const std::string& subject, const std::string& text) {
#ifdef __EMSCRIPTEN__
  // True means the share sheet was asked for, not that anything was shared: the player's answer
  // comes later and is not reported back.
  return grel_host_share(subject.c_str(), text.c_str()) != 0;
#else
  return false;
#endif
}

}  // namespace grel
