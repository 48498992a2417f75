/*
 * Looks up a shared material by name in the asset library.
 */
#include "platform/render/Material.h"

#include "platform/data/AssetLibrary.h"

namespace grel {

std::shared_ptr<Material> Material::Named(const std::string& name) {
  return AssetLibrary<Material>::Find(name);
}

}  // namespace grel
