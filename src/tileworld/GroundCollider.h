#pragma once
// The marker of a ground cell: characters stand on it, claim it while they stand on it or move
// onto it, and react to its tag. Its object carries a box collider on a ground layer.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace grel {

class GroundCollider : public Behaviour {
 public:
  bool occupied = false;       // claimed by a character; a second one may not claim it
  Ref<Transform> levelTile;    // the tile that owns this cell, set by LevelTiles::Initialize

  // A cell is found by its collider: one without gets a cell-sized box.
  void OnCreate() override;

};

}  // namespace grel
