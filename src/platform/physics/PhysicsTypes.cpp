#include "platform/physics/PhysicsTypes.h"

#include <yaml-cpp/yaml.h>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace grel {

void RegisterPhysicsTypes() {
  TypeRegistry::Register<BoxCollider>("BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size)
      .Field("isTrigger", &BoxCollider::isTrigger);
  TypeRegistry::Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity);
}

bool LoadLayerNames(const std::filesystem::path& file) {
  try {
    YAML::Node doc = YAML::LoadFile(file.string());
    YAML::Node layers = doc["layers"];
    if (!layers || !layers.IsMap()) {
      Log::Error(file.string() + ": expected a map `layers:`");
      return false;
    }
    for (const auto& kv : layers) {
      int layer = kv.first.as<int>();
      if (layer < 0 || layer > 31) {
        Log::Error(file.string() + ": layer " + std::to_string(layer) + " is out of 0 to 31");
        continue;
      }
      Layers::SetName(layer, kv.second.as<std::string>());
    }
    return true;
  } catch (const YAML::Exception& e) {
    Log::Error(file.string() + ": " + e.what());
    return false;
  }
}

}  // namespace grel
