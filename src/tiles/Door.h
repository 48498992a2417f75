#pragma once
// A gate wired to a button: it stands raised, blocking the way, until it is switched on, then
// sinks to its lower height. It stays open until the tile is disabled, which raises it again.
#include "platform/core/Transform.h"
#include "tileworld/ISwitchable.h"
#include "tileworld/LevelTiles.h"

namespace grel {

class AudioSource;

class Door : public LevelTiles, public ISwitchable {
 public:
  float doorUpY = 2;    // local height of the closed door
  float doorDownY = 0;  // local height of the open door

  void OnStart() override;
  void OnDisable() override;
  void Initialize() override;
  void AssignParts();
  void SwitchOn() override;
  Routine ChangeDoorState(Vec3 end);

  bool DoorOpened() const { return doorOpened; }
  Transform* DoorPart() const { return door.Get(); }

 private:
  Ref<Transform> door;  // the model's child "Door"
  bool doorOpened = false;
  Ref<AudioSource> myAudio_;  // the opening sound, from the model's child "AudioSource"
};

}  // namespace grel
