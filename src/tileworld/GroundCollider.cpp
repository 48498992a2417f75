/*
 * Gives a cell that has no box collider one with edges of tiledSize, or 1 while that is not
 * positive, and its top 0.05 above the origin.
 */
#include "tileworld/GroundCollider.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "tileworld/PatternSettings.h"

namespace grel {

void GroundCollider::OnCreate() {
  if (GetComponent<BoxCollider>()) return;
  auto* box = GetSceneObject().AddComponent<BoxCollider>();
  float size = PatternSettings::tiledSize > 0 ? PatternSettings::tiledSize : 1.0f;
  box->size = {size, 1, size};
  box->center = {0, -0.45f, 0};
}

}  // namespace grel
