#pragma once
// A floor switch: the first time a character comes to rest on it, it lights up and switches on
// every tile wired to it. It stays pressed until the tile is disabled, which resets it.
#include <memory>
#include <vector>

#include "platform/core/Transform.h"
#include "tileworld/ISwitchable.h"
#include "tileworld/LevelTiles.h"

namespace grel {

class AudioSource;
class GroundCollider;
struct Material;

class ButtonTile : public LevelTiles, public ISwitchable {
 public:
  std::shared_ptr<Material> onMaterial;        // the button once pressed
  std::shared_ptr<Material> offMaterial;       // the button until then
  std::vector<Ref<Transform>> switchConnectedTiles;  // each carries an ISwitchable

  void OnStart() override;
  void OnDisable() override;
  void Initialize() override;
  void AssignParts();
  void SwitchOn() override;

  bool SwitchedOn() const { return switchedOn; }
  Transform* ButtonPart() const { return button.Get(); }

 private:
  Ref<Transform> button;  // the model's child "Button": its drawer shows the state
  bool switchedOn = false;
  Ref<GroundCollider> myGroundCollider;
  Ref<AudioSource> myAudio_;  // the press sound, from the model's child "AudioSource"
};

}  // namespace grel
