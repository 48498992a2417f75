/*
 * Turns a callback string into one log line through a fixed table. Report passes the string to
 * Find, which scans the same constant array that Table exposes. Nothing here changes state, so the
 * calls need no order.
 */
#include "android/AdEvents.h"

#include <array>
#include <string>

#include "platform/core/Log.h"

namespace grel {
namespace {
// The size must equal the number of rows: a spare element would have an empty code, which is found
// in every string, so Find would never return null.
constexpr std::array<AdEvent, 31> kEvents{{
    {"10001", "banner loaded"},
    {"10002", "banner failed"},
    {"10003", "banner clicked"},
    {"10004", "banner shown"},
    {"10005", "banner closed"},
    {"10006", "banner auto-refreshed"},
    {"10007", "banner auto-refresh failed"},
    {"20001", "interstitial loaded"},
    {"20002", "interstitial failed to load"},
    {"20003", "interstitial clicked"},
    {"20004", "interstitial shown"},
    {"20005", "interstitial closed"},
    {"20006", "interstitial started"},
    {"20007", "interstitial ended"},
    {"20008", "interstitial error"},
    {"30001", "rewarded video loaded"},
    {"30002", "rewarded video failed"},
    {"30003", "rewarded video started playing"},
    {"30004", "rewarded video finished playing"},
    {"30005", "rewarded video playback failed"},
    {"30006", "rewarded video closed"},
    {"30007", "rewarded video reward earned (the video has completed; the reward may be granted)"},
    {"30008", "rewarded video clicked"},
    {"40001", "full-screen loaded"},
    {"40002", "full-screen failed to load"},
    {"40003", "full-screen clicked"},
    {"40004", "full-screen shown"},
    {"40005", "full-screen closed"},
    {"40006", "full-screen started"},
    {"40007", "full-screen ended"},
    {"40008", "full-screen error"},
}};
constexpr const char* kPrefix = "vemmessage callback: ";
}  // namespace

std::span<const AdEvent> AdEvents::Table() { return kEvents; }

const AdEvent* AdEvents::Find(std::string_view message) {
  // Bound by reference, so the returned pointer refers to the static table and not to a loop copy.
  for (const AdEvent& e : kEvents)
    if (message.find(e.code) != std::string_view::npos) return &e;
  return nullptr;
}

void AdEvents::Report(std::string_view message) {
  const AdEvent* event = Find(message);
  if (!event) return;
  // For "10001" this logs "vemmessage callback: banner loaded:10001".
  Log::Error(std::string(kPrefix) + std::string(event->description) + ":" + std::string(message));
}

}  // namespace grel
