#pragma once
// One piece of a level's road, with the timetables of its tracks in the piece's own order.
#include <vector>

#include "traingame/TrainTiming.h"

namespace grel {

// The kinds of piece a road is laid from; each is one of the road builder's slots.
enum class RoadPiece { Road, Crossing, DoubleCrossing, Bridge, Windmill, Junction };

struct RoadStep {
  RoadPiece piece = RoadPiece::Road;
  std::vector<TrainTiming> trains;
  bool operator==(const RoadStep&) const = default;
};

}  // namespace grel
