#pragma once
// The dungeon modes' main camera: high over the board's side, looking down across it.
#include <string>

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

// The start of a scene file for a dungeon board: the same camera, over the board's row z =
// `cameraZ`, and the event hub and object pool of this scene alone.
inline std::string DungeonSceneHead(float cameraZ) {
  return R"(objects:
  - name: Main Camera
    tag: MainCamera
    position: [19.3, 19, )" + std::to_string(cameraZ) + R"(]
    euler: [55, -90, 0]
    components: [{type: Camera}]
  - name: GrelManager
    components: [{type: GrelManager, isPersistant: false}]
  - name: GrelObjectPool
    components: [{type: GrelObjectPool, isPersistant: false}]
)";
}

}  // namespace grel::test
