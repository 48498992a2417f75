#include "patterns/PatternStrip.h"

#include "patterns/Pattern.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tileworld/Bullet.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/PatternSettings.h"

namespace grel {

void PatternStrip::OnCreate() {
  for (const auto& p : patterns)
    if (p) Add(*p);
}

SceneObject* PatternStrip::Add(const SceneObject& pattern) {
  const Pattern* info = pattern.GetComponent<Pattern>();
  if (!info) {
    Log::Warning("\"" + pattern.Name() + "\" is not a pattern (no Pattern component)");
    return nullptr;
  }
  // The pattern's origin is its middle cell; an even pattern has its extra row towards -z.
  const int g = info->gridZ;
  const bool even = g % 2 == 0;
  if (even) edge_ += 0.5f;
  edge_ -= float(g) * 0.5f;
  SceneObject* copy = GetWorld()->Copy(pattern, &GetTransform());
  copy->SetName(pattern.Name());
  copy->GetTransform().SetLocalPosition({0, 0, edge_ * PatternSettings::tiledSize});
  edge_ -= float(g) * 0.5f;
  if (even) edge_ -= 0.5f;
  laid_.emplace_back(copy);
  return copy;
}

void PatternStrip::Clear() {
  // As the modes discard a pattern: the pooled models go back to the pool first.
  for (const auto& p : laid_) {
    if (!p) continue;
    for (Bullet* bullet : p->FindAllInChildren<Bullet>())
      if (GrelObjectPool::instance) GrelObjectPool::instance->ReleaseObject(&bullet->GetTransform());
    for (GroundCollider* cell : p->FindAllInChildren<GroundCollider>(true)) cell->occupied = false;
    for (LevelTiles* tile : p->FindAllInChildren<LevelTiles>(true)) tile->ReleaseModel();
    GetWorld()->Destroy(p.Get());
  }
  laid_.clear();
  edge_ = 0;
}

}  // namespace grel
