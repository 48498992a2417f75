/*
 * Reads the road list of a level layout from YAML into RoadStep values and writes it back. Control
 * nests: the list codec bounds the road and passes each entry to the step codec, which takes the
 * piece name itself and passes timetables on to the TrainTiming codec. A reader builds a local
 * value and assigns it to the target only after its checks, and it reports errors against the node
 * at fault.
 */
#include "traingame/RoadPlanFields.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/LoadError.h"

namespace grel {
namespace {

// The accepted names are gathered while comparing, so the message can show them: a key `sped` in a
// timetable is answered with "one of: speed, carriages, every, arrive, from". The error points at
// the key, not at its value.
void OnlyKeys(const YAML::Node& n, std::initializer_list<const char*> keys, const char* what) {
  for (const auto& kv : n) {
    const std::string key = kv.first.IsScalar() ? kv.first.Scalar() : std::string();
    bool known = false;
    std::string list;
    for (const char* k : keys) {
      known = known || key == k;
      list += (list.empty() ? "" : ", ") + std::string(k);
    }
    if (!known) FailAt(kv.first, "unknown " + std::string(what) + " key " + QuotedValue(key) + " (one of: " + list + ")");
  }
}

// A list of at most `most` entries; past that, refused at the first entry too many.
void AtMost(const YAML::Node& n, std::size_t most, const std::string& what) {
  // Anything but a sequence passes here and is left to the codec that reads it. With `most` 8 and
  // nine entries, n[8] is the ninth and is reported as entry 9.
  if (n.IsSequence() && n.size() > most)
    FailAt(n[most], "more than " + std::to_string(most) + " " + what + " (this is entry " + std::to_string(most + 1) + ")");
}

// The finite check is needed beside `v <= 0`: YAML can spell infinity and not-a-number, and
// neither of those compares as zero or less.
float Positive(const YAML::Node& n, const char* what) {
  const float v = ReadScalar<float>(n, what);
  if (!std::isfinite(v) || v <= 0) FailAt(n, std::string("expected ") + what);
  return v;
}

}  // namespace

void RegisterRoadPieceNames() {
  RegisterEnum<RoadPiece>({{RoadPiece::Road, "road"},
                           {RoadPiece::Crossing, "crossing"},
                           {RoadPiece::DoubleCrossing, "double"},
                           {RoadPiece::Bridge, "bridge"},
                           {RoadPiece::Windmill, "windmill"},
                           {RoadPiece::Junction, "junction"}});
}

// Starts from an empty timetable, so a key left out ends up unset even if `v` held a value for it
// before.
void FieldCodec<TrainTiming>::Read(TrainTiming& v, const YAML::Node& n, LoadContext&) {
  if (!n.IsMap()) FailAt(n, "expected a timetable {speed, carriages, every, arrive, from}");
  OnlyKeys(n, {"speed", "carriages", "every", "arrive", "from"}, "timetable");
  TrainTiming t;
  if (n["speed"]) t.speed = Positive(n["speed"], "a speed above zero");
  if (n["every"]) t.every = Positive(n["every"], "a number of seconds above zero");
  // Zero and negative arrivals are allowed, so Positive cannot be used; just infinity and
  // not-a-number are refused.
  if (const YAML::Node a = n["arrive"]) {
    t.arrive = ReadScalar<float>(a, "a number of seconds");
    if (!std::isfinite(*t.arrive)) FailAt(a, "expected a number of seconds");
  }
  if (const YAML::Node c = n["carriages"]) {
    t.carriages = ReadScalar<int>(c, "a number of carriages");
    if (*t.carriages < 1 || *t.carriages > TrainTiming::kMaxCarriages)
      FailAt(c, "expected 1 to " + std::to_string(TrainTiming::kMaxCarriages) + " carriages");
  }
  if (const YAML::Node f = n["from"]) {
    const std::string side = ReadScalar<std::string>(f, "left or right");
    if (side != "left" && side != "right") FailAt(f, "expected left or right, found " + QuotedValue(side));
    t.fromLeft = side == "left";
  }
  v = t;
}

// Unset values are not written, so reading the result leaves them unset again instead of fixing
// the train's present settings in the layout.
void FieldCodec<TrainTiming>::Write(const TrainTiming& v, YAML::Node& n, SaveContext&) {
  n = YAML::Node(YAML::NodeType::Map);
  if (v.speed) n["speed"] = *v.speed;
  if (v.carriages) n["carriages"] = *v.carriages;
  if (v.every) n["every"] = *v.every;
  if (v.arrive) n["arrive"] = *v.arrive;
  if (v.fromLeft) n["from"] = *v.fromLeft ? "left" : "right";
  n.SetStyle(YAML::EmitterStyle::Flow);
}

void FieldCodec<RoadStep>::Read(RoadStep& v, const YAML::Node& n, LoadContext& ctx) {
  RoadStep step;
  if (n.IsScalar()) {
    FieldCodec<RoadPiece>::Read(step.piece, n, ctx);
  } else if (n.IsMap()) {
    OnlyKeys(n, {"piece", "trains"}, "road piece");
    if (!n["piece"]) FailAt(n, "a road piece needs `piece:`");
    FieldCodec<RoadPiece>::Read(step.piece, n["piece"], ctx);
    if (const YAML::Node trains = n["trains"]) {
      // Checked before the vector codec runs, so an overlong list is refused before its timetables
      // are read.
      AtMost(trains, RoadStep::kMaxTrains, "timetables on one piece");
      FieldCodec<std::vector<TrainTiming>>::Read(step.trains, trains, ctx);
    }
  } else {
    FailAt(n, "expected a piece name or {piece, trains}");
  }
  v = step;
}

void FieldCodec<RoadStep>::Write(const RoadStep& v, YAML::Node& n, SaveContext& ctx) {
  YAML::Node piece;
  FieldCodec<RoadPiece>::Write(v.piece, piece, ctx);
  // A piece without timetables goes back to the short form: `{piece: road}` is written as plain
  // `road`.
  if (v.trains.empty()) {
    n = piece;
    return;
  }
  n = YAML::Node(YAML::NodeType::Map);
  n["piece"] = piece;
  YAML::Node trains;
  FieldCodec<std::vector<TrainTiming>>::Write(v.trains, trains, ctx);
  n["trains"] = trains;
}

void FieldCodec<std::vector<RoadStep>>::Read(std::vector<RoadStep>& v, const YAML::Node& n, LoadContext& ctx) {
  // `road:` with nothing after it is a valid, empty road, not an error.
  if (n.IsNull()) {
    v.clear();
    return;
  }
  if (!n.IsSequence()) FailAt(n, "expected a list of road pieces");
  AtMost(n, kMaxRoadPieces, "pieces in one road");
  std::vector<RoadStep> road(n.size());
  for (std::size_t i = 0; i < n.size(); ++i) FieldCodec<RoadStep>::Read(road[i], n[i], ctx);
  v = std::move(road);
}

void FieldCodec<std::vector<RoadStep>>::Write(const std::vector<RoadStep>& v, YAML::Node& n, SaveContext& ctx) {
  // Made a sequence at once, so that an empty road is written as an empty list and not as a null.
  n = YAML::Node(YAML::NodeType::Sequence);
  for (const RoadStep& step : v) {
    YAML::Node item;
    FieldCodec<RoadStep>::Write(step, item, ctx);
    n.push_back(item);
  }
}

}  // namespace grel
