#pragma once
// How tiles find the working parts of their ground model: by exact child names, in child order.
#include <memory>
#include <string_view>

#include "platform/core/Transform.h"

namespace grel {

class AudioSource;
class Behaviour;
class MeshDrawer;
struct Material;

namespace tileparts {

// The tile's ground model: the first child of the tile's object, or null.
Transform* ModelOf(const Behaviour& tile);
// The first direct child of `parent` named `name` (inactive ones count), or null.
Transform* FirstChildNamed(const Transform* parent, std::string_view name);
// The audio source of the model's child named "AudioSource" (the last one of that name), or null.
AudioSource* ModelAudio(const Behaviour& tile);
// Plays the source's own clip when there is a source with a clip; silent otherwise.
void PlayIfSet(AudioSource* source);
// The material of the part's own mesh drawer, when it has one.
void SetPartMaterial(const Transform* part, const std::shared_ptr<Material>& material);
// Squared distance, for the tiles' "until it stands exactly on its target" loops.
float SquaredDistance(const Vec3& a, const Vec3& b);
// Reports a part the tile's model lacks; the tile then skips what needs it.
void ReportMissing(const Behaviour& tile, std::string_view part);

}  // namespace tileparts
}  // namespace grel
