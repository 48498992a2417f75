#pragma once
// The player's settings, kept in the persistent store and written the moment they change:
// the master volume (the floor mode's slider), the music and effects volumes on top of it, and
// "reduced motion". Missing,
// damaged or out-of-range entries read as the defaults, never as an error the player sees.
//
// Keys (integers): "MasterVolume", "MusicVolume" and "EffectsVolume" in percent (0..100),
// "ReducedMotion" 0 or 1.
namespace grel {

class GameSettings {
 public:
  static constexpr const char* kMasterVolumeKey = "MasterVolume";
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
  static constexpr const char* kReducedMotionKey = "ReducedMotion";
  static constexpr int kDefaultMasterPercent = 100;
  static constexpr int kDefaultMusicPercent = 70;
  static constexpr int kDefaultEffectsPercent = 100;

  // 0..1, read from the store each time (cheap: the store lives in memory).
  static float MasterVolume();
  static float MusicVolume();
  static float EffectsVolume();
  static bool ReducedMotion();

  // Store the value, write the store to disk and apply it at once.
  static void SetMasterVolume(float volume);
  static void SetMusicVolume(float volume);
  static void SetEffectsVolume(float volume);
  static void SetReducedMotion(bool reduced);

  // Hands every stored setting to the master volume, the sound groups and the motion switch (at
  // start-up, and on coming home: a mode may have left the master volume mid-fade).
  static void Apply();

 private:
  static int Percent(const char* key, int fallback);
  static void StorePercent(const char* key, float volume);
};

}  // namespace grel
