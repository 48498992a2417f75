#include "shell/ModeSurvivors.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/TypeRegistry.h"

namespace grel {

const std::vector<std::string>& ModeSurvivors::Services() {
  static const std::vector<std::string> services{"MusicPlayer", "GrelManager", "GrelObjectPool", "PatternLoader",
                                                 "showAds"};
  return services;
}

void ModeSurvivors::End(World& world, const std::vector<std::string>& services) {
  for (SceneObject* root : world.RootObjects()) {
    if (!world.IsKeptAcrossScenes(*root) || root->IsDestroyRequested()) continue;
    const bool service = std::any_of(root->Components().begin(), root->Components().end(), [&](const auto& c) {
      const TypeInfo* type = c->Type();
      return type && std::find(services.begin(), services.end(), type->name) != services.end();
    });
    if (!service) world.Destroy(root);
  }
}

}  // namespace grel
