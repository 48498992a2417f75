#pragma once
// A road builder that lays a random road once, before its first frame: 3 to 8 pieces drawn
// from Tracks (repeats allowed), each joined at the second child of the piece before, then the
// finish piece.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace grel {

class LevelMaker : public Behaviour {
 public:
  static constexpr int kMinPieces = 3;
  static constexpr int kMaxPieces = 8;

  std::vector<Ref<SceneObject>> Tracks;
  Ref<Transform> StartLine;  // moves along as pieces are added
  Ref<SceneObject> EndTrack;

  void OnStart() override;

  // Everything laid, in road order (the finish piece last).
  const std::vector<Ref<SceneObject>>& Pieces() const { return pieces_; }

 private:
  bool Lay(const SceneObject& piece);

  std::vector<Ref<SceneObject>> pieces_;
};

}  // namespace grel
