#pragma once
// The dungeon modes' main camera: high over the board's side, looking down across it.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace grel::test {

inline Camera& AddDungeonCamera(World& world) {
  SceneObject* eye = world.CreateObject("Main Camera");
  eye->SetTag("MainCamera");
  eye->GetTransform().SetPosition({19.3f, 19, 0});
  eye->GetTransform().SetEuler({55, -90, 0});
  auto* camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 50;
  return *camera;
}

}  // namespace grel::test
