/*
 * Polls for a tap each frame and loads the next scene.
 */
#include "shell/SplashSkip.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace grel {

void SplashSkip::OnFrame() {
  if (skipped_) return;
  const bool tapped = Input::PointerReleased() || Input::KeyPressed(Key::Space) || Input::KeyPressed(Key::Enter) ||
                      Input::KeyPressed(Key::Escape);
  if (!tapped) return;
  // Set before loading, so a tap in a later frame cannot request the scene again.
  skipped_ = true;
  GetWorld()->LoadScene(sceneName);
}

}  // namespace grel
