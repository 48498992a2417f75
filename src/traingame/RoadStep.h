#pragma once
// One piece of a level's road, with the timetables of its tracks in the piece's own order.
#include <cstddef>
#include <vector>

#include "traingame/TrainTiming.h"

namespace grel {

// The kinds of piece a road is laid from; each is one of the road builder's slots.
enum class RoadPiece { Road, Crossing, DoubleCrossing, Bridge, Windmill, Junction };

// The longest road a level layout may give. Every piece is a copied track template with its
// colliders and meshes, so the bound keeps a mistyped file from laying pieces without end; the
// shipped layouts use up to 7.
inline constexpr std::size_t kMaxRoadPieces = 100;

struct RoadStep {
  // The most timetables one piece may list: no piece has more than three tracks.
  static constexpr std::size_t kMaxTrains = 8;

  RoadPiece piece = RoadPiece::Road;
  std::vector<TrainTiming> trains;
  bool operator==(const RoadStep&) const = default;
};

}  // namespace grel
