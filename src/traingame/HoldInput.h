#pragma once
// The race's one control: holding. A finger, the left mouse button, the space bar or the up
// arrow all count, so the same car drives on a phone and at a desk.
namespace grel {

struct HoldInput {
  // Something is holding now.
  static bool Held();
  // A hold ended since the last step (or frame) and no other control is holding: the space
  // bar's own short tap does not count as letting go.
  static bool Released();
};

}  // namespace grel
