/*
 * Connects touches to buttons and sliders. The pointer filter decides when a touch begins whether
 * the interface claims it; ReadInput then takes the claimed touches and keeps one press for each
 * finger from Begin through Follow to its end. Both the filter and Begin use HitTest, which relies
 * on the drawing order of UiTree. Presses hold references, not raw pointers, because an element
 * may be destroyed while a finger is down, and Release clears the pressed or dragged flag whenever
 * a press is dropped early.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiTree.h"

namespace grel {
namespace {

// Counts systems so that destroying one world's system does not remove the filter while another
// still needs it.
int gLiveSystems = 0;

// The filter is one for the whole process; it asks the interface of whichever world is running.
bool ClaimsForCurrentWorld(Vec2 pixel) {
  const World* world = World::CurrentOrNull();
  // A world without a UiSystem claims nothing, since no one would handle the touches taken from
  // the game.
  return world && world->FindSystem<UiSystem>() && UiSystem::HitTest(*world, pixel).claimed;
}

PixelRect RectOf(const Behaviour& element) {
  UiPlacement p;
  return UiRect::Locate(element.GetSceneObject(), UiScreenSize(), p) ? p.rect : PixelRect{};
}

}  // namespace

UiSystem::UiSystem() {
  ++gLiveSystems;
  Input::SetPointerFilter(ClaimsForCurrentWorld);
}

UiSystem::~UiSystem() {
  // Elements can outlive the system, and without this they would stay pressed or dragged.
  for (Press& p : presses_) Release(p);
  if (--gLiveSystems == 0) Input::SetPointerFilter(nullptr);
}

UiSystem::Hit UiSystem::HitTest(const World& world, Vec2 pixel) {
  Hit hit;
  // Walked bottom to top, so the last element under the pixel is the one on top.
  UiTree::Walk(world, UiScreenSize(), [&](SceneObject& go, const UiPlacement& placement) {
    if (!placement.rect.Contains(pixel)) return;
    Behaviour* element = nullptr;
    // A disabled or non-interactable button does not take the touch, but an image on the same
    // object still may block it.
    if (auto* b = go.GetComponent<UiButton>(); b && b->IsEnabled() && b->interactable) element = b;
    else if (auto* s = go.GetComponent<UiSlider>(); s && s->IsEnabled() && s->interactable) element = s;
    const auto* image = go.GetComponent<UiImage>();
    // Each later match replaces the earlier one, so a blocking image on top hides a button beneath
    // it by setting a null element.
    if (element || (image && image->IsEnabled() && image->blocksTouches)) hit = {true, element};
  });
  return hit;
}

void UiSystem::ReadInput(World& world) {
  const InputSystem* input = world.FindSystem<InputSystem>();
  // Without an input system the list is empty, so the step below releases every press.
  static const std::vector<Touch> kNone;
  const std::vector<Touch>& touches = input ? input->ClaimedTouches() : kNone;

  // Touches that vanished without an end (the input was reset) let go of their element.
  std::erase_if(presses_, [&](Press& p) {
    const bool gone = std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.finger; });
    if (gone) Release(p);
    return gone;
  });

  for (const Touch& touch : touches) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.finger == touch.fingerId; });
    if (touch.phase == TouchPhase::Began) {
      // The finger id began again without an end being seen, so the old press is closed first and
      // a finger never has two.
      if (it != presses_.end()) {
        Release(*it);
        presses_.erase(it);
      }
      Begin(touch.fingerId, touch.position, world);
    } else if (it != presses_.end() && !Follow(*it, touch.phase, touch.position)) {
      presses_.erase(it);
    }
  }
}

void UiSystem::Begin(int finger, Vec2 pixel, const World& world) {
  const Hit hit = HitTest(world, pixel);
  // Stored even with a null element, so the touch stays counted until it ends.
  presses_.push_back({finger, Ref<Behaviour>(hit.element)});
  if (auto* button = dynamic_cast<UiButton*>(hit.element)) {
    button->pressed_ = true;
  } else if (auto* slider = dynamic_cast<UiSlider*>(hit.element)) {
    slider->dragged_ = true;
    // The value jumps to the touch at once, without waiting for a move.
    slider->SetValue(UiSlider::ValueAt(RectOf(*slider), pixel));
  }
}

bool UiSystem::Follow(Press& press, TouchPhase phase, Vec2 pixel) {
  const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
  Behaviour* element = press.element.Get();
  if (!element) return !ends;  // a blocking image, or an element destroyed meanwhile
  if (!element->IsActiveAndEnabled()) {
    // The element was switched off under the finger. Resetting the reference makes the press
    // inert, so enabling it again does not resume the press.
    Release(press);
    press.element.Reset();
    return !ends;
  }
  const PixelRect rect = RectOf(*element);
  if (auto* button = dynamic_cast<UiButton*>(element)) {
    if (!button->interactable) {
      Release(press);
      press.element.Reset();
      return !ends;
    }
    const bool inside = rect.Contains(pixel);
    // Sliding off lifts the button and sliding back presses it again. The flag is cleared before
    // Click, so handlers see it released.
    button->pressed_ = !ends && inside;
    if (phase == TouchPhase::Ended && inside) button->Click();
  } else if (auto* slider = dynamic_cast<UiSlider*>(element)) {
    if (!slider->interactable) {
      Release(press);
      press.element.Reset();
      return !ends;
    }
    // A cancelled touch leaves the slider at its last value. Unlike a button, it follows the
    // finger outside its rect.
    if (phase != TouchPhase::Canceled) slider->SetValue(UiSlider::ValueAt(rect, pixel));
    if (ends) slider->dragged_ = false;
  }
  return !ends;
}

void UiSystem::Release(Press& press) {
  // A destroyed element or blocking image gives null here, and both casts then yield null and do
  // nothing.
  Behaviour* element = press.element.Get();
  if (auto* button = dynamic_cast<UiButton*>(element)) button->pressed_ = false;
  else if (auto* slider = dynamic_cast<UiSlider*>(element)) slider->dragged_ = false;
}

}  // namespace grel
