/*
 * Finds the button part in the tile's model, then on SwitchOn changes its material, plays the
 * sound and passes the call on to the connected tiles. OnDisable restores the material and the
 * flag, so the button can be pressed again.
 */
#include "tiles/ButtonTile.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "tileworld/GroundCollider.h"
#include "tiles/TileParts.h"

namespace grel {

void ButtonTile::OnStart() {
  Initialize();
  AssignParts();
  if (!button) tileparts::ReportMissing(*this, "Button");
}

void ButtonTile::Initialize() {
  LevelTiles::Initialize();
  AssignParts();
}

void ButtonTile::AssignParts() {
  // A failed lookup leaves the earlier button reference in place.
  if (Transform* part = tileparts::FirstChildNamed(tileparts::ModelOf(*this), "Button")) button = Ref<Transform>(part);
  myGroundCollider = Ref<GroundCollider>(button ? button->GetSceneObject().GetComponent<GroundCollider>() : nullptr);
  myAudio_ = Ref<AudioSource>(tileparts::ModelAudio(*this));
}

void ButtonTile::SwitchOn() {
  if (switchedOn || !button) return;
  tileparts::SetPartMaterial(button.Get(), onMaterial);
  // Set before the loop because a connected tile may itself be a button: two buttons wired to each
  // other would otherwise call back and forth without end.
  switchedOn = true;
  tileparts::PlayIfSet(myAudio_.Get());
  for (const Ref<Transform>& tile : switchConnectedTiles) {
    auto* target = tile ? tile->GetSceneObject().GetComponent<ISwitchable>() : nullptr;
    if (target) target->SwitchOn();
    else Log::Warning("Button \"" + GetSceneObject().Name() + "\" is wired to something that cannot be switched on");
  }
}

void ButtonTile::OnDisable() {
  if (!button) return;
  tileparts::SetPartMaterial(button.Get(), offMaterial);
  switchedOn = false;
}

}  // namespace grel
