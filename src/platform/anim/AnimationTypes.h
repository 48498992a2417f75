#pragma once
namespace grel {

// Registers Animator with its fields (controller by name, speed) and its methods SetTrigger
// and ResetTrigger by name.
void RegisterAnimationTypes();

}  // namespace grel
