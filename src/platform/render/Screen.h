#pragma once
// The size of the screen the main camera draws to, in pixels (the window's drawable size, so on
// a high-density display it counts physical pixels). With no window it is a virtual screen,
// 1280 x 720 unless set otherwise; the window updates it whenever it is resized.
//
// The safe area is the part of the screen that no notch, camera hole, rounded corner or system
// bar covers: the screen less an inset on each edge, in pixels. The desktop has none; a phone's
// host (or --safe-area) sets them. Insets larger than the screen leave a safe area of one pixel.
namespace grel {

struct ScreenInsets {
  int left = 0, bottom = 0, right = 0, top = 0;  // pixels
  bool operator==(const ScreenInsets&) const = default;
};

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int Width();
  static int Height();
  // Sizes below one pixel are raised to one, so aspect ratios stay finite.
  static void SetSize(int width, int height);
  static float Aspect() { return float(Width()) / float(Height()); }

  // Negative insets count as 0.
  static void SetSafeInsets(const ScreenInsets& insets);
  static ScreenInsets SafeInsets();
  // Counts up whenever the size or the insets change, so layouts and cameras that depend on the
  // screen can tell they are stale without comparing sizes.
  static unsigned Generation();
};

}  // namespace grel
