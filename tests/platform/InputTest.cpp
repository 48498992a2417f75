/*
 * Drives the input layer frame by frame and checks what game code would read from it. A source (a
 * script, hand-made SDL events or a recording) feeds an InputSystem, the World runs that system
 * each frame, and the tests then ask the static Input calls. Step ties this together: one world
 * frame, then the gesture reader. Events must therefore be queued before the Step that is to show
 * them. Screen size, pointer filter and log settings are shared by the whole process, so the base
 * fixture sets them before a test and puts them back after it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/GestureSynthesizer.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputReplay.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"

namespace grel {
namespace {

using P = TouchPhase;
constexpr double kFrame = 1.0 / 60.0;

// Reads the first touch the way the player's controller does: positions from Began and Moved,
// the gesture judged when the touch ends.
struct GestureReader {
  // A new Began replaces the list, so one touch's points never leak into the next touch's gesture.
  std::vector<Vec2> positions;
  std::optional<Vec2> gesture;  // last recorded minus first recorded, once a touch has ended

  // Looks at touch 0 alone and must run once per frame, since a phase lasts for one frame. The
  // position of the Ended frame is not added: Began at (100, 200), Moved to (130, 180) and Ended
  // at (160, 190) gives the gesture (30, -20), not (60, -10). A canceled touch sets no gesture.
  void Read() {
    if (Input::TouchCount() == 0) return;
    const Touch t = Input::TouchAt(0);
    if (t.phase == P::Began) positions = {t.position};
    if (t.phase == P::Moved) positions.push_back(t.position);
    // The list is empty if the touch now at index 0 began while another one held that place;
    // front() and back() on an empty vector are undefined.
    if (t.phase == P::Ended && !positions.empty()) gesture = positions.back() - positions.front();
  }
};

class InputTest : public ::testing::Test {
 protected:
  // Fixtures built on this one call it first and then choose the source, so the system is already
  // in the world but has nothing to read until they do.
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
    Input::SetScreenSize(1280, 720);
    Input::SetPointerFilter({});
    world.AddSystem(&system);
  }
  // A test's filter may capture that test's locals by reference, and those are gone by now, so it
  // has to be removed before another touch can ask it.
  void TearDown() override {
    Input::SetPointerFilter({});
    Input::SetScreenSize(1280, 720);
    Log::SetEcho(true);
  }

  // The reader comes after the frame, so it sees the same touches the test body checks next.
  void Step() {
    world.Frame(kFrame);
    reader.Read();
  }

  InputSystem system;  // outlives the world, which tells its systems of every teardown
  World world;
  GestureReader reader;
};

// ---------------------------------------------------------------------------------------------
// Phases and the primary pointer

class ScriptedInputTest : public InputTest {
 protected:
  // The script is attached while still empty; test bodies fill it afterwards and the system reads
  // it through the pointer.
  void SetUp() override {
    InputTest::SetUp();
    system.SetSource(&script);
  }
  ScriptedInput script;
};

// Wait closes a frame's batch of events, so Wait(2) leaves one frame with no events. The press
// falls in frame 0, the first move in frame 1, nothing in frame 2, the move to the same place in
// frame 3, and the last move and the release together in frame 4.
TEST_F(ScriptedInputTest, PressMoveHoldReleaseGoesThroughThePhasesFrameByFrame) {
  script.Press(100, 200).Wait().Move(130, 180).Wait(2);
  script.Move(130, 180).Wait().Move(150, 180).Release(160, 190);

  // What one frame should show; held, down and up are the primary pointer's state, the rest
  // belongs to touch 0.
  struct Row {
    int touches;
    TouchPhase phase;
    Vec2 position, delta;
    bool held, down, up;
  };
  // Deltas run from the position shown in the frame before, not from the last event: in frame 4
  // the touch goes from (130, 180) through (150, 180) to (160, 190), and the delta is the whole
  // (30, 10).
  const std::vector<Row> rows = {
      {1, P::Began, {100, 200}, {0, 0}, true, true, false},
      {1, P::Moved, {130, 180}, {30, -20}, true, false, false},
      {1, P::Stationary, {130, 180}, {0, 0}, true, false, false},  // no event at all
      {1, P::Stationary, {130, 180}, {0, 0}, true, false, false},  // moved to where it was
      {1, P::Ended, {160, 190}, {30, 10}, false, false, true},     // moves then lifts
      {0, P::Canceled, {0, 0}, {0, 0}, false, false, false},       // gone
  };
  for (std::size_t frame = 0; frame < rows.size(); ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    Step();
    const Row& r = rows[frame];
    ASSERT_EQ(Input::TouchCount(), r.touches);
    EXPECT_EQ(Input::PointerHeld(), r.held);
    EXPECT_EQ(Input::PointerPressed(), r.down);
    EXPECT_EQ(Input::PointerReleased(), r.up);
    // With no touch there is nothing to compare, and the phase and positions in that row are only
    // fillers.
    if (r.touches == 0) continue;
    const Touch t = Input::TouchAt(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, r.phase) << TouchPhaseName(t.phase);
    EXPECT_EQ(t.position, r.position);
    EXPECT_EQ(t.deltaPosition, r.delta);
    EXPECT_EQ(Input::PointerPosition(), r.position);
  }
}

// Five events in one batch are spread over four frames: a lift waits until Began has been shown,
// and the second press waits until the first touch has shown Ended. The fifth frame is empty
// again.
TEST_F(ScriptedInputTest, ATouchShowsBeganForAFrameEvenWhenLiftedWithinIt) {
  // Press, move and release all arrive before one frame; a new press of the same finger too.
  script.Press(10, 10).Move(50, 10).Release(60, 10).Press(300, 300).Release(300, 300);
  const std::vector<std::pair<TouchPhase, Vec2>> expected = {
      {P::Began, {10, 10}}, {P::Ended, {60, 10}}, {P::Began, {300, 300}}, {P::Ended, {300, 300}}};
  for (const auto& [phase, position] : expected) {
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, phase);
    EXPECT_EQ(Input::TouchAt(0).position, position);
  }
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  ASSERT_TRUE(reader.gesture);
  // The first touch reads as (0, 0) too: its move to (50, 10) came in the Began frame, so no Moved
  // phase was shown and the reader kept just the starting point.
  EXPECT_EQ(*reader.gesture, Vec2(0, 0));  // the second touch was a tap in place
}

// The pointer stands for all fingers together: it goes down with the first and up with the last.
// Finger 3 goes down in frame 0, finger 7 in frame 1, 3 lifts in frame 2 and 7 is canceled in
// frame 3.
TEST_F(ScriptedInputTest, PointerStaysHeldWhileAnyFingerIsDownAndCancelReleasesIt) {
  script.Press(100, 100, 3).Wait().Press(500, 500, 7).Wait().Release(3).Wait().Cancel(7);

  Step();
  EXPECT_TRUE(Input::PointerPressed());
  Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::TouchAt(0).fingerId, 3);  // oldest first
  EXPECT_EQ(Input::TouchAt(1).phase, P::Began);
  // A second finger is no new press while the first still holds the pointer down.
  EXPECT_FALSE(Input::PointerPressed());
  Step();
  EXPECT_EQ(Input::TouchAt(0).phase, P::Ended);
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_FALSE(Input::PointerReleased());
  EXPECT_EQ(Input::PointerPosition(), Vec2(500, 500));  // the finger still down
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::TouchAt(0).phase, P::Canceled);
  EXPECT_FALSE(Input::PointerHeld());
  // A cancel ends the hold just as a lift does, so code waiting for a release is not left waiting.
  EXPECT_TRUE(Input::PointerReleased());
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::PointerReleased());
}

// Escape goes down and up in one batch, yet frame 0 shows it held and its release moves to frame
// 1, for which the script sends nothing. P is sent down twice in frame 2 and counts as one press;
// frame 3 shows it held without a new event.
TEST_F(ScriptedInputTest, KeysAreHeldForAtLeastOneFrame) {
  script.KeyDown(Key::Escape)
      .KeyUp(Key::Escape)
      .Wait(2)
      .KeyDown(Key::P)
      .KeyDown(Key::P)
      .Wait(2)
      .KeyUp(Key::P);
  struct Row {
    Key key;
    bool held, down, up;
  };
  const std::vector<Row> rows = {
      {Key::Escape, true, true, false}, {Key::Escape, false, false, true}, {Key::P, true, true, false},
      {Key::P, true, false, false},     {Key::P, false, false, true},      {Key::P, false, false, false},
  };
  for (std::size_t frame = 0; frame < rows.size(); ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    Step();
    EXPECT_EQ(Input::KeyHeld(rows[frame].key), rows[frame].held);
    EXPECT_EQ(Input::KeyPressed(rows[frame].key), rows[frame].down);
    EXPECT_EQ(Input::KeyReleased(rows[frame].key), rows[frame].up);
  }
}

// Counts presses and releases as frame hooks and as step hooks see them.
class PressCounter : public Behaviour {
 public:
  // Each sum is compared with the number of taps or strokes sent: a lost edge leaves it too low,
  // an edge seen by two steps makes it too high.
  int frameDowns = 0, frameUps = 0, stepDowns = 0, stepUps = 0, stepEscapes = 0;
  void OnFrame() override {
    frameDowns += Input::PointerPressed();
    frameUps += Input::PointerReleased();
  }
  // Steps do not line up with frames: several may run in one frame or none at all. An edge must
  // therefore wait for a step to see it and be gone for the step after.
  void OnPhysicsStep() override {
    stepDowns += Input::PointerPressed();
    stepUps += Input::PointerReleased();
    stepEscapes += Input::KeyPressed(Key::Escape);
  }
};

TEST_F(ScriptedInputTest, StepHooksSeeEachPressAndReleaseOnceWhateverTheFrameRate) {
  // 1/120 s: most frames run no step; 1/20 s: every frame runs two or three.
  for (const double frameTime : {1.0 / 120.0, 1.0 / 60.0, 1.0 / 20.0}) {
    SCOPED_TRACE("frame time " + std::to_string(frameTime));
    // Source, system and world are made anew for each frame time, so no edge or leftover step time
    // passes from one rate to the next. The world is declared last and so is destroyed before the
    // system it holds.
    ScriptedInput taps;
    InputSystem input(&taps);
    World local;
    local.AddSystem(&input);
    auto* counter = local.CreateObject("counter")->AddComponent<PressCounter>();
    // This frame runs before anything is queued, so the counter cannot miss the first tap while it
    // is still starting.
    local.Frame(frameTime);  // the counter starts
    for (int i = 0; i < 3; ++i) taps.Tap(100, 100).Wait(3);
    taps.KeyStroke(Key::Escape);
    // At the shortest frame time this is 40/120, a third of a second, long enough for the taps and
    // the key to reach the step hooks.
    for (int frame = 0; frame < 40; ++frame) local.Frame(frameTime);
    EXPECT_EQ(counter->frameDowns, 3);
    EXPECT_EQ(counter->frameUps, 3);
    EXPECT_EQ(counter->stepDowns, 3);
    EXPECT_EQ(counter->stepUps, 3);
    EXPECT_EQ(counter->stepEscapes, 1);
  }
}

// The static calls still answer once no system is there: counts are 0, states are false, and
// asking for a touch that does not exist gives one with finger -1. The system leaves before the
// first frame, so the queued press is not read.
TEST_F(ScriptedInputTest, NoInputSystemMeansNoInput) {
  script.Press(100, 100);
  world.RemoveSystem(&system);
  world.Frame(kFrame);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_EQ(Input::TouchAt(0).fingerId, -1);
}

// ---------------------------------------------------------------------------------------------
// The pointer filter

TEST_F(ScriptedInputTest, ATouchThatBeginsOnTheInterfaceIsHiddenForItsWholeLife) {
  // Notes each question put to the filter, which shows both where it was asked and how often.
  std::vector<Vec2> asked;
  Input::SetPointerFilter([&](Vec2 at) {
    asked.push_back(at);
    return at.x < 200;  // a button strip on the left
  });
  // Finger 1 starts on the strip and drags out into the game area; finger 2 starts in it.
  script.Press(100, 100, 1).Wait().Move(600, 100, 1).Press(700, 300, 2).Wait().Release(1).Wait().Release(2);

  // The claim is settled at the start of a touch. In frame 1 finger 1 is at x = 600, well past the
  // strip's edge at 200, and is still listed as claimed, while finger 2, which began at x = 700,
  // is the one visible touch.
  const std::vector<std::vector<TouchPhase>> claimedPhases = {{P::Began}, {P::Moved}, {P::Ended}, {}};
  const std::vector<int> visibleCounts = {0, 1, 1, 1};
  for (std::size_t frame = 0; frame < claimedPhases.size(); ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    Step();
    ASSERT_EQ(Input::TouchCount(), visibleCounts[frame]);
    for (int i = 0; i < Input::TouchCount(); ++i) EXPECT_EQ(Input::TouchAt(i).fingerId, 2);
    ASSERT_EQ(Input::ClaimedTouchCount(), int(claimedPhases[frame].size()));
    for (int i = 0; i < Input::ClaimedTouchCount(); ++i) {
      EXPECT_EQ(Input::ClaimedTouchAt(i).fingerId, 1);
      EXPECT_EQ(Input::ClaimedTouchAt(i).phase, claimedPhases[frame][std::size_t(i)]);
    }
    if (frame == 0) {
      EXPECT_FALSE(Input::PointerHeld());
    }
    if (frame == 2) {
      EXPECT_FALSE(Input::PointerReleased());  // the claimed finger lifting is not a release
    }
  }
  EXPECT_TRUE(Input::PointerReleased());                             // finger 2, the game's own
  EXPECT_EQ(asked, (std::vector<Vec2>{{100, 100}, {700, 300}}));  // asked once, where each began
}

// Swipes and taps made from keys start at the screen's centre, where an interface element may lie;
// if the filter could claim them, keys would stop working there.
TEST_F(InputTest, TouchesMadeFromKeysAreNeverClaimed) {
  // This filter takes every point, so the touch can show up only if it is exempt from being asked
  // about.
  Input::SetPointerFilter([](Vec2) { return true; });
  SdlInput sdl;
  system.SetSource(&sdl);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  sdl.HandleEvent(e);
  Step();
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::ClaimedTouchCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// The SDL back end, fed hand-made events

class SdlInputTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    system.SetSource(&sdl);
  }
  void Send(const SDL_Event& e) { sdl.HandleEvent(e); }
  // SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards; mouse
  // positions below are in pixels instead.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 5;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Send(e);
  }
  // SDL_Event is a union, and motion and button events keep their coordinates in different
  // members, so the one that matches the type must be filled. Passing SDL_TOUCH_MOUSEID as which
  // makes the event one that SDL derived from a finger.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      e.button.which = which;
    }
    Send(e);
  }
  // A nonzero repeat marks the event as the keyboard's auto-repeat of a key that is already down.
  void KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    Send(e);
  }
  // Takes the stick position as -1 to 1 and scales it to SDL's 16-bit range: 1.0 becomes 32767 and
  // -1.0 becomes -32767, so both ends fit in Sint16.
  void PadAxis(SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 1;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = Sint16(value * 32767.0f);
    Send(e);
  }
  void PadButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 1;
    e.cbutton.button = Uint8(button);
    Send(e);
  }
  // Frames until the input is quiet again; the gestures the game would have read.
  std::vector<Vec2> Gestures(int frames = 12) {
    // A swipe shows for three frames and a tap for two, so two swipes and a tap need at least 8 of
    // the default 12 frames. Tests that queue more ask for more frames.
    std::vector<Vec2> out;
    for (int i = 0; i < frames; ++i) {
      // The reader does not clear its result, so without this one gesture would be counted again
      // in each later frame.
      reader.gesture.reset();
      Step();
      if (reader.gesture) out.push_back(*reader.gesture);
    }
    return out;
  }

  SdlInput sdl;
};

// On a screen 600 high the finger at y 0.125 lands at (1 - 0.125) * 600 = 525 and the mouse at y
// 20 lands at 600 - 20 = 580. The fractions used are exact in binary, which lets the positions be
// compared for equality.
TEST_F(SdlInputTest, PositionsAreFlippedToABottomLeftOrigin) {
  Input::SetScreenSize(800, 600);
  Finger(SDL_FINGERDOWN, 42, 0.25f, 0.125f);  // near the top of the screen
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 20);
  Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::TouchAt(0).position, Vec2(200, 525));
  EXPECT_EQ(Input::TouchAt(1).fingerId, 0);
  EXPECT_EQ(Input::TouchAt(1).position, Vec2(100, 580));

  Mouse(SDL_MOUSEMOTION, 400, 600);  // bottom edge
  Finger(SDL_FINGERMOTION, 42, 1.0f, 0.0f);
  Step();
  EXPECT_EQ(Input::TouchAt(0).position, Vec2(800, 600));
  EXPECT_EQ(Input::TouchAt(1).position, Vec2(400, 0));
  // The delta is measured after the flip: from (100, 580) to (400, 0).
  EXPECT_EQ(Input::TouchAt(1).deltaPosition, Vec2(300, -580));
}

// The mouse is finger 0, and SDL's own finger ids are replaced by small numbers from 1 up: 900
// becomes 1 and 901 becomes 2. When 900 lifts, 902 gets number 1 but is listed second, because the
// list goes by age and not by number.
TEST_F(SdlInputTest, FingersAndTheMouseMakeTouchesWithStableNumbers) {
  Finger(SDL_FINGERDOWN, 900, 0.1f, 0.5f);
  Finger(SDL_FINGERDOWN, 901, 0.2f, 0.5f);
  Finger(SDL_FINGERDOWN, 901, 0.3f, 0.5f);              // repeated: ignored
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of a finger: ignored
  Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::TouchAt(0).fingerId, 1);
  EXPECT_EQ(Input::TouchAt(1).fingerId, 2);
  Finger(SDL_FINGERUP, 900, 0.1f, 0.5f);
  // This frame shows the lifted finger as Ended; after it the number can be given out again.
  Step();
  Finger(SDL_FINGERDOWN, 902, 0.6f, 0.5f);  // takes the freed number
  Mouse(SDL_MOUSEMOTION, 50, 50);           // no button down: no touch
  Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::TouchAt(0).fingerId, 2);
  EXPECT_EQ(Input::TouchAt(1).fingerId, 1);
  EXPECT_EQ(Input::TouchAt(1).phase, P::Began);
}

TEST_F(SdlInputTest, LosingFocusCancelsTouchesAndReleasesKeys) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  // The touches show Began here, so the cancels sent next can appear in the very next frame.
  Step();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(e);
  Step();
  // Two touches, the mouse's and the finger's: Escape makes no touch of its own.
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::TouchAt(0).phase, P::Canceled);
  EXPECT_EQ(Input::TouchAt(1).phase, P::Canceled);
  EXPECT_TRUE(Input::PointerReleased());
  EXPECT_TRUE(Input::KeyReleased(Key::Escape));
  Mouse(SDL_MOUSEBUTTONUP, 10, 10);  // the late release of a canceled press changes nothing
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInputTest, EachArrowAndWasdKeyBecomesASwipeTheGameReads) {
  // 20% of the smaller side (720) from the centre; well past the game's shortest swipe.
  const float length = 0.2f * 720.0f;
  struct Case {
    SDL_Scancode code;
    Key key;
    Vec2 direction;
  };
  const std::vector<Case> cases = {
      {SDL_SCANCODE_UP, Key::Up, {0, 1}},      {SDL_SCANCODE_DOWN, Key::Down, {0, -1}},
      {SDL_SCANCODE_LEFT, Key::Left, {-1, 0}}, {SDL_SCANCODE_RIGHT, Key::Right, {1, 0}},
      {SDL_SCANCODE_W, Key::W, {0, 1}},        {SDL_SCANCODE_A, Key::A, {-1, 0}},
      {SDL_SCANCODE_S, Key::S, {0, -1}},       {SDL_SCANCODE_D, Key::D, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    KeyEvent(SDL_KEYDOWN, c.code);
    KeyEvent(SDL_KEYDOWN, c.code, 1);  // held: the repeats make no more swipes
    std::vector<TouchPhase> phases;
    std::vector<Vec2> gestures;
    // The swipe fills frames 0 to 2. Frame 3 is there to catch a second one: had the repeat event
    // made a swipe, its Began would be a fourth entry in the phases.
    for (int frame = 0; frame < 4; ++frame) {
      reader.gesture.reset();
      Step();
      for (int i = 0; i < Input::TouchCount(); ++i) phases.push_back(Input::TouchAt(i).phase);
      if (reader.gesture) gestures.push_back(*reader.gesture);
      if (frame == 0) {
        EXPECT_TRUE(Input::KeyPressed(c.key));
        EXPECT_EQ(Input::TouchAt(0).position, Vec2(640, 360));
      }
    }
    // The key is let go only after the swipe has run, so its release is read by a Step of its own
    // and the next case starts with no key held.
    KeyEvent(SDL_KEYUP, c.code);
    Step();
    EXPECT_EQ(phases, (std::vector<TouchPhase>{P::Began, P::Moved, P::Ended}));
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0], c.direction * length);
    EXPECT_TRUE(Input::KeyReleased(c.key));
  }
}

// Down and up arrive before the same frame, yet the tap runs its full two frames: letting the key
// go does not cut it short. It shows no Moved phase, so the gesture it gives is (0, 0).
TEST_F(SdlInputTest, SpaceBecomesATapAtTheCentre) {
  Input::SetScreenSize(1000, 2000);
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE);
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::TouchAt(0).phase, P::Began);
  EXPECT_EQ(Input::TouchAt(0).position, Vec2(500, 1000));
  EXPECT_TRUE(Input::PointerPressed());
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::TouchAt(0).phase, P::Ended);
  EXPECT_EQ(Input::TouchAt(0).position, Vec2(500, 1000));
  EXPECT_TRUE(Input::PointerReleased());
  ASSERT_TRUE(reader.gesture);
  EXPECT_EQ(*reader.gesture, Vec2(0, 0));
}

// One made-up finger plays the queued gestures in the order the keys went down, so three keys
// pressed together are read as left, up and tap instead of one mixed drag.
TEST_F(SdlInputTest, SwipesFromKeysPressedTogetherFollowOneAnother) {
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP);
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  EXPECT_EQ(Gestures(), (std::vector<Vec2>{{-144, 0}, {0, 144}, {0, 0}}));
}

TEST_F(SdlInputTest, AtMostTheStatedNumberOfSwipesWait) {
  // The counts below are worked out from this limit and have to be changed along with it.
  static_assert(GestureSynthesizer::kMaxQueued == 4);
  const SDL_Scancode keys[] = {SDL_SCANCODE_LEFT, SDL_SCANCODE_UP,    SDL_SCANCODE_RIGHT,
                               SDL_SCANCODE_DOWN, SDL_SCANCODE_SPACE, SDL_SCANCODE_A};
  auto pressAll = [&] {
    for (SDL_Scancode k : keys) KeyEvent(SDL_KEYDOWN, k);
    // The releases come before the first frame and still leave the waiting gestures in the queue.
    for (SDL_Scancode k : keys) KeyEvent(SDL_KEYUP, k);
  };
  pressAll();
  EXPECT_EQ(Gestures(30).size(), 4u) << "six at once: four wait, the rest are dropped";

  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W);
  KeyEvent(SDL_KEYUP, SDL_SCANCODE_W);
  Step();  // that swipe is running now: four more may wait behind it
  pressAll();
  // One gesture already running plus four waiting: the running one takes no place in the queue.
  EXPECT_EQ(Gestures(30).size(), 5u);
}

// A push fires between 0.4 and 0.6 of the way out, and the stick must come back below 0.4 before
// it can fire again. So 0.6, 1.0, 0.4, 0.8 is one swipe; without that gap a stick trembling near
// the threshold would fire repeatedly.
TEST_F(SdlInputTest, TheLeftStickSwipesOncePerPushAndTheButtonsWorkLikeKeys) {
  PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.4f);  // not far enough
  PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.6f);  // right
  PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);  // same push
  PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.4f);  // not back far enough to push again
  PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f);
  PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
  PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.7f);  // stick y grows downwards: a swipe down
  PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
  PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);  // the right stick does nothing
  PadButton(SDL_CONTROLLER_BUTTON_A, true);
  PadButton(SDL_CONTROLLER_BUTTON_A, false);
  // Eleven events give three gestures: right, down, and the tap from button A. They were all sent
  // before the first frame, so they also show the queue's order.
  EXPECT_EQ(Gestures(), (std::vector<Vec2>{{144, 0}, {0, -144}, {0, 0}}));

  PadButton(SDL_CONTROLLER_BUTTON_B, true);
  Step();
  EXPECT_TRUE(Input::KeyPressed(Key::Escape));
  PadButton(SDL_CONTROLLER_BUTTON_B, false);
  Step();
  EXPECT_TRUE(Input::KeyReleased(Key::Escape));
}

// ---------------------------------------------------------------------------------------------
// Recording and replay

class RecordingTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // The folder is named after the running test, so tests of this fixture that run side by side
    // do not share files.
    dir = std::filesystem::temp_directory_path() /
          ("grel-input-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    InputTest::TearDown();
  }
  // Binary mode keeps line ends as given, which matters for the text with a carriage return and
  // for sizes. The stream is a temporary, so the file is written and closed before the path is
  // returned.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  struct Snapshot {
    std::vector<Touch> touches;
    bool held, down, up, escape;
    // Compares every member, positions and deltas included, with no tolerance.
    bool operator==(const Snapshot&) const = default;
  };
  // Copies the state after each Step, since the next frame overwrites what Input returns.
  std::vector<Snapshot> Run(int frames) {
    std::vector<Snapshot> out;
    for (int i = 0; i < frames; ++i) {
      Step();
      Snapshot s{{},
                 Input::PointerHeld(),
                 Input::PointerPressed(),
                 Input::PointerReleased(),
                 Input::KeyHeld(Key::Escape)};
      for (int t = 0; t < Input::TouchCount(); ++t) s.touches.push_back(Input::TouchAt(t));
      out.push_back(s);
    }
    return out;
  }

  std::filesystem::path dir;
};

TEST_F(RecordingTest, AReplayedRecordingGivesTheSameTouchesEveryFrame) {
  ScriptedInput script;
  // The uneven coordinates check that positions survive being written as text and read back
  // without rounding.
  script.Wait(2).Swipe({100.25f, 50.5f}, {333.3f, 71.7f}, 3).Wait().Tap(640, 360, 4).Wait(3);
  script.Press(10, 10, 1)
      .Press(20, 20, 2)
      .Wait()
      .KeyDown(Key::Escape)
      .Cancel(1)
      .Wait()
      .KeyUp(Key::Escape)
      .Release(2);
  // The last argument marks the event as made by a gesture, so the recording covers that kind of
  // line as well as plain touches.
  script.Add(InputEvent::Down(GestureSynthesizer::kFingerId, {640, 360}, true));
  const auto path = dir / "session.txt";

  std::vector<Snapshot> recorded;
  {
    // The recorder stands between script and system, passing events on while it writes them. The
    // enclosing block ends it before the file is loaded, so the file is complete by then.
    InputRecorder recorder(script, path, 42, 0.02, "Sandbox");
    ASSERT_TRUE(recorder.IsRecording());
    system.SetSource(&recorder);
    recorded = Run(16);
  }
  // Two runs without touches would match as well, so more than half of the 16 frames must hold one
  // for the comparison below to mean something.
  ASSERT_GT(
      std::count_if(recorded.begin(), recorded.end(), [](const Snapshot& s) { return !s.touches.empty(); }),
      8);

  std::unique_ptr<InputReplay> replay = InputReplay::Load(path);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->Recording().seed, std::optional<std::uint64_t>(42)) << "the header keeps what the session ran with";
  EXPECT_EQ(replay->Recording().frameTime, std::optional<double>(0.02));
  EXPECT_EQ(replay->Recording().scene, std::optional<std::string>("Sandbox"));
  EXPECT_EQ(replay->Recording().length, std::optional<std::uint64_t>(16)) << "the end line counts every frame read";
  // The replay gets a system and world of its own, so no state left by the recorded run can help
  // it match. The snapshots ask this system directly, as the fixture's own is still alive.
  InputSystem replayed(replay.get());
  World second;
  second.AddSystem(&replayed);
  std::vector<Snapshot> again;
  for (int i = 0; i < 16; ++i) {
    second.Frame(kFrame);
    Snapshot s{replayed.Touches(), replayed.PointerHeld(), replayed.PointerDown(), replayed.PointerUp(),
               replayed.KeyHeld(Key::Escape)};
    again.push_back(s);
  }
  EXPECT_TRUE(replay->Finished());
  ASSERT_EQ(again.size(), recorded.size());
  for (std::size_t i = 0; i < again.size(); ++i) EXPECT_TRUE(again[i] == recorded[i]) << "frame " << i;
}

TEST_F(RecordingTest, TheFileReadsAsDocumented) {
  // Mixes what a person might type: a comment before the header, a blank line, a carriage return,
  // and numbers with and without decimals. Writing it out again drops the first three and gives
  // numbers a decimal, so 360 becomes 360.0.
  const auto path = Write("hand.txt",
                          "# written by hand\n"
                          "grel-input version 1 screen 1280 720\n"
                          "\n"
                          "frame 1 touch 0 began 640.0 360.0\r\n"
                          "frame 2 touch 0 moved 700.5 360\n"
                          "frame 2 key escape down\n"
                          "frame 3 gesture 1000 canceled\n");
  const std::optional<InputRecording> r = InputRecording::Load(path);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->seed) << "a version 1 header has no seed";
  EXPECT_FALSE(r->frameTime);
  EXPECT_EQ(r->frames.at(1), (std::vector<InputEvent>{InputEvent::Down(0, {640, 360})}));
  EXPECT_EQ(r->frames.at(2),
            (std::vector<InputEvent>{InputEvent::Move(0, {700.5f, 360}), InputEvent::Pressed(Key::Escape)}));
  EXPECT_EQ(r->frames.at(3), (std::vector<InputEvent>{InputEvent::Cancel(1000, true)}));
  EXPECT_EQ(r->ToText(),
            "grel-input version 1 screen 1280 720\n"
            "frame 1 touch 0 began 640.0 360.0\n"
            "frame 2 touch 0 moved 700.5 360.0\n"
            "frame 2 key escape down\n"
            "frame 3 gesture 1000 canceled\n");

  // The seed is the largest 64-bit unsigned value, which would be lost in a signed integer or a
  // double. The frame time has enough digits to give back exactly the same double.
  const std::string v2 = "grel-input version 2 screen 1280 720 seed 18446744073709551615 frame-time 0.016666666666666666\n";
  const std::optional<InputRecording> withHeader = InputRecording::Parse(v2 + "frame 0 key space down\n", "v2");
  ASSERT_TRUE(withHeader);
  EXPECT_EQ(withHeader->seed, std::optional<std::uint64_t>(18446744073709551615ull));
  EXPECT_EQ(withHeader->frameTime, std::optional<double>(1.0 / 60.0)) << "the frame time reads back exactly";
  EXPECT_EQ(withHeader->ToText(), v2 + "frame 0 key space down\n");
  EXPECT_FALSE(withHeader->scene) << "an older recording names no scene";
  // Without an end line the replay stops after its last input: frame 0 is one frame.
  EXPECT_EQ(withHeader->FramesToReplay(), 1u);

  const std::string v3 = "grel-input version 3 screen 1280 720 seed 5 frame-time 0.02 scene Game_1\n";
  // Blank lines and comments may still follow the end line, though input may not.
  const std::optional<InputRecording> whole = InputRecording::Parse(v3 + "frame 4 key up down\nend 90\n\n# done\n", "v3");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->scene, std::optional<std::string>("Game_1"));
  EXPECT_EQ(whole->length, std::optional<std::uint64_t>(90));
  // The end line decides here: input stops at frame 4, but the session ran on to 90 frames.
  EXPECT_EQ(whole->FramesToReplay(), 90u);
  EXPECT_EQ(whole->ToText(), v3 + "frame 4 key up down\nend 90\n");
  const std::optional<InputRecording> cutShort = InputRecording::Parse(v3 + "frame 4 key up down\n", "cut");
  ASSERT_TRUE(cutShort) << "a session that ended badly still replays";
  EXPECT_FALSE(cutShort->length);
  // Frames count from 0, so input in frame 4 means five frames.
  EXPECT_EQ(cutShort->FramesToReplay(), 5u) << "up to its last input";
}

TEST_F(RecordingTest, FocusLossAndReturnAreKeptAndReadAsTheFrameTheyCameIn) {
  const std::string text = "grel-input version 2 screen 1280 720 seed 1 frame-time 0.02\n"
                           "frame 3 focus lost\nframe 9 focus gained\n";
  const std::optional<InputRecording> r = InputRecording::Parse(text, "focus");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->frames.at(3), (std::vector<InputEvent>{InputEvent::Focus(false)}));
  EXPECT_EQ(r->ToText(), text);
  EXPECT_FALSE(InputRecording::Parse("grel-input version 1 screen 8 8\nframe 1 focus away\n", "bad"));

  // Hides the fixture's system on purpose of this test: it is fed through Advance, one call per
  // frame, without a world or a source.
  InputSystem system;
  system.Advance({InputEvent::Focus(false)});
  EXPECT_TRUE(system.FocusLost());
  EXPECT_FALSE(system.FocusGained());
  system.Advance({});
  EXPECT_FALSE(system.FocusLost()) << "for the one frame only";
  system.Advance({InputEvent::Focus(true), InputEvent::Pressed(Key::Escape)});
  EXPECT_TRUE(system.FocusGained());
  EXPECT_TRUE(system.KeyWentDown(Key::Escape)) << "keys in the same frame are read as ever";
}

// Each axis is scaled by itself: 640 * 640 / 1280 = 320 and 360 * 1440 / 720 = 720, so x halves
// while y doubles.
TEST_F(RecordingTest, AReplayOnAnotherScreenSizeScalesPositions) {
  Input::SetScreenSize(640, 1440);
  // The parse result is dereferenced unchecked, so this text has to stay valid.
  InputReplay replay(
      *InputRecording::Parse("grel-input version 1 screen 1280 720\nframe 0 touch 0 began 640 360\n", "t"));
  system.SetSource(&replay);
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::TouchAt(0).position, Vec2(320, 720));
  EXPECT_TRUE(Log::Contains("scaled to 640 x 1440", LogLevel::Warning));
}

// The line must bring its own newline, or the copies run together into one.
std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// Finger i goes down in frame i and none is lifted, so after the last line all of them are down at
// once.
std::string FingersDown(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "frame " + std::to_string(i) + " touch " + std::to_string(i) + " began 1 2\n";
  return text;
}

TEST_F(RecordingTest, AMalformedRecordingIsRefusedNamingItsLine) {
  const std::string header = "grel-input version 1 screen 1280 720\n";
  const std::string v3 = "grel-input version 3 screen 1280 720 seed 1 frame-time 0.02 scene Sandbox\n";
  const std::string ok = "frame 1 touch 0 began 1 2\n";
  // The text, the line the error must name, and a piece of the message that tells this refusal
  // from the others.
  struct Case {
    std::string text;
    int line;
    std::string what;
  };
  const std::vector<Case> cases = {
      {"", 1, "no header"},
      {"frame 1 touch 0 began 1 2\n", 1, "expected the header"},
      {"grel-input version 4 screen 1280 720 seed 1 frame-time 0.02 scene A\n", 1, "unsupported version"},
      {"grel-input version 3 screen 1280 720 seed 1 frame-time 0.02\n", 1, "expected the header 'grel-input version 3"},
      {"grel-input version 3 screen 1280 720 seed 1 frame-time 0.02 place A\n", 1, "expected the header"},
      {"grel-input version 3 screen 1280 720 seed 1 frame-time 0.02 scene ../Home\n", 1, "bad scene name"},
      {"grel-input version 3 screen 1280 720 seed 1 frame-time 0.02 scene " + std::string(65, 'a') + "\n", 1,
       "bad scene name"},
      {v3 + "frame 9 key up down\nend 9\n", 3, "ends at frame 9 but has input in frame 9"},
      {v3 + "end 10\nframe 9 key up down\n", 3, "nothing may follow the end line"},
      {v3 + "end 10\nend 10\n", 3, "nothing may follow the end line"},
      {v3 + "end ten\n", 2, "expected 'end <frames>'"},
      {v3 + "end 100000001\n", 2, "past the last frame"},
      {header + "end 10\n", 2, "expected 'frame <n>"},
      {"grel-input version 2 screen 1280 720\n", 1, "expected the header"},
      {"grel-input version 2 screen 1280 720 seed -1 frame-time 0.02\n", 1, "bad seed"},
      {"grel-input version 2 screen 1280 720 seed 1 frame-time 0\n", 1, "bad frame time"},
      {"grel-input version 2 screen 1280 720 seed 1 frame-time 2\n", 1, "bad frame time"},
      {"grel-input version 2 screen 1280 720 frame-time 0.02 seed 1\n", 1, "expected the header"},
      {"grel-input version 1 screen 0 720\n", 1, "bad screen size"},
      {header + ok + "frame x touch 0 began 1 2\n", 3, "bad frame number"},
      {header + ok + "frame 2 touch -1 began 1 2\n", 3, "bad finger"},
      {header + "# note\n" + ok + "frame 2 touch 0 began 1\n", 4, "two finite numbers"},
      {header + ok + "frame 2 touch 0 began 1 nan\n", 3, "two finite numbers"},
      {header + ok + "frame 2 touch 0 began 1 2 3\n", 3, "two finite numbers"},
      {header + ok + "frame 2 touch 0 hovered 1 2\n", 3, "expected a phase"},
      {header + ok + "frame 2 key tab down\n", 3, "unknown key"},
      {header + ok + "frame 2 key escape pressed\n", 3, "key <name> down|up"},
      {header + ok + "frame 2 wheel 0 up\n", 3, "unknown input"},
      {header + "frame 5 touch 0 began 1 2\nframe 4 touch 0 ended 1 2\n", 3, "comes after frame 5"},
      // Past the limits: a replay of these would wait for days or crawl.
      {header + ok + "frame 100000001 touch 0 ended 1 2\n", 3, "past the last frame"},
      {header + ok + "frame 18446744073709551615 key escape down\n", 3, "past the last frame"},
      {header + Repeated("frame 7 touch 0 moved 1 2\n", 1001), 1002, "more than 1000 events in frame 7"},
      {header + FingersDown(33), 34, "more than 32 fingers down at once"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.text);
    // Clears earlier messages, so a case cannot pass on the error of the one before.
    Log::ClearCapture();
    const auto path = Write("bad" + std::to_string(i) + ".txt", c.text);
    EXPECT_FALSE(InputReplay::Load(path));
    // The path, with a number per case in its name, is part of the match, so the message must be
    // about this very file.
    EXPECT_TRUE(Log::Contains(path.string() + "' line " + std::to_string(c.line) + ": ", LogLevel::Error));
    EXPECT_TRUE(Log::Contains(c.what, LogLevel::Error));
  }
  Log::ClearCapture();
  EXPECT_FALSE(InputReplay::Load(dir / "missing.txt"));
  EXPECT_TRUE(Log::Contains("cannot be read", LogLevel::Error));

  const auto huge = Write("huge.txt", header);
  // Grows the file to one byte over the limit without the test having to build 64 MiB of text. The
  // expected error is about size, not about the filler after the header.
  std::filesystem::resize_file(huge, InputRecording::kMaxBytes + 1);
  Log::ClearCapture();
  EXPECT_FALSE(InputReplay::Load(huge));
  EXPECT_TRUE(Log::Contains("more than the 67108864 a recording may have", LogLevel::Error));
}

TEST_F(RecordingTest, FingersLiftedMakeRoomAndAFullFrameIsStillRead) {
  // 32 fingers down, one lifted, another put down: never more than 32 at once.
  std::string text = "grel-input version 1 screen 1280 720\n" + FingersDown(32) + "frame 40 touch 3 ended 1 2\n" +
                     "frame 41 touch 99 began 1 2\n" + Repeated("frame 50 touch 99 moved 1 2\n", 1000);
  const auto recording = InputRecording::Parse(text, "t");
  ASSERT_TRUE(recording);
  EXPECT_EQ(recording->frames.at(50).size(), 1000u);
  // Frame 100000000 is the last one accepted; the malformed cases above refuse 100000001.
  EXPECT_TRUE(InputRecording::Parse("grel-input version 1 screen 1280 720\nframe 100000000 key escape down\n", "t"));
}

}  // namespace
}  // namespace grel
