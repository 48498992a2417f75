#include "traingame/TrainControl.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Contact.h"
#include "traingame/AIcontrol.h"
#include "traingame/GameManager.h"

namespace grel {

void TrainControl::OnContactEntered(const Contact& contact) {
  SceneObject* other = contact.object;
  if (!other) return;
  if (other->HasTag("Player")) {
    if (GameManager* manager = GameManager::instance.Get()) manager->GameOver();
  } else if (other->HasTag("AI")) {
    // The car's collider may sit on a part below the object that drives it.
    if (auto* driver = other->FindInParents<AIcontrol>(true)) driver->SetEnabled(false);
  }
}

}  // namespace grel
