#pragma once
// The player's "reduced motion" choice, read by whatever moves or flashes for show: the screen
// does not shake, interface slides are shorter, and nothing flashes more than kMaxFlashesPerSecond
// times a second. What the game needs to work (a board sliding in, a character stepping) is
// left as it is.
namespace grel {

class Motion {
 public:
  static constexpr float kMaxFlashesPerSecond = 3.0f;
  // How much shorter an interface slide is under reduced motion.
  static constexpr float kSlideFactor = 0.35f;

  static bool Reduced();
  static void SetReduced(bool reduced);

  // A blink or flash rate (full on-off cycles a second) as it may be shown.
  static float FlashRate(float perSecond);
  // The shortest period (seconds) one on-off cycle of a flash may take; 0 when anything goes.
  static float MinFlashPeriod();
  // The length of an interface slide of `seconds` as it may be shown.
  static float SlideSeconds(float seconds);
  // How far the screen may shake (a factor on the wanted shake: 0 or 1).
  static float ShakeFactor();
};

}  // namespace grel
