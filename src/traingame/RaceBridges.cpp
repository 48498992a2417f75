/*
 * Writes each request to the log and keeps no state. The callback and receiver names are only
 * printed, so no answer is sent from here; ShareText alone does more, trying the clipboard first.
 */
#include "traingame/RaceBridges.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace grel {

void RaceBridges::RequestInterstitial(const std::string& objectName, const std::string& callbackMethod) {
  Log::Info("Interstitial ad requested by " + objectName + " (answer to " + callbackMethod + ")");
}

void RaceBridges::StartAnalytics() { Log::Info("Analytics started"); }

bool RaceBridges::ShareText(const std::string& subject, const std::string& text) {
  // An empty text leaves the subject alone, without a trailing space.
  const std::string message = text.empty() ? subject : subject + " " + text;
  // The clipboard needs SDL's video part; without it (headless runs) the share is only logged.
  const bool copied = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(message.c_str()) == 0;
  Log::Info(copied ? "Shared to the clipboard: " + message : "Share (no clipboard): " + message);
  // True only if SDL's video was up and the clipboard call returned 0, its success value.
  return copied;
}

void RaceBridges::AdEvent(const std::string& receiver, const std::string& message) {
  Log::Info("Ad event for " + receiver + ": " + message);
}

}  // namespace grel
