#pragma once
// The enemies' looks and motions, added to the asset libraries by name so their templates can
// name them:
//   materials "BruteCrimson", "Bone", "SnapperPurple", "SnapperShell", "BearerRobe",
//     "LanternGlow", "SlimeJelly", "SlimeGlow" (the slime's shot), "BoltGlow" (a shooter's bolt);
//   controllers "BruteController", "SnapperController", "BearerController", "SlimeController",
//     each with the states "Idle", "Walk" and "Jump" entered by the triggers of those names
//     from any state (the hop goes back to "Idle" by itself). Their clips are relative and
//     move the child "Body" (and, for the snapper, "Body/ClawLeft" and "Body/ClawRight"; for
//     the bearer, "Body/Yoke").
namespace grel {

// Adds each asset the libraries do not hold yet; calling again changes nothing.
void RegisterEnemyAssets();

}  // namespace grel
