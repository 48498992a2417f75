/*
 * Turns SDL events into the engine's input events and holds them until CollectFrame hands them
 * over. HandleEvent sends each kind of event to its handler: touches, mouse, keys and focus
 * changes go into queued_, while swipes and taps made from keys and pads go to gestures_, which is
 * stepped after the queue is emptied. fingers_, mouseDown_ and keysDown_ record what has been
 * reported as held, so an event that does not fit that record is dropped and FocusLost can end
 * whatever is still open.
 */
#include "platform/input/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace grel {
namespace {

enum class Gesture { None, Up, Down, Left, Right, Tap };

// Directions are in screen space with y growing upwards, so Up is +1 and Down is -1. None queues
// nothing, which lets a table row carry a key without a gesture.
void Queue(GestureSynthesizer& gestures, Gesture g) {
  switch (g) {
    case Gesture::Up:
      gestures.QueueSwipe({0.0f, 1.0f});
      break;
    case Gesture::Down:
      gestures.QueueSwipe({0.0f, -1.0f});
      break;
    case Gesture::Left:
      gestures.QueueSwipe({-1.0f, 0.0f});
      break;
    case Gesture::Right:
      gestures.QueueSwipe({1.0f, 0.0f});
      break;
    case Gesture::Tap:
      gestures.QueueTap();
      break;
    case Gesture::None:
      break;
  }
}

// Physical positions, so WASD stays where it is on any keyboard layout.
struct KeyBinding {
  SDL_Scancode scancode;
  Key key;
  Gesture gesture;
};

// HandleKey stops at the first row with a matching scancode, so a scancode belongs in one row
// only. A key may stand in several, as Escape does.
constexpr KeyBinding kKeyBindings[] = {
    {SDL_SCANCODE_ESCAPE, Key::Escape, Gesture::None},
    {SDL_SCANCODE_AC_BACK, Key::Escape, Gesture::None},
    {SDL_SCANCODE_SPACE, Key::Space, Gesture::Tap},
    {SDL_SCANCODE_RETURN, Key::Enter, Gesture::None},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace, Gesture::None},
    {SDL_SCANCODE_UP, Key::Up, Gesture::Up},
    {SDL_SCANCODE_DOWN, Key::Down, Gesture::Down},
    {SDL_SCANCODE_LEFT, Key::Left, Gesture::Left},
    {SDL_SCANCODE_RIGHT, Key::Right, Gesture::Right},
    {SDL_SCANCODE_W, Key::W, Gesture::Up},
    {SDL_SCANCODE_A, Key::A, Gesture::Left},
    {SDL_SCANCODE_S, Key::S, Gesture::Down},
    {SDL_SCANCODE_D, Key::D, Gesture::Right},
    {SDL_SCANCODE_P, Key::P, Gesture::None},
    {SDL_SCANCODE_F11, Key::F11, Gesture::None},
};

struct PadBinding {
  SDL_GameControllerButton button;
  // Empty for buttons that only make a gesture; these report no key.
  std::optional<Key> key;
  Gesture gesture;
};

constexpr PadBinding kPadBindings[] = {
    {SDL_CONTROLLER_BUTTON_A, std::nullopt, Gesture::Tap},
    {SDL_CONTROLLER_BUTTON_B, Key::Escape, Gesture::None},
    {SDL_CONTROLLER_BUTTON_START, Key::Escape, Gesture::None},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, std::nullopt, Gesture::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, std::nullopt, Gesture::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, std::nullopt, Gesture::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, std::nullopt, Gesture::Right},
};

// Real fingers are numbered from 1, so the mouse cannot share an id with one.
constexpr int kMouseFinger = 0;

}  // namespace

SdlInput::~SdlInput() { Stop(); }

bool SdlInput::Start() {
  // SDL counts subsystem starts, so this guard keeps one start for the one quit in Stop. After a
  // failure started_ stays false and a later call tries again.
  if (started_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("Input: no game pads (") + SDL_GetError() + ")");
    return false;
  }
  started_ = true;
  return true;
}

void SdlInput::Stop() {
  // The handles are closed while the subsystem still runs, since quitting it first would leave
  // them dangling. A repeated Stop finds no pads and started_ false, and does nothing.
  for (Pad& p : pads_)
    if (p.controller) SDL_GameControllerClose(p.controller);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

void SdlInput::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(event.tfinger);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID. They are skipped
      // because HandleFinger already reports the touch itself.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_)
        break;
      mouseDown_ = true;
      queued_.push_back(InputEvent::Down(
          kMouseFinger, MouseToScreen(event.button.x, event.button.y, event.button.windowID)));
      break;
    case SDL_MOUSEMOTION:
      // Motion counts only during a drag; a hovering mouse produces nothing.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      queued_.push_back(InputEvent::Move(
          kMouseFinger, MouseToScreen(event.motion.x, event.motion.y, event.motion.windowID)));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release without a recorded press is dropped, so no Up follows the Cancel that FocusLost
      // queued.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_)
        break;
      mouseDown_ = false;
      queued_.push_back(
          InputEvent::Up(kMouseFinger, MouseToScreen(event.button.x, event.button.y, event.button.windowID)));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandlePadButton(event.cbutton);
      break;
    case SDL_CONTROLLERAXISMOTION:
      HandlePadAxis(event.caxis);
      break;
    // For an added pad `which` is a device index, for a removed one an instance id, so the two
    // handlers take different arguments.
    case SDL_CONTROLLERDEVICEADDED:
      PadAdded(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      PadRemoved(SDL_JoystickID(event.cdevice.which));
      break;
    case SDL_APP_WILLENTERBACKGROUND:  // a phone's app sent away
      FocusLost();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      queued_.push_back(InputEvent::Focus(true));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusLost();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) queued_.push_back(InputEvent::Focus(true));
      break;
    default:
      break;
  }
}

// Appends to `out` and keeps what is already there. Queued events come first, in order of arrival;
// the gestures advance one step per call.
void SdlInput::CollectFrame(std::vector<InputEvent>& out) {
  out.insert(out.end(), queued_.begin(), queued_.end());
  queued_.clear();
  gestures_.Step(out);
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& e) {
  if (e.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse; the mouse is handled itself
  const float w = float(Input::ScreenWidth()), h = float(Input::ScreenHeight());
  // SDL measures from 0 to 1 starting at the top left. On a screen 1080 high, y 0.25 becomes 0.75
  // * 1080 = 810 from the bottom.
  const Vec2 at(e.x * w, (1.0f - e.y) * h);
  // Device and finger id are compared together, since two touch devices may use the same finger
  // id.
  auto known = std::find_if(fingers_.begin(), fingers_.end(),
                            [&](const Finger& f) { return f.device == e.touchId && f.finger == e.fingerId; });
  if (e.type == SDL_FINGERDOWN) {
    if (known != fingers_.end()) return;
    // With 1 and 2 down and 1 lifted, the next finger gets 1 again while 2 keeps its number.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back({e.touchId, e.fingerId, id});
    queued_.push_back(InputEvent::Down(id, at));
    return;
  }
  // Covers fingers that FocusLost has already canceled: their later moves and lifts are ignored.
  if (known == fingers_.end()) return;
  if (e.type == SDL_FINGERMOTION) {
    queued_.push_back(InputEvent::Move(known->id, at));
  } else {
    // The id is read before the erase, which invalidates `known`.
    queued_.push_back(InputEvent::Up(known->id, at));
    fingers_.erase(known);
  }
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& e) {
  // Without this each repeat would queue another swipe or tap, as keysDown_ guards only the key
  // report and not the gesture.
  if (e.repeat) return;
  const bool down = e.type == SDL_KEYDOWN;
  for (const KeyBinding& b : kKeyBindings) {
    if (b.scancode != e.keysym.scancode) continue;
    ReportKey(b.key, down);
    if (down) Queue(gestures_, b.gesture);
    return;
  }
}

void SdlInput::ReportKey(Key key, bool down) {
  // The enum value is the bit index, so it must be below kKeyCount; std::bitset::test throws
  // otherwise.
  const std::size_t k = std::size_t(key);
  // The same test drops a key-up that arrives after FocusLost has released the key.
  if (keysDown_.test(k) == down) return;  // Escape from two sources stays one press
  keysDown_.set(k, down);
  queued_.push_back(down ? InputEvent::Pressed(key) : InputEvent::Released(key));
}

void SdlInput::HandlePadButton(const SDL_ControllerButtonEvent& e) {
  const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
  for (const PadBinding& b : kPadBindings) {
    if (b.button != SDL_GameControllerButton(e.button)) continue;
    if (b.key) ReportKey(*b.key, down);
    if (down) Queue(gestures_, b.gesture);
    return;
  }
}

// An unknown pad gets an entry without a controller, so axis events that come before PadAdded have
// somewhere to keep their state. The reference points into pads_ and holds only until that vector
// changes.
SdlInput::Pad& SdlInput::PadFor(SDL_JoystickID instance) {
  for (Pad& p : pads_)
    if (p.instance == instance) return p;
  pads_.push_back(Pad{instance});
  return pads_.back();
}

void SdlInput::HandlePadAxis(const SDL_ControllerAxisEvent& e) {
  if (e.axis != SDL_CONTROLLER_AXIS_LEFTX && e.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  Pad& pad = PadFor(e.which);
  // The raw range is -32768 to 32767, so the negative end falls just below -1 and needs the clamp.
  const float value = std::clamp(float(e.value) / 32767.0f, -1.0f, 1.0f);
  (e.axis == SDL_CONTROLLER_AXIS_LEFTX ? pad.x : pad.y) = value;
  // An event carries one axis, so the new value is combined with the stored one of the other axis.
  const float reach = std::max(std::fabs(pad.x), std::fabs(pad.y));
  // A raw x of 20000 gives 0.61 and one swipe. Falling back to 0.4 leaves the stick disarmed; both
  // axes must be under 0.3 to arm it, and the event that arms it makes no swipe.
  if (!pad.armed) {
    if (reach < kStickRearm) pad.armed = true;
    return;
  }
  if (reach <= kStickThreshold) return;
  // The longer axis picks the direction, horizontal on a tie: x 0.4 with y -0.7 swipes up.
  pad.armed = false;
  // SDL's stick y grows downwards; the screen's grows upwards.
  if (std::fabs(pad.x) >= std::fabs(pad.y))
    gestures_.QueueSwipe({pad.x > 0 ? 1.0f : -1.0f, 0.0f});
  else
    gestures_.QueueSwipe({0.0f, pad.y > 0 ? -1.0f : 1.0f});
}

void SdlInput::PadAdded(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning(std::string("Input: could not open game pad (") + SDL_GetError() + ")");
    return;
  }
  // Later events name the pad by instance id and not by device index, so the entry is keyed by it.
  const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  Pad& pad = PadFor(instance);
  if (pad.controller) {
    // SDL counts opens of one device, so this close only undoes the open above.
    SDL_GameControllerClose(controller);  // announced twice: keep the first handle
    return;
  }
  pad.controller = controller;
  Log::Info(std::string("Input: game pad ") +
            (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?"));
}

void SdlInput::PadRemoved(SDL_JoystickID instance) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
  if (it == pads_.end()) return;
  // An entry made by axis events alone has no handle to close.
  if (it->controller) SDL_GameControllerClose(it->controller);
  pads_.erase(it);
}

void SdlInput::FocusLost() {
  for (const Finger& f : fingers_) queued_.push_back(InputEvent::Cancel(f.id));
  fingers_.clear();
  if (mouseDown_) queued_.push_back(InputEvent::Cancel(kMouseFinger));
  mouseDown_ = false;
  // ReportKey clears each bit as it queues the release, so a second FocusLost in a row adds only
  // another focus event.
  for (int k = 0; k < kKeyCount; ++k)
    if (keysDown_.test(std::size_t(k))) ReportKey(Key(k), false);
  queued_.push_back(InputEvent::Focus(false));
}

Vec2 SdlInput::MouseToScreen(int x, int y, Uint32 windowId) const {
  const float w = float(Input::ScreenWidth()), h = float(Input::ScreenHeight());
  // The scale stays 1 when the window is unknown or reports no size, which also avoids dividing by
  // zero.
  float sx = 1.0f, sy = 1.0f;
  // Mouse positions are in window units, which differ from pixels on high-density screens.
  if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = w / float(ww);
      sy = h / float(wh);
    }
  }
  // With an 800x600 window and a 1600x1200 screen, (100, 50) becomes (200, 1200 - 100) = (200,
  // 1100).
  return {float(x) * sx, h - float(y) * sy};
}

}  // namespace grel
