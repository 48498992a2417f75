#pragma once
// How a level layout writes its road in a template file (RoadPlan's `road`):
//
//   road:
//     - road                                  # a piece with nothing to set
//     - piece: crossing                       # a piece with its tracks' timetables
//       trains: [{speed: 16, carriages: 4, every: 11, arrive: 3.5, from: left}]
//
// Pieces: road, crossing, double, bridge, windmill, junction. Timetable keys are all optional:
// speed (> 0), carriages (1 to 8), every (> 0), arrive (any), from (left or right). A road has
// at most kMaxRoadPieces pieces and a piece at most RoadStep::kMaxTrains timetables. Unknown
// keys, out-of-range values and lists past their bound are refused at their line, so a bad
// layout never loads.
#include "platform/data/FieldCodec.h"
#include "traingame/RoadStep.h"

namespace grel {

void RegisterRoadPieceNames();

template <>
struct FieldCodec<TrainTiming> : ValueCopy<TrainTiming> {
  static void Read(TrainTiming& v, const YAML::Node& n, LoadContext& ctx);
  static void Write(const TrainTiming& v, YAML::Node& n, SaveContext& ctx);
};

template <>
struct FieldCodec<RoadStep> : ValueCopy<RoadStep> {
  static void Read(RoadStep& v, const YAML::Node& n, LoadContext& ctx);
  static void Write(const RoadStep& v, YAML::Node& n, SaveContext& ctx);
};

// A whole road: bounded before any piece is read.
template <>
struct FieldCodec<std::vector<RoadStep>> : ValueCopy<std::vector<RoadStep>> {
  static void Read(std::vector<RoadStep>& v, const YAML::Node& n, LoadContext& ctx);
  static void Write(const std::vector<RoadStep>& v, YAML::Node& n, SaveContext& ctx);
};

}  // namespace grel
