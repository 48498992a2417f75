/*
 * Turns a laid-out pattern into facts for each cell, in passes whose order matters. Each tile
 * first gets its kind from its components or, failing those, from its ground model. Rails are laid
 * only once every kind is known, because a rail may cover nothing but holes, and doors are matched
 * last against the switch lists the buttons filled. All passes share flat arrays indexed across *
 * length + along, in step with the layout's own cells. Trouble never stops the reading: it becomes
 * a note on a cell and the reading goes on.
 */
#include "tools/patterns/PatternCells.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/LevelTiles.h"
#include "tileworld/Tags.h"
#include "platform/core/ObjectCopy.h"
#include "platform/data/TemplateStore.h"
#include "tiles/ButtonTile.h"
#include "tiles/ChoppingBlock.h"
#include "tiles/Coin.h"
#include "tiles/Door.h"
#include "tiles/EnemySpawnPoint.h"
#include "tiles/FireTile.h"
#include "tiles/MovingPlatform.h"
#include "tiles/Pot.h"
#include "tiles/Shooter.h"
#include "tiles/SlidingGround.h"
#include "tiles/Spikes.h"
#include "tiles/WeaponStand.h"

namespace grel {
namespace {

// The ground model a tile shows: the child it was laid out with, or the template it takes from the pool.
const SceneObject* ModelOf(const SceneObject* tile) {
  // A child wins over the prefab, and only the first child is looked at. A tile with neither gives
  // null, which HasGround and Blocks both take as "no".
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

// Only a solid box on the Barrier layer blocks. A trigger on that layer, or a solid box on another
// one, does not make a wall.
bool Blocks(const SceneObject* model) {
  if (!model) return false;
  const int barrier = Layers::NameToLayer("Barrier");
  for (const BoxCollider* box : model->FindAllInChildren<BoxCollider>(true))
    if (!box->isTrigger && box->GetSceneObject().Layer() == barrier) return true;
  return false;
}

// The cell a tile of the pattern stands on, or -1; on a board of copies, the one in `copy`.
int CellOf(const PatternLayout& layout, const Transform* tile, const std::vector<int>& copyOf, int copy) {
  // Tiles are told apart by their transform's address. Copies of a pattern share those addresses,
  // so without the copy test a button in the second copy would be wired to the first copy's door.
  for (std::size_t i = 0; i < layout.cells.size(); ++i)
    if (tile && layout.cells[i].tile && &layout.cells[i].tile->GetTransform() == tile &&
        (copyOf.empty() || copyOf[i] == copy))
      return int(i);
  return -1;
}

// A sliding tile's push, as it sets it up when it starts: read from a copy, so that the template
// is left as it is.
void ReadPush(const SceneObject& tile, CellFacts& f) {
  // Gathers each object the factory makes for the copy, so that the whole tree can be discarded
  // below.
  std::vector<SceneObject*> made;
  SceneObject* copy = CopyObjectTree(tile, [&made](std::string name) {
    made.push_back(TemplateStore::NewObject(std::move(name)));
    return made.back();
  });
  if (auto* sliding = copy->GetComponent<SlidingGround>()) {
    // This call has to come before the two getters: the push is what the tile sets up here, not a
    // stored field to be read straight away.
    sliding->InspectorUpdate();
    f.pushAcross = sliding->GetHorizontal();
    f.pushAlong = sliding->GetVertical();
  }
  TemplateStore::Discard(made);
}

// The way a platform's rail runs in the pattern, in cells across and along, towards its positive
// end: its tile turns to 0 degrees about y for Horizontal and 90 for Vertical.
void RailAxis(MovingPlatform::Direction direction, int& da, int& dc) {
  // Horizontal leaves the x axis alone, giving da = 1 and dc = 0; Vertical turns it onto z, so
  // that only dc is non-zero. Rounding matters because a turned axis is only nearly whole: a plain
  // cast would make 0.9999 into 0 and the rail would never leave its home cell.
  Vec3 axis = math::FromEuler({0, direction == MovingPlatform::Direction::Vertical ? 90.0f : 0.0f, 0}) * Vec3(1, 0, 0);
  da = int(std::lround(axis.x));
  dc = int(std::lround(axis.z));
}

}  // namespace

PatternCells::PatternCells(const PatternLayout& layout) { Read(layout); }

PatternCells::PatternCells(const PatternLayout& layout, std::vector<int> copyOf) : copyOf_(std::move(copyOf)) {
  // A list that does not match the cells is dropped and the board is read as a single pattern,
  // since copyOf_ is indexed by cell further on.
  if (copyOf_.size() != layout.cells.size()) copyOf_.clear();
  Read(layout);
}

void PatternCells::Read(const PatternLayout& layout) {
  width_ = layout.width;
  length_ = layout.length;
  // Every cell starts as a hole on no rail, so the passes below write only what differs.
  cells_.assign(layout.cells.size(), CellFacts{});
  rails_.assign(layout.cells.size(), {});
  for (std::size_t i = 0; i < layout.cells.size(); ++i) {
    const PatternCell& cell = layout.cells[i];
    CellFacts& f = cells_[i];
    // Set before the empty-cell exit below, so a character placed where there is no tile is still
    // recorded, on a hole.
    f.enemy = cell.enemy != nullptr;
    if (!cell.tile) continue;
    const SceneObject* model = ModelOf(cell.tile);
    // Ground may come from the tile's own model or from the tile beneath it, as under a pot.
    const bool ground = HasGround(model) || HasGround(ModelOf(cell.under));
    // The first match decides the kind. Component tests come before the model tests because a tile
    // with behaviour of its own may also show ordinary ground or a barrier.
    if (cell.tile->GetComponent<Pot>()) {
      f.kind = ground ? CellKind::Pot : CellKind::Hole;
    } else if (const auto* button = cell.tile->GetComponent<ButtonTile>()) {
      f.kind = CellKind::Button;
      for (const auto& target : button->switchConnectedTiles) {
        int index = CellOf(layout, target.Get(), copyOf_, copyOf_.empty() ? 0 : copyOf_[i]);
        // An unresolved target is noted and left out, so switches holds valid cell indexes only.
        if (index < 0) Note(int(i), "a button wired to something that is not a tile of this pattern");
        else f.switches.push_back(index);
      }
      if (button->switchConnectedTiles.empty()) Note(int(i), "a button wired to nothing");
    } else if (cell.tile->GetComponent<Door>()) {
      f.kind = CellKind::Door;
    } else if (const auto* spikes = cell.tile->GetComponent<Spikes>()) {
      f.kind = CellKind::Spikes;
      f.phaseTime = spikes->phaseTime;
      f.startsActive = spikes->spikeUp;
      // Travel over speed: from 0.5 down to -0.5 at 2 units per second takes 0.5 s. Without a
      // positive speed the time stays 0, which also avoids dividing by zero.
      if (spikes->spikeMoveDownSpeed > 0)
        f.clearTime = std::fabs(spikes->spikeUpY - spikes->spikeDownY) / spikes->spikeMoveDownSpeed;
    } else if (const auto* fire = cell.tile->GetComponent<FireTile>()) {
      f.kind = CellKind::Fire;
      f.phaseTime = fire->phaseTime;
      f.startsActive = fire->fireOn;
    } else if (const auto* platform = cell.tile->GetComponent<MovingPlatform>()) {
      f.kind = CellKind::Platform;
      f.moveSpeed = platform->moveSpeed;
      f.changeDelay = platform->platformChangeDelay;
      f.positiveMoves = platform->positiveMoves;
      f.negativeMoves = platform->negativeMoves;
      f.movePositive = platform->movePositive;
      RailAxis(platform->movingDirection, f.railAcross, f.railAlong);
    } else if (cell.tile->GetComponent<SlidingGround>()) {
      f.kind = CellKind::Sliding;
      ReadPush(*cell.tile, f);
    } else if (cell.tile->GetComponent<ChoppingBlock>() || cell.tile->GetComponent<Shooter>()) {
      // A tile with both components counts as a shooter, though each component's own figures are
      // still read below.
      f.kind = cell.tile->GetComponent<Shooter>() ? CellKind::Shooter : CellKind::Chopper;
      if (const auto* stand = cell.tile->GetComponent<WeaponStand>()) {
        f.phaseTime = stand->phaseTime;
        for (WeaponStand::Direction d : stand->standCycle) f.cycle.push_back(int(d));
        f.clockwise = stand->rotateClockwise;
        f.singleDirection = stand->rotateInSingleDirection;
      }
      if (const auto* chopper = cell.tile->GetComponent<ChoppingBlock>()) f.startsActive = chopper->axeDown;
      if (const auto* shooter = cell.tile->GetComponent<Shooter>()) {
        f.halfPhase = shooter->halfPhase;
        f.bulletRange = shooter->bulletDistance;
        f.bulletSpeed = shooter->bulletMinSpeed;
      }
    } else if (const auto* spawner = cell.tile->GetComponent<EnemySpawnPoint>()) {
      f.kind = CellKind::Spawner;
      // With no enemy type to choose from nothing is raised, whatever number is set; a negative
      // number counts as 0.
      f.raises = spawner->spawnEnemyTypes.empty() ? 0 : std::max(0, spawner->numberOfEnemiesToSpawn);
      if (spawner->spawnEnemyTypes.empty()) Note(int(i), "an enemy spawn point with no enemy to raise");
    } else if (model && model->FindInChildren<Coin>(true)) {
      f.kind = ground ? CellKind::Coin : CellKind::Hole;
    } else if (Blocks(model)) {
      // Tested before the missing-ground case, so a barrier with no ground beneath is a wall and
      // not a hole.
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
    // Zero is also the default for kinds without a rhythm, so it is reported only for the four
    // timed kinds; a negative time is reported for any kind.
    if (f.phaseTime < 0 || (f.phaseTime == 0 && (f.kind == CellKind::Spikes || f.kind == CellKind::Fire ||
                                                 f.kind == CellKind::Chopper || f.kind == CellKind::Shooter)))
      Note(int(i), std::string(Info(f.kind).name) + " whose phaseTime is not positive");
  }
  for (std::size_t i = 0; i < layout.cells.size(); ++i)
    if (cells_[i].kind == CellKind::Platform) LayRail(layout, int(i));
  // A door no button opens bars its cell for good.
  for (std::size_t i = 0; i < layout.cells.size(); ++i) {
    if (cells_[i].kind != CellKind::Door) continue;
    // Wiring was resolved within a copy, so on a board of copies a button in another copy does not
    // open this door.
    bool opened = false;
    for (const CellFacts& b : cells_)
      for (int t : b.switches) opened |= t == int(i);
    if (!opened) Note(int(i), "a door no button opens");
  }
}

void PatternCells::LayRail(const PatternLayout& layout, int home) {
  // Called only for cells of kind Platform, so the component is there.
  const auto& platform = *layout.cells[std::size_t(home)].tile->GetComponent<MovingPlatform>();
  int da = 0, dc = 0;
  RailAxis(platform.movingDirection, da, dc);
  // Undoes Index: with a length of 10, home 23 is 2 across, 3 along. One negative and two positive
  // moves along Horizontal then cover cells 13, 33 and 43 besides the home.
  const int a0 = home / length_, c0 = home % length_;
  cells_[std::size_t(home)].platform = home;
  rails_[std::size_t(home)].push_back(home);
  for (int step = -platform.negativeMoves; step <= platform.positiveMoves; ++step) {
    // The home cell is already on the rail, and being no hole it would be reported as an obstacle
    // to its own platform.
    if (step == 0) continue;
    int a = a0 + da * step, c = c0 + dc * step;
    if (!Inside(a, c)) {
      Note(home, "the platform's rail runs out of the pattern");
      continue;
    }
    CellFacts& r = cells_[std::size_t(Index(a, c))];
    // A covered cell keeps the kind Hole and is known as rail by its platform index alone. Where
    // two rails cross, the platform with the lower home index keeps the cell and the other gets
    // the note.
    if (r.kind != CellKind::Hole || r.platform >= 0) {
      Note(Index(a, c), "a moving platform runs over this cell: leave it empty");
      continue;
    }
    r.platform = home;
    rails_[std::size_t(home)].push_back(Index(a, c));
  }
}

void PatternCells::Note(int cell, std::string text) { notes_.push_back({cell, std::move(text)}); }

// The index must be a valid cell; one that is not a platform's home gives an empty list.
const std::vector<int>& PatternCells::Rail(int home) const { return rails_[std::size_t(home)]; }

const CellKindInfo& PatternCells::Info(CellKind kind) {
  // A new CellKind needs a row here: a kind not found falls back to the hole row, and would count
  // as neither standable nor a hazard.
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
