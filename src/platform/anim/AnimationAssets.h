#pragma once
// The engine's generic animations, added to the asset libraries by name:
//   controller "CharacterController": states "Idle" (a gentle bob of the child "Body"), "Walk"
//     (a quicker bob with a forward lean) and "Jump" (a 0.2 s hop arc up 0.6 and down, then
//     back to "Idle"), entered from any state by the triggers "Idle", "Walk" and "Jump";
//     clips "CharacterIdle", "CharacterWalk", "CharacterJump".
//   controller "FloatingText": state "Rise" playing clip "FloatingTextRise" (1 s, the object
//     itself rises 1.5 units and stays there).
// All of these clips are relative, so they move their targets from wherever they were placed.
namespace grel {

// Adds each asset the libraries do not hold yet; calling again changes nothing.
void RegisterAnimationAssets();

}  // namespace grel
