#pragma once
// A road builder worked piece by piece: StartRoad lays the start block, and each further call
// joins one track piece where the last one ends (at the piece's first child), turned like this
// object. The race's level layouts call it through RoadPlan.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace grel {

class Level : public Behaviour {
 public:
  // Track pieces by kind: 0 plain road, then the designer's five pieces (the race uses
  // 1 crossing, 2 double crossing, 3 bridge, 4 windmill, 5 junction of three tracks).
  std::vector<Ref<SceneObject>> Tracks;
  Ref<SceneObject> StartBlock;
  Ref<SceneObject> EndTrack;

  void StartRoad();
  void blank() { AddTrack(0); }
  void Crusher() { AddTrack(1); }
  void Roller() { AddTrack(2); }
  void Water() { AddTrack(3); }
  void Rotator() { AddTrack(4); }
  void Laser() { AddTrack(5); }
  void FinishLine();

  // The piece laid last (the start block after StartRoad), or null.
  SceneObject* LastPiece() const { return lastPiece_.Get(); }
  Transform* AttachPoint() const { return StartLine.Get(); }

 private:
  void AddTrack(std::size_t index);
  void AddPiece(const SceneObject* piece, const char* what);

  Ref<Transform> StartLine;
  Ref<SceneObject> lastPiece_;
};

}  // namespace grel
