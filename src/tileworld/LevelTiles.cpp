/*
 * Settles which model the tile shows: the one already set, else the first child, else a copy from
 * the pool or the world. ReleaseModel clears the reference, so a later Initialize chooses afresh.
 */
#include "tileworld/LevelTiles.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GroundCollider.h"

namespace grel {

void LevelTiles::Initialize() {
  Transform& self = GetTransform();
  if (!myPrefab) {
    if (self.ChildCount() > 0) {
      myPrefab = Ref<Transform>(self.GetChild(0));
    } else if (levelTilePrefab) {
      if (GrelObjectPool::instance) {
        myPrefab = Ref<Transform>(GrelObjectPool::instance->SpawnObject(levelTilePrefab.Get()));
      } else {
        Log::Warning("No GrelObjectPool in the scene: \"" + GetSceneObject().Name() + "\" copies its model directly");
        myPrefab = Ref<Transform>(&GetWorld()->Copy(levelTilePrefab->GetSceneObject())->GetTransform());
      }
      myPrefab->SetParent(&self);
    } else {
      Log::Warning("Tile \"" + GetSceneObject().Name() + "\" has neither a model nor a levelTilePrefab");
      return;
    }
    Transform& model = *myPrefab;
    model.SetLocalPosition({0, 0, 0});
    model.SetLocalRotation(math::Identity());
    Vec3 s = model.LocalScale();
    // Removes mirroring but keeps the size: (-1, 1, 2) becomes (1, 1, 2).
    model.SetLocalScale({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    // A reused copy arrives inactive, and being active is what keeps the pool from lending it
    // again.
    model.GetSceneObject().SetActive(true);
  }
  if (auto* cell = GetSceneObject().FindInChildren<GroundCollider>())
    cell->levelTile = Ref<Transform>(&self);
}

void LevelTiles::ReleaseModel() {
  Transform* model = myPrefab.Get();
  myPrefab.Reset();
  if (!model) return;
  // Without a pool the model stays a child of the tile, where Initialize can adopt it again.
  if (GrelObjectPool::instance) GrelObjectPool::instance->ReleaseObject(model);
  else model->GetSceneObject().SetActive(false);
}

}  // namespace grel
