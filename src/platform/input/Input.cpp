/*
 * Answers input queries by forwarding them to the InputSystem of the current world, looked up
 * afresh on each call. Without one, the answers are false, zero or an empty touch. Presses and
 * releases have two readings, and InStep picks between them. Screen size and pointer filter are
 * kept here rather than in the world, so they outlast a change of world.
 */
#include "platform/input/Input.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace grel {
namespace {

int gScreenWidth = 1280;
int gScreenHeight = 720;
std::function<bool(Vec2)> gPointerFilter;

// Returns a copy, so the caller may keep it after the list changes.
Touch Nth(const std::vector<Touch>& touches, int index) {
  if (index < 0 || index >= int(touches.size())) return Touch{};
  return touches[std::size_t(index)];
}

// True only while the current world is inside a physics step.
bool InStep() {
  const World* world = World::CurrentOrNull();
  return world && world->InPhysicsStep();
}

}  // namespace

const InputSystem* Input::Current() {
  World* world = World::CurrentOrNull();
  return world ? world->FindSystem<InputSystem>() : nullptr;
}

int Input::TouchCount() {
  const InputSystem* s = Current();
  return s ? int(s->Touches().size()) : 0;
}

Touch Input::TouchAt(int index) {
  const InputSystem* s = Current();
  return s ? Nth(s->Touches(), index) : Touch{};
}

bool Input::FocusLost() {
  const InputSystem* s = Current();
  return s && s->FocusLost();
}

bool Input::FocusGained() {
  const InputSystem* s = Current();
  return s && s->FocusGained();
}

bool Input::PointerHeld() {
  const InputSystem* s = Current();
  return s && s->PointerHeld();
}

// A frame may run no step or several, so a step asks what happened since the previous step instead
// of what happened this frame.
bool Input::PointerPressed() {
  const InputSystem* s = Current();
  return s && (InStep() ? s->PointerDownSinceStep() : s->PointerDown());
}

bool Input::PointerReleased() {
  const InputSystem* s = Current();
  return s && (InStep() ? s->PointerUpSinceStep() : s->PointerUp());
}

Vec2 Input::PointerPosition() {
  const InputSystem* s = Current();
  return s ? s->PointerPosition() : Vec2(0.0f);
}

// Held is a state, not an event, so it needs no separate reading for physics steps.
bool Input::KeyHeld(Key key) {
  const InputSystem* s = Current();
  return s && s->KeyHeld(key);
}

bool Input::KeyPressed(Key key) {
  const InputSystem* s = Current();
  return s && (InStep() ? s->KeyWentDownSinceStep(key) : s->KeyWentDown(key));
}

bool Input::KeyReleased(Key key) {
  const InputSystem* s = Current();
  return s && (InStep() ? s->KeyWentUpSinceStep(key) : s->KeyWentUp(key));
}

int Input::ClaimedTouchCount() {
  const InputSystem* s = Current();
  return s ? int(s->ClaimedTouches().size()) : 0;
}

Touch Input::ClaimedTouchAt(int index) {
  const InputSystem* s = Current();
  return s ? Nth(s->ClaimedTouches(), index) : Touch{};
}

// A refused size leaves both old values in place, so width and height stay positive.
void Input::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("Input: refused screen size " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  gScreenWidth = width;
  gScreenHeight = height;
}

int Input::ScreenWidth() { return gScreenWidth; }
int Input::ScreenHeight() { return gScreenHeight; }

// Replaces the previous filter; an empty function removes it.
void Input::SetPointerFilter(std::function<bool(Vec2)> filter) { gPointerFilter = std::move(filter); }

// An empty std::function would throw if called, so it is tested first and counts as claiming
// nothing.
bool Input::ClaimsPointer(Vec2 pixelPos) { return gPointerFilter && gPointerFilter(pixelPos); }

}  // namespace grel
