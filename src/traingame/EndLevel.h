#pragma once
// Passes a level's end on to whatever the designer chose: calls the named method (no argument)
// on the first of the target object's components that has it.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace grel {

class EndLevel : public Behaviour {
 public:
  Ref<SceneObject> nextLevelTargetObject;
  std::string nextLevelFunctionName;

  void NextLevel();
};

}  // namespace grel
