/*
 * Looks the method up by name at call time, so a misspelt name shows up only as a logged warning,
 * while an unset target is ignored silently.
 */
#include "traingame/EndLevel.h"

#include "platform/core/Events.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace grel {

void EndLevel::NextLevel() {
  if (!nextLevelTargetObject) return;
  Component* owner = FindMethodOwner(*nextLevelTargetObject, nextLevelFunctionName);
  if (!owner) {
    Log::Warning("EndLevel: \"" + nextLevelTargetObject->Name() + "\" has no method \"" + nextLevelFunctionName + "\"");
    return;
  }
  TypeRegistry::Invoke(*owner, nextLevelFunctionName);
}

}  // namespace grel
