/*
 * Checks the game manager each frame and switches its own object off once GameEnd is set, changing
 * nothing while there is no manager.
 */
#include "traingame/ShownWhileRacing.h"

#include "platform/core/SceneObject.h"
#include "traingame/GameManager.h"

namespace grel {

void ShownWhileRacing::OnFrame() {
  GameManager* manager = GameManager::instance.Get();
  if (manager && manager->GameEnd) GetSceneObject().SetActive(false);
}

}  // namespace grel
