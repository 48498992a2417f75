/*
 * Routes web addresses to a replaceable opener, or to the engine's when none is set.
 */
#include "shell/WebLink.h"

#include "platform/render/Display.h"

namespace grel {
namespace {

// Built on first use and empty until SetOpener fills it, which makes Open fall back to
// Display::OpenUrl.
WebLink::Opener& Current() {
  static WebLink::Opener opener;
  return opener;
}

}  // namespace

bool WebLink::Open(const std::string& url) {
  if (!Display::IsWebAddress(url)) return Display::OpenUrl(url);  // refused, with its warning
  return Current() ? Current()(url) : Display::OpenUrl(url);
}

void WebLink::SetOpener(Opener opener) { Current() = std::move(opener); }

}  // namespace grel
