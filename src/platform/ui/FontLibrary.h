#pragma once
// The interface's fonts (DejaVu Sans, regular and bold) through SDL_ttf, and text rendered into
// coverage bitmaps. Needs no window or GL. The font files are looked for under the resources
// folder (Fonts/) and then where Linux systems keep DejaVu; without any, one warning is logged
// and no text is rendered.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiText.h"

struct _TTF_Font;

namespace grel {

// One byte of coverage (0 empty .. 255 covered) per pixel, rows from the top.
struct TextBitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;
};

// How a label is set in its box: the pixel size, and the text with the line breaks it needs.
struct TextFit {
  int pixelSize = 0;
  std::string text;
  Vec2 size{0.0f, 0.0f};  // the block's measured pixels (as Render makes it)
  bool fits = false;      // inside the box; false when even the floor size wrapped overflows
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // True when a font file was found and opens.
  bool Available();
  // Renders one or more lines ("\n") at a pixel size, lines aligned to each other by `align`.
  // With outline > 0 it renders the glyphs' outline rings instead, `outline` pixels wide, in a
  // bitmap 2 × outline larger each way that lies over the plain text's when offset by
  // (−outline, −outline). False for empty text, a size below 1, or no font.
  bool Render(const std::string& text, int pixelSize, bool bold, int outline, TextAlign align, TextBitmap& out);
  // The pixels the text takes at that size, lines as given; false as Render.
  bool Measure(const std::string& text, int pixelSize, bool bold, Vec2& size);
  // Sets the text in a box of `box` pixels: on its own lines at the largest size from
  // `pixelSize` down to `minPixelSize` at which it fits; failing that, wrapped at its spaces at
  // the largest such size whose lines fit; failing that, wrapped at the floor size (fits false).
  // A word wider than the box stays whole. Without a font the text comes back unchanged.
  TextFit Fit(const std::string& text, int pixelSize, int minPixelSize, bool bold, Vec2 box);

  // Where the font files may be, best first.
  static std::vector<std::filesystem::path> Candidates(bool bold);
  static std::optional<std::filesystem::path> Find(bool bold);
  // Fonts kept open at once; the least recently used is closed beyond it.
  static constexpr std::size_t kMaxOpenFonts = 24;

 private:
  struct Open {
    int size;
    bool bold;
    int outline;
    _TTF_Font* font;
    std::uint64_t lastUsed;
  };
  _TTF_Font* FontFor(int size, bool bold, int outline);

  bool initialised_ = false;
  bool searched_ = false;
  std::optional<std::filesystem::path> regular_, bold_;
  std::vector<Open> open_;
  std::uint64_t uses_ = 0;
  // Fits asked for before; a label keeps asking the same each frame.
  std::unordered_map<std::string, TextFit> fits_;
  static constexpr std::size_t kMaxFits = 2048;
};

// A label set in its element's rect: its sizes in pixels where it is placed, the room an
// outline or a shadow takes kept clear, shrunk no further than minFontSize at the canvas's scale.
TextFit FitLabel(FontLibrary& fonts, const UiText& label, const UiPlacement& placement);

}  // namespace grel
