#include "tools/patterns/PatternCells.h"

#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/Tags.h"
#include "tiles/Coin.h"
#include "tiles/Pot.h"

namespace grel {
namespace {

// The ground model a tile shows: the child it was laid out with, or the template it takes from the pool.
const SceneObject* ModelOf(const SceneObject* tile) {
  if (!tile) return nullptr;
  const Transform& t = tile->GetTransform();
  if (t.ChildCount() > 0) return &t.GetChild(0)->GetSceneObject();
  if (const auto* lt = tile->GetComponent<LevelTiles>())
    if (lt->levelTilePrefab) return &lt->levelTilePrefab->GetSceneObject();
  return nullptr;
}

bool HasGround(const SceneObject* model) {
  return model && model->FindInChildren<GroundCollider>(true) != nullptr;
}

bool Blocks(const SceneObject* model) {
  if (!model) return false;
  const int barrier = Layers::NameToLayer("Barrier");
  for (const BoxCollider* box : model->FindAllInChildren<BoxCollider>(true))
    if (!box->isTrigger && box->GetSceneObject().Layer() == barrier) return true;
  return false;
}

}  // namespace

PatternCells::PatternCells(const PatternLayout& layout) { Read(layout); }

void PatternCells::Read(const PatternLayout& layout) {
  width_ = layout.width;
  length_ = layout.length;
  cells_.assign(layout.cells.size(), CellFacts{});
  rails_.assign(layout.cells.size(), {});
  for (std::size_t i = 0; i < layout.cells.size(); ++i) {
    const PatternCell& cell = layout.cells[i];
    CellFacts& f = cells_[i];
    f.enemy = cell.enemy != nullptr;
    if (!cell.tile) continue;
    const SceneObject* model = ModelOf(cell.tile);
    const bool ground = HasGround(model) || HasGround(ModelOf(cell.under));
    if (cell.tile->GetComponent<Pot>()) {
      f.kind = ground ? CellKind::Pot : CellKind::Hole;
    } else if (model && model->FindInChildren<Coin>(true)) {
      f.kind = ground ? CellKind::Coin : CellKind::Hole;
    } else if (Blocks(model)) {
      f.kind = CellKind::Wall;
    } else if (!ground) {
      f.kind = CellKind::Hole;
    } else if (model->HasTag(tags::kGoal)) {
      f.kind = CellKind::Goal;
    } else if (model->HasTag(tags::kStart)) {
      f.kind = CellKind::Start;
    } else if (model->HasTag(tags::kChangeDirection)) {
      f.kind = CellKind::TurnBack;
    } else {
      f.kind = CellKind::Ground;
    }
  }
}

const std::vector<int>& PatternCells::Rail(int home) const { return rails_[std::size_t(home)]; }

const CellKindInfo& PatternCells::Info(CellKind kind) {
  static const CellKindInfo kinds[] = {
      {CellKind::Hole, "hole", false, false, 236},
      {CellKind::Ground, "ground", true, false, 250},
      {CellKind::Start, "start", true, false, 39},
      {CellKind::Goal, "goal", true, false, 220},
      {CellKind::TurnBack, "turn-back cell", true, false, 214},
      {CellKind::Pot, "pot", true, false, 130},
      {CellKind::Coin, "coin", true, false, 226},
      {CellKind::Spikes, "spikes", true, true, 196},
      {CellKind::Fire, "fire", true, true, 202},
      {CellKind::Button, "button", true, false, 48},
      {CellKind::Door, "door", true, false, 94},
      {CellKind::Platform, "moving platform", true, true, 75},
      {CellKind::Sliding, "sliding ground", true, true, 117},
      {CellKind::Chopper, "chopping block", false, true, 160},
      {CellKind::Shooter, "shooter", false, true, 161},
      {CellKind::Spawner, "enemy spawn point", false, true, 129},
      {CellKind::Wall, "wall", false, false, 240},
  };
  for (const auto& k : kinds)
    if (k.kind == kind) return k;
  return kinds[0];
}

}  // namespace grel
