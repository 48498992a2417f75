#pragma once
// A horizontal slider over its element's rect: a rounded track, the part below the value
// filled, and a round handle as tall as the rect. A touch that begins on it belongs to the
// interface; the value jumps to the touch and follows it while it is dragged. The handle's
// centre travels from half a handle inside the left edge to half a handle inside the right.
#include "platform/core/Behaviour.h"
#include "platform/core/Events.h"
#include "platform/core/Math.h"
#include "platform/ui/PixelRect.h"

namespace grel {

class UiSlider : public Behaviour {
 public:
  float value = 0.0f;  // 0..1
  EventList<float> onValueChanged;
  bool interactable = true;
  Color trackColor{0.0f, 0.0f, 0.0f, 0.25f};
  Color fillColor{0.96f, 0.62f, 0.2f, 1.0f};
  Color handleColor{1.0f, 1.0f, 1.0f, 1.0f};

  // Clamped to 0..1; onValueChanged runs when the value changes.
  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);

  // The value a touch at that pixel gives, for a slider over `rect`.
  static float ValueAt(const PixelRect& rect, Vec2 pixel);
  // Where the handle's centre is drawn, for a slider over `rect` at `value`.
  static Vec2 HandleCenter(const PixelRect& rect, float value);
  // The handle is a circle as tall as the rect, but never wider than half of it.
  static float HandleRadius(const PixelRect& rect);
  bool IsDragged() const { return dragged_; }

  void OnDisable() override { dragged_ = false; }

 private:
  friend class UiSystem;
  bool dragged_ = false;
};

}  // namespace grel
