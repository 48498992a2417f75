/*
 * Small lookups shared by the tiles, built on ModelOf, which takes the tile's first child as its
 * model. They accept a missing model, part or source and do nothing or return null, so calls can
 * be chained without checks between them.
 */
#include "tiles/TileParts.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshDrawer.h"

namespace grel::tileparts {

Transform* ModelOf(const Behaviour& tile) {
  const Transform& self = tile.GetTransform();
  // Child order matters: anything placed ahead of the model would be taken for it.
  return self.ChildCount() > 0 ? self.GetChild(0) : nullptr;
}

Transform* FirstChildNamed(const Transform* parent, std::string_view name) {
  if (!parent) return nullptr;
  for (Transform* child : parent->Children())
    if (child->GetSceneObject().Name() == name) return child;
  return nullptr;
}

AudioSource* ModelAudio(const Behaviour& tile) {
  Transform* model = ModelOf(tile);
  if (!model) return nullptr;
  AudioSource* found = nullptr;
  // There is no early exit, so a later match replaces an earlier one, even with null if that child
  // has no AudioSource component.
  for (Transform* child : model->Children())
    if (child->GetSceneObject().Name() == "AudioSource") found = child->GetSceneObject().GetComponent<AudioSource>();
  return found;
}

void PlayIfSet(AudioSource* source) {
  // IsActiveAndEnabled is checked because a switched-off source cannot play.
  if (source && source->clip && source->IsActiveAndEnabled()) source->Play();
}

void SetPartMaterial(const Transform* part, const std::shared_ptr<Material>& material) {
  if (!part) return;
  if (auto* drawer = part->GetSceneObject().GetComponent<MeshDrawer>()) drawer->material = material;
}

float SquaredDistance(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  // No square root is needed to test for arrival: a difference of (1, 2, 2) gives 9, and equal
  // points give 0.
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

void ReportMissing(const Behaviour& tile, std::string_view part) {
  Log::Error("Tile \"" + tile.GetSceneObject().Name() + "\" has no \"" + std::string(part) +
             "\" part in its model: it cannot work");
}

}  // namespace grel::tileparts
