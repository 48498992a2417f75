/*
 * Makes two fields and a method of showAds reachable by name.
 */
#include "android/AndroidTypes.h"

#include "android/showAds.h"
#include "platform/data/FieldCodec.h"

namespace grel {

// The method's name here must stay equal to showAds::callbackMethod, which the ad requests send.
void RegisterAndroidTypes() {
  TypeRegistry::Register<showAds>("showAds")
      .Field("timeToShowAds1", &showAds::timeToShowAds1)
      .Field("timeToShowAds2", &showAds::timeToShowAds2)
      .Method("vemmessage", &showAds::vemmessage);
}

}  // namespace grel
