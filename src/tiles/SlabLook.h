#pragma once
// A cell's floor as laid stone rather than printed tiles: each cell of the board gets its own
// slightly different shade and a top sunk by up to a few centimetres, picked from the cell's place
// on the board. The look is picked again whenever the model is laid (enabled or started), so a
// pooled model lent to another cell takes that cell's look. Only drawn parts change: the model's
// collider and the height characters stand at stay as they are.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace grel {

class MeshDrawer;

class SlabLook : public Behaviour {
 public:
  std::vector<Ref<MeshDrawer>> shaded;  // tinted by the cell's shade
  Ref<Transform> top;                   // sunk by the cell's drop; none: nothing moves
  float shade = 0.1f;    // the darkest cell is this fraction darker than the material
  float warmth = 0.04f;  // cells lean warm (less blue) or cool (less red) by up to this fraction
  float drop = 0.04f;    // world units the top sinks at most

  void OnEnable() override { Apply(); }
  void OnStart() override { Apply(); }
  // Picks the look of the cell the model is on now.
  void Apply();

  // The same well-mixed number for every point within one cell, different from its neighbours'.
  static std::uint32_t CellHash(const Vec3& worldPosition);
  // The tint and the drop (0 to 1 of the most) of the cell at that point.
  Color TintAt(const Vec3& worldPosition) const;
  float DropAt(const Vec3& worldPosition) const;

 private:
  Vec3 topRest_{0, 0, 0};  // the top's place as the template has it
  bool haveRest_ = false;
};

}  // namespace grel
