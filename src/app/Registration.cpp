#include "app/Registration.h"

#include "app/DemoBehaviours.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldCodec.h"

namespace grel {

void RegisterAllTypes() {
  TypeRegistry::Register<Transform>("Transform");
  RegisterDemoTypes();
}

}  // namespace grel
