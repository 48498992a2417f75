/*
 * Turns the `road` list into calls on the Level component of the same object. OnStart lays the
 * start block, then each step's piece, handing its timetables to that piece's tracks before the
 * next is laid, and ends with the finish. The rivals' bonus is left to a routine that runs a frame
 * later.
 */
#include "traingame/RoadPlan.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "traingame/AIcontrol.h"
#include "traingame/Level.h"
#include "traingame/TrainMover.h"

namespace grel {
namespace {

// Which of the builder's operations lays each kind of piece.
struct PieceOperation {
  RoadPiece piece;
  void (Level::*lay)();
};
constexpr PieceOperation kOperations[] = {
    {RoadPiece::Road, &Level::blank},       {RoadPiece::Crossing, &Level::Crusher},
    {RoadPiece::DoubleCrossing, &Level::Roller}, {RoadPiece::Bridge, &Level::Water},
    {RoadPiece::Windmill, &Level::Rotator}, {RoadPiece::Junction, &Level::Laser},
};

void Lay(Level& level, RoadPiece piece) {
  // A piece with no row in the table lays nothing and logs nothing, so a new RoadPiece needs a row
  // here.
  for (const PieceOperation& op : kOperations)
    if (op.piece == piece) (level.*op.lay)();
}

}  // namespace

void RoadPlan::OnStart() {
  Level* level = GetComponent<Level>();
  if (!level) {
    Log::Error("RoadPlan: \"" + GetSceneObject().Name() + "\" has no Level to lay its road with");
    return;
  }
  level->StartRoad();
  for (std::size_t i = 0; i < road.size(); ++i) {
    const RoadStep& step = road[i];
    Lay(*level, step.piece);
    // A step without timetables leaves its tracks as the template set them.
    if (step.trains.empty() || !level->LastPiece()) continue;
    std::vector<TrainMover*> tracks = level->LastPiece()->FindAllInChildren<TrainMover>(true);
    if (step.trains.size() > tracks.size())
      Log::Error("RoadPlan: \"" + GetSceneObject().Name() + "\" piece " + std::to_string(i + 1) + " has " +
                 std::to_string(tracks.size()) + " tracks but " + std::to_string(step.trains.size()) +
                 " timetables; the extra ones are left out");
    // Timetables pair with tracks in the order the search returns them; tracks beyond the last
    // timetable keep their own settings.
    for (std::size_t t = 0; t < step.trains.size() && t < tracks.size(); ++t) step.trains[t].ApplyTo(*tracks[t]);
  }
  level->FinishLine();
  if (rivalSpeedBonus != 0) StartRoutine(SpeedUpRivals());
}

Routine RoadPlan::SpeedUpRivals() {
  // A frame later: each computer car draws its own speed before its first frame.
  co_await NextFrame();
  // The bonus adds to the speed already there, so applied before the draw it would be lost.
  for (AIcontrol* rival : GetSceneObject().FindAllInChildren<AIcontrol>(true)) rival->speed += rivalSpeedBonus;
}

}  // namespace grel
