#pragma once
// What the player hears as a whole: the master volume of the current sound back end.
namespace grel {

class MasterVolume {
 public:
  // 0 (silent) to 1 (full).
  static float Get();
  // Values outside 0..1 are clamped.
  static void Set(float volume);
};

}  // namespace grel
