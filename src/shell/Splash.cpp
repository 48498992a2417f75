/*
 * Runs the timed move to the menu as a routine from OnStart; the button's link works independently
 * of it.
 */
#include "shell/Splash.h"

#include "platform/core/World.h"
#include "shell/LinkSettings.h"
#include "shell/WebLink.h"

namespace grel {

void Splash::OnStart() { StartRoutine(LoadMenu()); }

Routine Splash::LoadMenu() {
  co_await WaitSeconds(kWait);
  GetWorld()->LoadScene("Menu");
}

void Splash::OpenVantora() { WebLink::Open(LinkSettings::Current().publisherSite); }

}  // namespace grel
