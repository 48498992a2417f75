/*
 * Plays the object's sound only when the entering collider's own scene object carries a character
 * controller; anything else passes silently.
 */
#include "tiles/TouchSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "tileworld/GrelCharacterController.h"
#include "tiles/TileParts.h"

namespace grel {

void TouchSound::OnTriggerEntered(Collider& other) {
  if (!other.GetSceneObject().GetComponent<GrelCharacterController>()) return;
  tileparts::PlayIfSet(GetComponent<AudioSource>());
}

}  // namespace grel
