/*
 * Passes the share to whichever back end is current at the call.
 */
#include "android/ShareBridge.h"

#include "android/AndroidBridge.h"

namespace grel {

void ShareBridge::Share(const std::string& subject, const std::string& text) {
  AndroidBridge::Current().ShareText(subject, text);
}

}  // namespace grel
