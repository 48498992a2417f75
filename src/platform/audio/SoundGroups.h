#pragma once
// The player's two volumes, music and effects, on top of the master volume: every sound source
// belongs to one group and plays at its own volume times its group's. While the game is held
// (a pause, a lost focus) the sources fall silent; interface clicks still sound, so the panel
// that holds the game answers the player's taps.
namespace grel {

enum class SoundGroup { Effects, Music };

class SoundGroups {
 public:
  // 0..1 (clamped); sounds already playing follow at once.
  static float Volume(SoundGroup group);
  static void SetVolume(SoundGroup group, float volume);
  // Silences every source of both groups, or lets them be heard again.
  static void SetHeld(bool held);
  static bool Held();
  // What a source of the group plays at for a volume of its own (0 while held).
  static float Effective(SoundGroup group, float sourceVolume);
  // What an interface sound plays at: the effects volume, held or not.
  static float Interface(float volume);
  // Back to full volumes, not held (tests).
  static void Reset();
};

}  // namespace grel
