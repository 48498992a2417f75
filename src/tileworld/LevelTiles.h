#pragma once
// The base of every level tile: takes its ground model (the cell) from the object pool, or adopts
// the child it already has, and links the cell to itself.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace grel {

class LevelTiles : public Behaviour {
 public:
  Ref<Transform> levelTilePrefab;  // template of the ground model
  Ref<Transform> myPrefab;         // the live ground model; null until Initialize

  void OnStart() override { Initialize(); }
  // Safe to call again: only the first run makes the model; later runs only re-link the cell.
  virtual void Initialize();
  virtual void InspectorUpdate() {}
  // Gives the ground model back to the object pool (or just hides it when there is no pool)
  // and clears myPrefab; the tile stays, empty.
  void ReleaseModel();
};

}  // namespace grel
