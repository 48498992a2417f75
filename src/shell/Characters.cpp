/*
 * Holds the table of looks and the rules for earning, buying, choosing and wearing them. The
 * purse, the owned flags and the choice live in PersistentStore and are checked again on each
 * read, so no state is cached here. Buy and Choose call KeepStore at once, while Earn only sets
 * the value. Dress changes a figure's meshes and materials and does not ask whether the look is
 * owned.
 */
#include "shell/Characters.h"

#include <climits>

#include "platform/core/SceneObject.h"
#include "platform/data/PersistentStore.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshDrawer.h"
#include "shell/BestRun.h"
#include "shell/KeepStore.h"

namespace grel {
namespace {

std::string OwnedKey(const CharacterLook& look) { return std::string(Characters::kOwnedKeyPrefix) + look.id; }

SceneObject* FindPart(SceneObject& root, std::string_view name) {
  if (root.Name() == name) return &root;
  Transform& t = root.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i)
    if (SceneObject* found = FindPart(t.GetChild(i)->GetSceneObject(), name)) return found;
  return nullptr;
}

}  // namespace

const std::vector<CharacterLook>& Characters::All() {
  // The order matters: the chosen character is stored as an index into this list, so inserting or
  // moving an entry changes what a saved choice means. Index 0 must stay free, as Chosen falls
  // back to it. Ownership is stored by id and does not depend on the order.
  static const std::vector<CharacterLook> looks = {
      {"Knight", "Knight", 0, {}},
      {"Ranger", "Ranger", 150,
       {{"Torso", nullptr, "Moss"}, {"Helmet", "Wedge", "Leaf"}, {"Shield", nullptr, "Wood"}}},
      {"Miner", "Miner", 300,
       {{"Torso", nullptr, "Sand"}, {"Helmet", "Sphere", "Gold"}, {"Shield", "Cylinder", "Metal"}}},
      {"FrostMage", "Frost Mage", 500,
       {{"Torso", "Cylinder", "WaterBlue"}, {"Helmet", "Wedge", "Glass"}, {"Shield", nullptr, "Glass"}}},
      {"Ember", "Ember", 800,
       {{"Torso", nullptr, "FireOrange"}, {"Head", nullptr, "RedHazard"}, {"Helmet", nullptr, "DarkStone"},
        {"Shield", nullptr, "DarkStone"}}},
      {"Golem", "Golem", 1200,
       {{"Torso", nullptr, "Stone"}, {"Head", "Box", "Stone"}, {"Helmet", "Box", "Moss"}, {"Shield", "Box", "DarkStone"},
        {"FootLeft", nullptr, "Stone"}, {"FootRight", nullptr, "Stone"}}},
      {"Royal", "Royal", 2000,
       {{"Torso", nullptr, "PotClay"}, {"Helmet", "Wedge", "Gold"}, {"Shield", nullptr, "Gold"},
        {"FootLeft", nullptr, "Gold"}, {"FootRight", nullptr, "Gold"}}},
  };
  return looks;
}

int Characters::IndexOf(std::string_view id) {
  const auto& all = All();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (id == all[i].id) return int(i);
  return -1;
}

int Characters::Purse() {
  const int gold = PersistentStore::GetInt(kPurseKey, 0);
  return gold < 0 ? 0 : gold;
}

void Characters::Earn(int gold) {
  if (gold <= 0 || BestRun::IsReplaying()) return;
  const int purse = Purse();
  // Comparing with the room left avoids overflowing the sum. With 2147483000 in the purse there is
  // room for 647, so earning 1000 sets it to 2147483647.
  PersistentStore::SetInt(kPurseKey, gold > INT_MAX - purse ? INT_MAX : purse + gold);
}

bool Characters::Owns(int index) {
  const auto& all = All();
  if (index < 0 || index >= int(all.size())) return false;
  // Only a stored 1 counts as owned; a free look needs no entry.
  return all[std::size_t(index)].price == 0 || PersistentStore::GetInt(OwnedKey(all[std::size_t(index)]), 0) == 1;
}

bool Characters::Buy(int index) {
  if (index < 0 || index >= int(All().size()) || Owns(index)) return false;
  const CharacterLook& look = All()[std::size_t(index)];
  const int purse = Purse();
  if (purse < look.price) return false;
  // The price check above keeps this at 0 or more: 400 gold less the Miner's 300 leaves 100. Both
  // values are set before KeepStore, so the payment and the ownership are kept together.
  PersistentStore::SetInt(kPurseKey, purse - look.price);
  PersistentStore::SetInt(OwnedKey(look), 1);
  KeepStore();  // gold spent is kept at once
  return true;
}

int Characters::Chosen() {
  const int chosen = PersistentStore::GetInt(kChosenKey, 0);
  // Owns also rejects an index out of range, so a bad stored value gives the knight.
  return Owns(chosen) ? chosen : 0;
}

bool Characters::Choose(int index) {
  if (!Owns(index)) return false;
  PersistentStore::SetInt(kChosenKey, index);
  KeepStore();
  return true;
}

void Characters::Dress(SceneObject& figure, int index) {
  if (index < 0 || index >= int(All().size())) return;
  // Parts a look does not list keep what they wear, so the figure should start as the plain
  // knight: a Golem dressed again as Ranger would keep its stone head.
  for (const CharacterPart& p : All()[std::size_t(index)].parts) {
    SceneObject* part = FindPart(figure, p.part);
    auto* drawer = part ? part->GetComponent<MeshDrawer>() : nullptr;
    // A figure lacking the part, or a part without a drawer, is skipped and the rest is still
    // dressed.
    if (!drawer) continue;
    if (p.mesh)
      if (auto mesh = Mesh::Named(p.mesh)) drawer->mesh = mesh;
    if (p.material)
      if (auto material = Material::Named(p.material)) drawer->material = material;
  }
}

}  // namespace grel
