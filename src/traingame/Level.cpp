/*
 * Lays a road by copying template pieces end to end. StartRoad puts down the start block and makes
 * its origin the join; every later piece is copied at the join and then moves it to its own first
 * child, so StartRoad has to run first. A missing template is logged and leaves the join where it
 * was.
 */
#include "traingame/Level.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace grel {

void Level::StartRoad() {
  if (!StartBlock) {
    Log::Error("Level: no StartBlock to start the road with");
    return;
  }
  SceneObject* start = GetWorld()->Copy(*StartBlock, StartBlock->GetTransform().Position(),
                                        StartBlock->GetTransform().Rotation());
  lastPiece_ = Ref<SceneObject>(start);
  StartLine = Ref<Transform>(&start->GetTransform());
}

void Level::AddTrack(std::size_t index) {
  const SceneObject* piece = index < Tracks.size() ? Tracks[index].Get() : nullptr;
  if (!piece) {
    Log::Error("Level: no track piece " + std::to_string(index) + " in Tracks");
    return;
  }
  AddPiece(piece, "track piece");
}

void Level::FinishLine() {
  if (!EndTrack) {
    Log::Error("Level: no EndTrack to finish the road with");
    return;
  }
  AddPiece(EndTrack.Get(), "finish piece");
}

void Level::AddPiece(const SceneObject* piece, const char* what) {
  if (!StartLine) {
    Log::Error("Level: StartRoad must come before the " + std::string(what) + " \"" + piece->Name() + "\"");
    return;
  }
  // The place comes from the join but the rotation from this object, so a turned attach point does
  // not bend the road.
  SceneObject* copy = GetWorld()->Copy(*piece, StartLine->Position(), GetTransform().Rotation());
  lastPiece_ = Ref<SceneObject>(copy);
  Transform* next = copy->GetTransform().GetChild(0);
  if (!next) Log::Error("Level: the " + std::string(what) + " \"" + piece->Name() + "\" has no attach point (a first child)");
  // Null when the piece has no child, and then further pieces are refused until StartRoad runs
  // again.
  StartLine = Ref<Transform>(next);
}

}  // namespace grel
