/*
 * Loads homeScene when Escape is pressed or when GoHome() is called from elsewhere.
 */
#include "shell/HomeLink.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace grel {

void HomeLink::GoHome() { GetWorld()->LoadScene(homeScene); }

void HomeLink::OnFrame() {
  if (Input::KeyPressed(Key::Escape)) GoHome();
}

}  // namespace grel
