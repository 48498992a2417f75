#pragma once
// The ad timer: lives across every scene once created, initialises the ad plugin once before its
// first frame, then asks for a banner every timeToShowAds1 seconds and for a full-screen video
// every timeToShowAds2 seconds of scaled game time. A copy in a later scene destroys itself.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace grel {

class showAds : public Behaviour {
 public:
  static inline Ref<showAds> showads;                     // the single live instance
  static inline std::string callbackMethod = "vemmessage";  // sent with every request
  float timeToShowAds1 = 40;   // seconds between banner requests
  float timeToShowAds2 = 180;  // seconds between full-screen video requests

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  // Ad events from the Android side (AdEvents.h).
  void vemmessage(std::string str);

 private:
  bool IsTheInstance() const { return showads.Get() == this; }
  float timer1 = 0;  // seconds since the last banner request
  float timer2 = 0;  // seconds since the last full-screen video request
};

}  // namespace grel
