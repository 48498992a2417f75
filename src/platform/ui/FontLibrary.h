#pragma once
// The interface's fonts (DejaVu Sans, regular and bold) through SDL_ttf, and text rendered into
// coverage bitmaps. Needs no window or GL. The font files are looked for under the resources
// folder (Fonts/) and then where Linux systems keep DejaVu; without any, one warning is logged
// and no text is rendered.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UiText.h"

struct _TTF_Font;

namespace grel {

// One byte of coverage (0 empty .. 255 covered) per pixel, rows from the top.
struct TextBitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;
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
};

}  // namespace grel
