#pragma once
// Runs a train over its crossing on a fixed timetable: the front of the locomotive reaches the
// road's centre line first `arrive` seconds after the start and then every `every` seconds,
// at `speed`; between runs the train waits out of sight and comes round again. It sounds its
// horn `hornLead` seconds before the road when the player's car is near.
//
// The train's object is its locomotive's front, placed on the road's centre line; its children
// are its carriages, locomotive first: the first `carriages` of them run, the others are off.
// It moves as a kinematic body, so cars are pushed aside and the contacts reach TrainControl.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace grel {

class AudioClip;
class AudioSource;

class TrainMover : public Behaviour {
 public:
  float speed = 16;             // world units per second, above zero
  int carriages = 3;            // the locomotive counts
  float every = 12;             // seconds between two arrivals at the road
  float arrive = 4;             // seconds after the start of the first arrival (may be negative)
  bool fromLeft = true;         // comes from the player's left (the crossing's -x)
  float carriageLength = 6.5f;  // world units
  float clearance = 65;         // how far out of the road a run begins and ends, world units
  std::shared_ptr<AudioClip> horn;
  Ref<AudioSource> audioSource;
  float hornLead = 2.5f;   // seconds before the front reaches the road
  float hornRange = 140;   // along the road from the player's car, world units

  void OnStart() override;
  void OnPhysicsStep() override;

  // Where the front is along the run, from the road's centre line (negative before it), at
  // `seconds` after the start.
  float FrontAt(double seconds) const;
  float Front() const { return front_; }
  // The same `seconds` from now.
  float FrontAfter(float seconds) const;
  // World position of the front's run where it crosses the road's centre line, and its heading.
  const Vec3& CrossingPoint() const { return centre_; }
  const Vec3& Heading() const { return direction_; }
  float Length() const;
  // True while any part of the train is within `halfWidth` of the road's centre line, or will
  // be within `leadSeconds`.
  bool Near(float halfWidth, float leadSeconds) const;

 private:
  void Place();
  void MaybeSoundHorn(float before, float after);

  Vec3 centre_{0, 0, 0};
  Vec3 direction_{1, 0, 0};
  double start_ = 0;
  float front_ = 0;
};

}  // namespace grel
