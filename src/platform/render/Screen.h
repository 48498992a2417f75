#pragma once
// The size of the screen the main camera draws to, in pixels (the window's drawable size, so on
// a high-density display it counts physical pixels). With no window it is a virtual screen,
// 1280 x 720 unless set otherwise; the window updates it whenever it is resized.
namespace grel {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int Width();
  static int Height();
  // Sizes below one pixel are raised to one, so aspect ratios stay finite.
  static void SetSize(int width, int height);
  static float Aspect() { return float(Width()) / float(Height()); }
};

}  // namespace grel
