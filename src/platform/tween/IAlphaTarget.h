#pragma once
// Something whose opacity can be animated (interface images and the like): alpha runs from
// 0 (transparent) to 1 (opaque). Implemented by components, so a tween can tell when its
// target is gone.
namespace grel {

class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual float Alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace grel
