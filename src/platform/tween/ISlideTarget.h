#pragma once
// Marks a component whose object is an interface element: its moves are menu slides, which
// follow the reduced-motion setting, where the board's own moves are game timing.
namespace grel {

class ISlideTarget {
 public:
  virtual ~ISlideTarget() = default;
};

}  // namespace grel
