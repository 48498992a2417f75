/*
 * Converts between a slider's value and handle position; ValueAt and HandleCenter must use the
 * same radius and travel so that the knob sits under the touch.
 */
#include "platform/ui/UiSlider.h"

#include <algorithm>

namespace grel {
float UiSlider::HandleRadius(const PixelRect& rect) { return std::min(rect.size.y, rect.size.x * 0.5f) * 0.5f; }

void UiSlider::SetValue(float newValue) {
  newValue = math::ClampToUnit(newValue);
  // An unchanged value raises no event, so a resting finger does not notify each frame.
  if (newValue == value) return;
  value = newValue;
  onValueChanged.Invoke(value);
}

void UiSlider::SetValueWithoutNotify(float newValue) { value = math::ClampToUnit(newValue); }

float UiSlider::ValueAt(const PixelRect& rect, Vec2 pixel) {
  const float r = HandleRadius(rect);
  const float travel = rect.size.x - 2 * r;
  if (travel <= 0) return 0.0f;
  // For a rect 200 by 40 the radius is 20 and the travel 160, so a touch 100 from the left gives
  // 0.5.
  return math::ClampToUnit((pixel.x - (rect.min.x + r)) / travel);
}

Vec2 UiSlider::HandleCenter(const PixelRect& rect, float v) {
  const float r = HandleRadius(rect);
  return {rect.min.x + r + math::ClampToUnit(v) * std::max(0.0f, rect.size.x - 2 * r), rect.min.y + rect.size.y * 0.5f};
}

}  // namespace grel
