#include "traingame/CarControl.h"

#include "platform/core/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "traingame/GameManager.h"
#include "traingame/HoldInput.h"

namespace grel {

void CarControl::OnStart() {
  GameWin = false;
  rigidbody = Ref<Body>(GetComponent<Body>());
}

void CarControl::OnPhysicsStep() {
  if (!rigidbody) return;
  GameManager* manager = GameManager::instance.Get();
  // Full speed on the first held step: the car has no ramp.
  if (HoldInput::Held() && !GameWin && manager && manager->Ready) {
    rigidbody->drag = 0;
    rigidbody->SetVelocity({0, 0, speed});
  }
  if (HoldInput::Released()) rigidbody->drag = BreakSpeed;
}

void CarControl::OnContactEntered(const Contact& contact) {
  if (!contact.object || !contact.object->HasTag("Finish")) return;
  // Gone for the cars behind: a computer car arriving later no longer counts as first.
  GetWorld()->Destroy(contact.object);
  if (GameManager* manager = GameManager::instance.Get()) manager->GameWin();
  if (Blast) Blast->SetActive(true);
  GameWin = true;
}

}  // namespace grel
