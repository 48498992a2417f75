#include "shell/WatchBestRun.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "shell/BestRun.h"

namespace grel {

void WatchBestRun::Watch() {
  // A replay does not start another from inside itself.
  if (!shown_ || BestRun::IsReplaying()) return;
  if (!BestRun::Watch(*GetWorld(), mode)) {
    kept_ = false;
    if (hideWhenNone) Show(false);
  }
}

void WatchBestRun::OnEnable() {
  kept_ = BestRun::HasRun(mode);
  OnFrame();
}

void WatchBestRun::OnFrame() {
  if (!hideWhenNone) return;
  const bool thisRunIsBest = BestRun::instance && BestRun::instance->mode == mode && BestRun::instance->WouldKeep();
  const bool offer = !BestRun::IsReplaying() && (kept_ || thisRunIsBest);
  if (offer != shown_) Show(offer);
}

void WatchBestRun::Show(bool shown) {
  shown_ = shown;
  if (caption) {
    if (!captionKept_) captionMin_ = caption->anchorMin, captionKept_ = true;
    caption->anchorMin = shown ? captionMin_ : Vec2(captionMin_.x, 0);
  }
  SceneObject& self = GetSceneObject();
  if (auto* image = self.GetComponent<UiImage>()) image->SetEnabled(shown);
  if (auto* button = self.GetComponent<UiButton>()) button->SetEnabled(shown);
  Transform& t = self.GetTransform();
  // A caption on the button itself stays: it says the best whether or not there is a run to watch.
  for (int i = 0; i < t.ChildCount(); ++i) {
    SceneObject& child = t.GetChild(i)->GetSceneObject();
    if (!caption || &child != &caption->GetSceneObject()) child.SetActive(shown);
  }
}

}  // namespace grel
