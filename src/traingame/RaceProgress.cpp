#include "traingame/RaceProgress.h"

#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "traingame/AIcontrol.h"
#include "traingame/CarPaint.h"

namespace grel {

float RaceProgress::Share(float z) const {
  if (finishZ_ <= startZ_) return 0;
  return math::ClampToUnit((z - startZ_) / (finishZ_ - startZ_));
}

bool RaceProgress::FindRace() {
  // The road is laid during the first frame; the finish line is what ends it.
  SceneObject* finish = GetWorld()->FindWithTag("Finish");
  SceneObject* player = GetWorld()->FindWithTag("Player");
  if (!finish || !player || !bar) return false;
  player_ = Ref<SceneObject>(player);
  startZ_ = player->GetTransform().Position().z;
  finishZ_ = finish->GetTransform().Position().z;
  if (rivalMarker) {
    rivalMarker->SetActive(false);
    for (AIcontrol* rival : GetWorld()->FindComponents<AIcontrol>()) {
      SceneObject* marker = GetWorld()->Copy(*rivalMarker, &bar->GetTransform());
      marker->SetActive(true);
      // Each rival's marker in its own paint, so the bar tells them apart.
      auto* paint = rival->GetComponent<CarPaint>();
      auto* dot = marker->GetComponent<UiImage>();
      if (paint && paint->paint && dot) dot->SetColor(paint->paint->color);
      rivals_.emplace_back(Ref<AIcontrol>(rival), Ref<SceneObject>(marker));
    }
  }
  // The player's marker is drawn over the others.
  if (playerMarker) playerMarker->GetTransform().SetSiblingIndex(bar->GetTransform().ChildCount() - 1);
  return true;
}

void RaceProgress::Place(SceneObject& marker, float z) const {
  Transform& t = marker.GetTransform();
  const Vec3 p = t.LocalPosition();
  t.SetLocalPosition({(Share(z) - 0.5f) * bar->size.x, p.y, p.z});
}

void RaceProgress::OnFrame() {
  if (!found_) found_ = FindRace();
  if (!found_) return;
  if (player_ && playerMarker) Place(*playerMarker, player_->GetTransform().Position().z);
  for (auto& [rival, marker] : rivals_)
    if (rival && marker) Place(*marker, rival->GetTransform().Position().z);
}

}  // namespace grel
