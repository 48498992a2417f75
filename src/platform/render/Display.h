#pragma once
// The desktop window and its GL context, on SDL2: a resizable, high-density aware window, F11
// for full screen, vsync, the event pump, screenshots and opening web addresses.
//
// Under SDL's `offscreen` video driver (SDL_VIDEODRIVER=offscreen, or DisplayOptions::offscreen)
// there is a real GL context and back buffer but no window on any screen: the same renderer
// draws there, for screenshots, picture tests and benchmarks.
//
// One frame: PumpEvents(); world.Frame(...) (the renderer draws); SaveScreenshot(...) if wanted;
// Present().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/render/FrameImage.h"

namespace grel {

struct DisplayOptions {
  std::string title = "Grel Arcade";
  int width = 1280, height = 720;  // window size in screen points
  bool fullScreen = false;
  bool vsync = true;
  bool offscreen = false;          // force SDL's offscreen driver whatever the environment says
};

class Display {
 public:
  using EventHandler = std::function<void(const SDL_Event&)>;

  // Opens the window with a GL 3.3 core context (GLES 3.0 where desktop GL is missing) and sets
  // Screen to its drawable size. Null, with the reason in the log, when there is no video or GL.
  static std::unique_ptr<Display> Open(const DisplayOptions& options = {});
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Handles every pending event: each goes to every handler first, in the order they were
  // added; then F11 toggles full screen, resizing updates Screen and losing focus calls the
  // focus-lost handler. False once the user has asked to quit.
  bool PumpEvents();
  void AddEventHandler(EventHandler handler) { handlers_.push_back(std::move(handler)); }
  void SetFocusLostHandler(std::function<void()> handler) { focusLost_ = std::move(handler); }

  // Shows the frame drawn since the last call.
  void Present();
  void SetVsync(bool on);
  void SetFullScreen(bool on);
  bool IsFullScreen() const;
  void ToggleFullScreen() { SetFullScreen(!IsFullScreen()); }

  int DrawableWidth() const;
  int DrawableHeight() const;
  // Drawable pixels per window point: SDL's pointer coordinates are in points.
  float PixelScale() const;
  bool IsGles() const { return gles_; }
  bool IsOffscreen() const;
  SDL_Window* Window() const { return window_; }

  // The back buffer as drawn so far: call after drawing and before Present.
  FrameImage ReadBackBuffer() const;
  // Saves the back buffer as a PNG (after drawing, before Present); false when it cannot.
  bool SaveScreenshot(const std::string& path) const;

  // Opens an http or https address with the system's browser (never through a shell).
  // Anything else is refused with a warning; false then, or when the system cannot open it.
  static bool OpenUrl(const std::string& url);
  static bool IsWebAddress(const std::string& url);
  // Hands a text to the host's own share sheet where it has one (a browser with the Web Share
  // API); false when there is none, and the caller shares another way.
  static bool ShareWithHost(const std::string& subject, const std::string& text);

 private:
  Display() = default;
  void SyncScreen() const;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  std::vector<EventHandler> handlers_;
  std::function<void()> focusLost_;
};

}  // namespace grel
