/*
 * Steers a computer car by casting one ray ahead each physics step once the manager is Ready, then
 * setting the body's drag and velocity from what it hits. Touching the finish clears the manager's
 * `first` flag, which GameManager::GameWin reads to tell a win from a loss.
 */
#include "traingame/AIcontrol.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Physics.h"
#include "traingame/GameManager.h"

namespace grel {

void AIcontrol::OnStart() {
  rigidbody = Ref<Body>(GetComponent<Body>());
  // The + 1 makes 26 reachable, as the upper bound is exclusive: Between(20, 27) gives 20 to 26.
  speed = float(Random::Between(kMinSpeed, kMaxSpeed + 1));
}

void AIcontrol::OnPhysicsStep() {
  GameManager* manager = GameManager::instance.Get();
  if (!manager || !manager->Ready || !rigidbody) return;
  const Transform& self = GetTransform();
  const bool sawTrain = trainInSight_;
  // Cleared before the cast, so a train seen after a clear step is logged again.
  trainInSight_ = false;
  if (!Physics::CastRay(self.Position(), self.Forward(), hit, DetectSpeed)) {
    rigidbody->drag = kDrivingDrag;
    rigidbody->SetVelocity({0, 0, speed});
  } else if (hit.object && hit.object->HasTag("Train")) {
    trainInSight_ = true;
    if (!sawTrain) Log::Info("Train Hit");  // once as it comes into sight, not every step it stays
    rigidbody->drag = BreakSpeed;
    rigidbody->SetVelocity({0, 0, 0});
  }
  // Anything else ahead (another car, the finish): keep going as before.
}

void AIcontrol::OnContactEntered(const Contact& contact) {
  if (!contact.object || !contact.object->HasTag("Finish")) return;
  if (rigidbody) rigidbody->SetVelocity({0, 0, 0});
  if (GameManager* manager = GameManager::instance.Get()) manager->first = false;
  SetEnabled(false);
}

}  // namespace grel
