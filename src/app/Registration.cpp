#include "app/Registration.h"

#include "app/DemoBehaviours.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldCodec.h"
#include "shell/ShellTypes.h"
#include "tileworld/TileWorldTypes.h"

namespace grel {

void RegisterAllTypes() {
  TypeRegistry::Register<Transform>("Transform");
  RegisterTileWorldTypes();
  RegisterShellTypes();
  RegisterDemoTypes();
}

}  // namespace grel
