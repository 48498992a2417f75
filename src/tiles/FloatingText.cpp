#include "tiles/FloatingText.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace grel {

std::vector<FloatingText*>& FloatingText::Live() {
  static std::vector<FloatingText*> live;
  return live;
}

void FloatingText::OnCreate() { Live().push_back(this); }

void FloatingText::OnDestroyed() { std::erase(Live(), this); }

void FloatingText::OnStart() {
  // Without a playing clip the text still goes, after a second, rather than staying forever.
  float length = 1.0f;
  if (animator) {
    auto clips = animator->CurrentClips(0);
    if (!clips.empty() && clips.front()) length = clips.front()->Length();
  }
  ScheduleCall("Remove", length);
}

// A score belongs to the board it was won on: one carried into a new scene has nothing to stand over.
void FloatingText::OnSceneLoaded() { Remove(); }

void FloatingText::Remove() { GetWorld()->Destroy(&GetSceneObject()); }

void FloatingText::RemoveAll(World& world) {
  const std::vector<FloatingText*> up = Live();
  for (FloatingText* text : up)
    if (text->GetWorld() == &world) {
      text->GetSceneObject().SetActive(false);  // out of this very frame's picture
      text->Remove();
    }
}

int FloatingText::CountIn(const World& world) {
  return int(std::count_if(Live().begin(), Live().end(), [&](const FloatingText* t) {
    return t->GetWorld() == &world && t->GetSceneObject().ActiveInTree();
  }));
}

}  // namespace grel
