/*
 * Checks the enemy templates' colliders by geometry alone, with no frame run: boxes are taken from
 * the templates, moved to where a neighbour would stand and tested for overlap. BodyBox gives the
 * standing character's box and HurtingParts the enemy's weapon boxes, and together they tell whom
 * an enemy can reach. The last test does the same with the slime's shot placed at its muzzle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Body.h"
#include "support/GameWorld.h"
#include "tileworld/GrelAIController.h"
#include "tileworld/Slime.h"

namespace grel {
namespace {

// Where a neighbour stands, seen from an enemy facing +z on a board of 2-unit cells.
struct Neighbour {
  const char* name;
  // Two units are one cell, so {2, 0, -2} is one cell to the right and one behind, and {0, 0, 4}
  // is two cells ahead.
  Vec3 offset;
};
const Neighbour kNeighbours[] = {
    {"front", {0, 0, 2}},       {"back", {0, 0, -2}},       {"left", {-2, 0, 0}},
    {"right", {2, 0, 0}},       {"frontLeft", {-2, 0, 2}},  {"backRight", {2, 0, -2}},
    {"twoAhead", {0, 0, 4}},    {"twoAside", {4, 0, 0}},
};

// Moves a copy of the box, not the template, so the template can be measured again for the next
// neighbour. Only the place changes: the neighbour faces the same way as the enemy.
OrientedBox BodyBox(const std::string& templatePath, const Vec3& offset) {
  SceneObject* root = TemplateStore::Load(templatePath);
  EXPECT_NE(root, nullptr) << templatePath;
  OrientedBox box = root->GetComponent<BoxCollider>()->WorldBox();
  box.center += offset;
  return box;
}

// A part counts as hurting by its tag, not by its name or place; a weapon left without the tag
// would be missing from the checks below.
std::vector<BoxCollider*> HurtingParts(SceneObject& root) {
  std::vector<BoxCollider*> parts;
  for (BoxCollider* box : root.FindAllInChildren<BoxCollider>(true))
    if (box->GetSceneObject().HasTag("DungeonWeapon")) parts.push_back(box);
  return parts;
}

TEST(EnemyTemplatesTest, EachKindReachesThePlayerOnlyOnItsOwnSidesAndNeverAnotherEnemy) {
  test::GameWorld game;
  const struct {
    const char* path;
    GrelAIController::TargetType type;
    std::vector<std::string> reaches;  // neighbours whose player body a hurting part overlaps
  } cases[] = {
      {"Templates/Characters/Chaser", GrelAIController::TargetType::Type1, {"front", "back", "left", "right"}},
      {"Templates/Characters/Ambusher", GrelAIController::TargetType::Type2, {"front"}},
      {"Templates/Characters/Wanderer", GrelAIController::TargetType::Type3, {"left", "right"}},
      {"Templates/Characters/Slime", GrelAIController::TargetType::Type1, {}},  // it shoots instead
  };
  const char* enemies[] = {"Templates/Characters/Chaser", "Templates/Characters/Ambusher",
                           "Templates/Characters/Wanderer", "Templates/Characters/Slime"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SceneObject* root = TemplateStore::Load(c.path);
    ASSERT_NE(root, nullptr);
    auto* enemy = root->GetComponent<GrelAIController>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->targetType, c.type);
    EXPECT_FALSE(enemy->activate) << "the mode or a spawn point switches it on";
    EXPECT_TRUE(enemy->deathPE) << "its own death effect";
    EXPECT_TRUE(enemy->walkSound || enemy->jumpSound) << "step sounds";
    EXPECT_TRUE(enemy->myAnimator && enemy->myAnimator->controller) << "idle and walk animations";

    std::vector<std::string> reached;
    for (const Neighbour& n : kNeighbours) {
      const OrientedBox player = BodyBox("Templates/Characters/Player", n.offset);
      bool hit = false;
      for (BoxCollider* part : HurtingParts(*root)) {
        EXPECT_TRUE(part->isTrigger);
        // On a body of its own: what it touches is never taken for a hit on the enemy itself.
        EXPECT_NE(part->GetSceneObject().GetComponent<Body>(), nullptr) << part->GetSceneObject().Name();
        hit = hit || part->WorldBox().Overlaps(player, 0.05f);
        // The enemy's own kind is in the list too, since two of a kind can stand side by side.
        for (const char* other : enemies)
          EXPECT_FALSE(part->WorldBox().Overlaps(BodyBox(other, n.offset), 0))
              << part->GetSceneObject().Name() << " reaches the " << other << " at " << n.name;
      }
      // Names are added in the order of kNeighbours and compared as a list, so a case's reaches
      // have to keep that order: front, back, left, right.
      if (hit) reached.push_back(n.name);
    }
    EXPECT_EQ(reached, c.reaches);
  }
}

TEST(EnemyTemplatesTest, TheSlimesMuzzleIsClearOfItsOwnBodyAndItsShotHurts) {
  test::GameWorld game;
  SceneObject* root = TemplateStore::Load("Templates/Characters/Slime");
  ASSERT_NE(root, nullptr);
  auto* slime = root->GetComponent<Slime>();
  ASSERT_NE(slime, nullptr);
  ASSERT_TRUE(slime->barrel && slime->bullet);
  SceneObject& shot = slime->bullet->GetSceneObject();
  EXPECT_TRUE(shot.HasTag("DungeonWeapon"));
  auto* shotBox = shot.GetComponent<BoxCollider>();
  ASSERT_NE(shotBox, nullptr);
  EXPECT_TRUE(shotBox->isTrigger);
  ASSERT_NE(shot.GetComponent<Body>(), nullptr);
  EXPECT_TRUE(shot.GetComponent<Body>()->isKinematic);
  // The shot's box as measured in its own template, moved by the barrel's position, gives the
  // place where the shot starts; the slime itself stays where its template puts it.
  OrientedBox fired = shotBox->WorldBox();
  fired.center += slime->barrel->Position();
  EXPECT_FALSE(fired.Overlaps(root->GetComponent<BoxCollider>()->WorldBox(), 0)) << "it would hit the slime";
  EXPECT_TRUE(fired.Overlaps(BodyBox("Templates/Characters/Player", {0, 0, 1.5f}), 0.05f))
      << "at the height of a standing player";
}

}  // namespace
}  // namespace grel
