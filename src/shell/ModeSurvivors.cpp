/*
 * Ends a mode's kept objects by matching the type names of their components against a list. Only
 * components on the root object itself are looked at, not those of its children.
 */
#include "shell/ModeSurvivors.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"

namespace grel {

const std::vector<std::string>& ModeSurvivors::Kinds() {
  static const std::vector<std::string> kinds{"Game2"};
  return kinds;
}

void ModeSurvivors::End(World& world, const std::vector<std::string>& kinds) {
  for (SceneObject* root : world.RootObjects()) {
    // Skips roots whose destruction is already requested.
    if (!world.IsKeptAcrossScenes(*root) || root->IsDestroyRequested()) continue;
    const bool survivor = std::any_of(root->Components().begin(), root->Components().end(), [&](const auto& c) {
      const TypeInfo* type = c->Type();
      // A component without type information never matches.
      return type && std::find(kinds.begin(), kinds.end(), type->name) != kinds.end();
    });
    if (survivor) world.Destroy(root);
  }
}

}  // namespace grel
