#pragma once
// The desktop and phone back end: feed it every SDL event (the display's event pump calls
// HandleEvent) and it queues them as input events for the next frame.
//   fingers       SDL_FINGER* events; normalised coordinates times the screen size, y flipped.
//                 Fingers are numbered from 1 upwards, the lowest free number first.
//   mouse         a left-button press-drag-release is one touch, finger 0.
//   keyboard      arrows and WASD make a swipe in their screen direction, space a tap (see
//                 GestureSynthesizer); all mapped keys are reported as keys as well, and the
//                 Android back button as Escape. Key repeats are ignored.
//   game pad      the left stick past kStickThreshold makes one swipe per push (the stick
//                 must come back under kStickRearm before the next); the d-pad makes swipes,
//                 A a tap, B and Start report Escape.
//   focus lost    every touch is canceled and every held key released, so nothing sticks;
//                 then a FocusLost event (and FocusGained when it comes back) for the game.
#include <SDL.h>

#include <bitset>
#include <vector>

#include "platform/input/GestureSynthesizer.h"
#include "platform/input/InputSource.h"

namespace grel {

class SdlInput : public InputSource {
 public:
  static constexpr float kStickThreshold = 0.5f;
  static constexpr float kStickRearm = 0.3f;

  SdlInput() = default;
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Starts SDL's game-controller subsystem so pads that are plugged in announce themselves;
  // false (with a warning) when it cannot start. Keyboard, mouse and touch work without it.
  bool Start();
  // Closes the pads and stops the subsystem again; called by the destructor.
  void Stop();

  void HandleEvent(const SDL_Event& event);
  void CollectFrame(std::vector<InputEvent>& out) override;

 private:
  struct Finger {
    SDL_TouchID device;
    SDL_FingerID finger;
    int id;
  };
  struct Pad {
    SDL_JoystickID instance;
    SDL_GameController* controller = nullptr;  // null for a pad we only hear about
    float x = 0.0f, y = 0.0f;
    bool armed = true;
  };

  void HandleFinger(const SDL_TouchFingerEvent& e);
  void HandleKey(const SDL_KeyboardEvent& e);
  void HandlePadButton(const SDL_ControllerButtonEvent& e);
  void HandlePadAxis(const SDL_ControllerAxisEvent& e);
  void PadAdded(int deviceIndex);
  void PadRemoved(SDL_JoystickID instance);
  void FocusLost();
  void ReportKey(Key key, bool down);
  Pad& PadFor(SDL_JoystickID instance);
  Vec2 MouseToScreen(int x, int y, Uint32 windowId) const;

  std::vector<InputEvent> queued_;
  GestureSynthesizer gestures_;
  std::vector<Finger> fingers_;
  std::vector<Pad> pads_;
  std::bitset<kKeyCount> keysDown_;
  bool mouseDown_ = false;
  bool started_ = false;
};

}  // namespace grel
