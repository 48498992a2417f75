#pragma once
// The application: settings, registration, the first scene and the frame loop, headless or in
// a window.
//
// Run loops Start, Frame and Stop; a host that owns the loop itself (a browser page, which
// calls back once per display refresh) calls the three itself.
#include <functional>
#include <memory>

#include "app/CommandLine.h"

namespace grel {

class App {
 public:
  explicit App(CommandLine options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Returns the process exit code.
  int Run();

  enum class FrameResult { Continue, Done };
  // 0 when the session is open, else the exit code (the session is then already stopped).
  int Start();
  // One frame: events, simulation, picture. Done once the run is over (--frames, a closed
  // window, a failed screenshot); then call Stop.
  FrameResult Frame();
  // Closes the session, saves the store; returns the exit code.
  int Stop();

  // The host hid the program (a hidden browser tab): after a lost focus, no frame runs until
  // it is shown again, whatever the window's own focus says.
  void SetHostHidden(bool hidden);
  // Keeps a window's frames to this clock (seconds, only ever rising) instead of the real one,
  // offscreen as well: how the catch-up is seen at work without a slow machine.
  void PaceWith(std::function<double()> seconds) { pace_ = std::move(seconds); }

 private:
  struct Session;
  int Open();
  // Before the first frame: the first scene's meshes and labels, and the GL's shader variants
  // for every scene, made ahead (Renderer::Prepare). A later scene is loaded at the end of a
  // frame that drew the one before, the heavier of the two: its meshes wait for its own frame.
  void PrepareDrawing();

  CommandLine options_;
  std::unique_ptr<Session> session_;
  bool hostHidden_ = false;
  std::function<double()> pace_;
  double Now() const;
};

}  // namespace grel
