/*
 * Draws template pieces at random and copies each one at the current join, which Lay then moves to
 * the new copy's second child. StartLine must be set beforehand, and a piece without a second
 * child ends the road there with no finish piece.
 */
#include "traingame/LevelMaker.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace grel {

void LevelMaker::OnStart() {
  if (!StartLine) {
    Log::Error("LevelMaker: no StartLine to lay the road from");
    return;
  }
  // The upper end is left out of the draw, so the + 1 lets 8 come up.
  const int n = Random::Between(kMinPieces, kMaxPieces + 1);
  for (int i = 0; i < n && !Tracks.empty(); ++i) {
    const SceneObject* piece = Tracks[Random::Between(0, int(Tracks.size()))].Get();
    if (!piece) {
      Log::Error("LevelMaker: an empty entry in Tracks");
      // An empty entry still uses up one of the n turns, so the road comes out shorter.
      continue;
    }
    if (!Lay(*piece)) return;
  }
  if (Tracks.empty()) Log::Warning("LevelMaker: no Tracks; the finish comes straight after the start");
  if (!EndTrack) {
    Log::Error("LevelMaker: no EndTrack to finish the road with");
    return;
  }
  pieces_.push_back(Ref<SceneObject>(GetWorld()->Copy(*EndTrack, StartLine->Position(), GetTransform().Rotation())));
}

bool LevelMaker::Lay(const SceneObject& piece) {
  SceneObject* copy = GetWorld()->Copy(piece, StartLine->Position(), GetTransform().Rotation());
  pieces_.push_back(Ref<SceneObject>(copy));
  Transform* next = copy->GetTransform().GetChild(1);
  if (!next) {
    Log::Error("LevelMaker: the track piece \"" + piece.Name() + "\" has no second child to join the next piece at");
    return false;
  }
  StartLine = Ref<Transform>(next);
  return true;
}

}  // namespace grel
