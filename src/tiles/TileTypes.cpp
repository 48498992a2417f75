#include "tiles/TileTypes.h"

#include "platform/anim/Animator.h"
#include "platform/data/FieldCodec.h"
#include "tiles/Coin.h"
#include "tiles/FloatingText.h"
#include "tiles/Pot.h"
#include "tiles/TimedDestroy.h"

namespace grel {

void RegisterTileTypes() {
  TypeRegistry::Register<TimedDestroy>("TimedDestroy")
      .Field("delay", &TimedDestroy::delay)
      .Method("Destruct", &TimedDestroy::Destruct);
  TypeRegistry::Register<Pot>("Pot")
      .Inherits<LevelTiles>()
      .Field("destructionPE", &Pot::destructionPE)
      .Method("DestroyMe", &Pot::DestroyMe);
  TypeRegistry::Register<Coin>("Coin");
  TypeRegistry::Register<FloatingText>("FloatingText")
      .Field("animator", &FloatingText::animator)
      .Method("Remove", &FloatingText::Remove);
}

}  // namespace grel
