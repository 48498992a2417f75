#pragma once
// Floor that carries a character along: a character that comes to rest on it steps on by itself,
// one cell in the tile's push direction, in `SLIDING_TILE_MOVETIME` seconds per cell, until it
// reaches ground that does not slide. The plain tile's push is set by hand.
#include "tileworld/IDriveableTile.h"
#include "tileworld/LevelTiles.h"

namespace grel {

class SlidingGround : public LevelTiles, public IDriveableTile {
 public:
  static inline float SLIDING_TILE_MOVETIME = 0.35f;  // seconds per cell, for every sliding tile
  int horizontal = 0;  // push along the board's horizontal axis: -1, 0 or 1
  int vertical = 0;    // push along the board's vertical axis: -1, 0 or 1

  void OnStart() override;
  void Initialize() override;
  void InspectorUpdate() override {}

  int GetHorizontal() override { return horizontal; }
  int GetVertical() override { return vertical; }
  float GetMoveSpeed() override { return SLIDING_TILE_MOVETIME; }
};

}  // namespace grel
