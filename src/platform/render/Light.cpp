/*
 * Lists each light for as long as it lives and picks the one that lights a world.
 */
#include "platform/render/Light.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace grel {

Light::Light() { LiveList<Light>::Add(*this); }
Light::~Light() { LiveList<Light>::Remove(*this); }

Vec3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }

Light* Light::FirstOf(const World& world) {
  // "First" means list order, which can change when another light is destroyed.
  for (Light* l : LiveList<Light>::All())
    if (l->GetWorld() == &world && l->IsEnabled() && l->GetSceneObject().ActiveInTree()) return l;
  return nullptr;
}

}  // namespace grel
