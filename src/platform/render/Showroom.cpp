/*
 * Fills a world with a fixed scene, mostly by calling Solid, which makes one object with one mesh
 * drawer. Camera and sun come first, then the board, the single meshes, the composites and a row
 * of swatches taken from the palette. Heights are chosen by hand so that pieces rest on each
 * other, so moving or scaling one usually means adjusting its neighbours.
 */
#include "platform/render/Showroom.h"

#include <memory>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LightTurner.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Palette.h"
#include "platform/render/ParticleBurst.h"

namespace grel {
namespace {

// Position and scale are local to the parent, or world values when there is none. Names need not
// be unique: each tile is called "Tile". The object is returned so that callers can parent to it,
// turn it or add components.
SceneObject* Solid(World& world, const std::string& name, const std::shared_ptr<Mesh>& mesh, const std::string& material,
                  const Vec3& position, const Vec3& scale = Vec3(1), Transform* parent = nullptr) {
  SceneObject* go = world.CreateObject(name, parent);
  go->GetTransform().SetLocalPosition(position);
  go->GetTransform().SetLocalScale(scale);
  auto* r = go->AddComponent<MeshDrawer>();
  r->mesh = mesh;
  r->material = Material::Named(material);
  return go;
}

}  // namespace

void BuildShowroom(World& world) {
  const auto box = Mesh::Named("Box"), cylinder = Mesh::Named("Cylinder"), sphere = Mesh::Named("Sphere");
  const auto wedge = Mesh::Named("Wedge"), plane = Mesh::Named("Plane");

  SceneObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  // Looking 55 degrees down from height 12, the middle of the view meets the ground about 8.4
  // units ahead, near x = 0.1.
  cameraObject->GetTransform().SetPosition({8.5f, 12.0f, 0.0f});
  cameraObject->GetTransform().SetEuler({55, -90, 0});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 50;
  camera->backgroundColor = Palette::Hex("#F2D9B8");

  SceneObject* sun = world.CreateObject("Sun");
  sun->GetTransform().SetEuler({48, -35, 0});
  sun->AddComponent<Light>();
  // At this rate a full turn takes 18 seconds.
  sun->AddComponent<LightTurner>()->degreesPerSecond = 20;

  // The stage: a board of grass tiles on a stone plinth, with a pond.
  Solid(world, "Plinth", box, "DarkStone", {-1.0f, -0.6f, 0.0f}, {10.6f, 0.8f, 18.6f});
  // The board stays at the origin, so tile positions are world positions too. Rows run from x =
  // -5.5 to 3.5 and columns from z = -8.5 to 8.5, which centres them on the plinth at x = -1. The
  // 0.96 scale leaves thin gaps between neighbours one unit apart.
  SceneObject* board = world.CreateObject("Board");
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 18; ++column)
      Solid(world, "Tile", box, (row + column) % 2 ? "Moss" : "Grass", {float(row) - 5.5f, -0.1f, float(column) - 8.5f},
            {0.96f, 0.2f, 0.96f}, &board->GetTransform());
  // Raised slightly so that it does not share a depth with the tile tops and flicker.
  Solid(world, "Pond", plane, "WaterBlue", {1.6f, 0.02f, 6.8f}, {2.2f, 1, 3.0f});

  // The primitives along the front row, left to right on screen.
  Solid(world, "Showcase Box", box, "PotClay", {1.5f, 0.5f, -6.0f});
  Solid(world, "Showcase Cylinder", cylinder, "Wood", {1.5f, 0.5f, -3.6f});
  Solid(world, "Showcase Sphere", sphere, "PlayerBlue", {1.5f, 0.5f, -1.2f});
  Solid(world, "Showcase Wedge", wedge, "Stone", {1.5f, 0.5f, 1.2f});
  Solid(world, "Showcase Plane", plane, "RedHazard", {1.5f, 0.01f, 3.4f}, {1.4f, 1, 1.4f});
  Solid(world, "Glass Box", box, "Glass", {1.6f, 0.6f, 6.8f}, Vec3(1.2f));

  // Composites: a tree of two renderers, an enemy with eyes, a merged pot with a coin.
  SceneObject* tree = world.CreateObject("Tree");
  tree->GetTransform().SetPosition({-3.8f, 0, -6.5f});
  Solid(world, "Trunk", cylinder, "Wood", {0, 0.6f, 0}, {0.35f, 1.2f, 0.35f}, &tree->GetTransform());
  Solid(world, "Crown", sphere, "Leaf", {0, 1.7f, 0}, {1.5f, 1.4f, 1.5f}, &tree->GetTransform());

  // The eyes are children and inherit the 0.9 scale: their local x of 0.5 ends up 0.45 from the
  // enemy's centre, on the +x side that faces the camera.
  SceneObject* enemy = Solid(world, "Enemy", box, "EnemyGreen", {-1.0f, 0.45f, -3.0f}, {0.9f, 0.9f, 0.9f});
  for (float side : {-0.22f, 0.22f})
    Solid(world, "Eye", box, "Cream", {0.5f, 0.15f, side}, {0.08f, 0.2f, 0.16f}, &enemy->GetTransform());

  SceneObject* pot = Solid(world, "Pot", Mesh::Named("Pot"), "PotClay", {-1.0f, 0.5f, 0.5f});
  // The quarter turn about z lays the thin local y axis along world x, so the coin stands on edge.
  Solid(world, "Coin", cylinder, "Gold", {-1.0f, 0.7f, 2.4f}, {0.6f, 0.1f, 0.6f})->GetTransform().SetEuler({0, 0, 90});
  auto* burst = pot->AddComponent<ParticleBurst>();
  burst->loop = true;
  burst->lifetime = 1.2f;
  burst->burstCount = 30;
  burst->startSpeed = 5.0f;
  burst->startColor = Palette::Hex("#FFE08A");
  burst->endColor = Palette::Hex("#E8541E00");

  // A spawner's pillar with its lights, and a hazard strip.
  Solid(world, "Pillar", cylinder, "Metal", {-3.8f, 0.9f, 3.5f}, {0.9f, 1.8f, 0.9f});
  // With meshes one unit high, the pillar ends at 1.8, just where this 0.2 high ring begins.
  Solid(world, "Lights", cylinder, "SpawnLight", {-3.8f, 1.9f, 3.5f}, {1.0f, 0.2f, 1.0f});
  Solid(world, "Spikes", wedge, "RedHazard", {-1.0f, 0.25f, 4.6f}, {0.9f, 0.5f, 0.9f});

  // Every palette material as a swatch along the back of the stage.
  const auto& entries = Palette::Entries();
  const int count = int(entries.size());
  for (int i = 0; i < count; ++i) {
    // Spreads the swatches evenly from z = -8 to 8 whatever their number: five entries would stand
    // 4 units apart.
    const float z = -8.0f + 16.0f * float(i) / float(count - 1);
    Solid(world, "Swatch " + entries[i].name, box, entries[i].name, {-5.4f, 0.3f, z}, Vec3(0.55f));
  }
}

}  // namespace grel
