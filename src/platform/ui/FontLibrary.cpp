/*
 * Finds the font files, keeps opened fonts in a small cache, and uses them to measure, wrap and
 * draw text. Render and Measure both go through Available, which searches for the files once, and
 * then FontFor, which opens a font or reuses one. Fit calls Measure repeatedly at falling sizes
 * and remembers the answer, and FitLabel turns a label's reference units into the pixels Fit works
 * in. The font pointers belong to the cache, and a later FontFor call may close one, so they are
 * not to be kept.
 */
#include "platform/ui/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"

namespace grel {
namespace {

// Shared by all libraries in the process, so a second one without fonts does not repeat the
// warning.
bool gWarnedNoFont = false;

bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

int WrappedAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

FontLibrary::FontLibrary() {
  initialised_ = TTF_Init() == 0;
  if (!initialised_) Log::Error(std::string("Interface: the font renderer does not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed before TTF_Quit, which shuts down the library they belong to.
  for (Open& o : open_) TTF_CloseFont(o.font);
  if (initialised_) TTF_Quit();
}

std::vector<std::filesystem::path> FontLibrary::Candidates(bool bold) {
  const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<std::filesystem::path> out;
  if (auto shipped = ResourceText::Locate("Fonts/" + file)) out.push_back(*shipped);
  for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
                             "/usr/share/fonts/dejavu-sans-fonts", "/usr/share/fonts/truetype",
                             "/usr/local/share/fonts"})
    out.push_back(std::filesystem::path(folder) / file);
  return out;
}

std::optional<std::filesystem::path> FontLibrary::Find(bool bold) {
  for (const auto& p : Candidates(bold))
    if (IsFile(p)) return p;
  return std::nullopt;
}

bool FontLibrary::Available() {
  if (!searched_) {
    // Set before the outcome is known, so a failed search is not repeated either; font files added
    // later go unnoticed by this library.
    searched_ = true;
    regular_ = Find(false);
    bold_ = Find(true);
    // Either weight stands in for the other, so after this both paths are set or neither is.
    // FontFor relies on that when it dereferences them.
    if (!regular_) regular_ = bold_;
    if (!bold_) bold_ = regular_;
    if (!regular_ && !gWarnedNoFont) {
      gWarnedNoFont = true;
      Log::Warning("Interface: no DejaVu Sans font found (looked in resources/Fonts and the system font folders); "
                   "text is not drawn");
    }
  }
  return initialised_ && regular_.has_value();
}

// Call only after Available has returned true. The size, weight and outline together identify a
// font, because SDL_ttf keeps size and outline as state of the font object.
_TTF_Font* FontLibrary::FontFor(int size, bool bold, int outline) {
  ++uses_;
  for (Open& o : open_)
    if (o.size == size && o.bold == bold && o.outline == outline) {
      o.lastUsed = uses_;
      return o.font;
    }
  const std::filesystem::path& path = bold ? *bold_ : *regular_;
  TTF_Font* font = TTF_OpenFont(path.string().c_str(), size);
  if (!font) {
    Log::Error("Interface: cannot open the font " + path.string() + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  // Making room comes after the open has succeeded, so a font that fails to open does not push out
  // a working one. uses_ grows with each request, which makes the smallest lastUsed the least
  // recently used.
  if (open_.size() >= kMaxOpenFonts) {
    auto oldest = std::min_element(open_.begin(), open_.end(),
                                   [](const Open& a, const Open& b) { return a.lastUsed < b.lastUsed; });
    TTF_CloseFont(oldest->font);
    open_.erase(oldest);
  }
  open_.push_back({size, bold, outline, font, uses_});
  return font;
}

bool FontLibrary::Render(const std::string& text, int pixelSize, bool bold, int outline, TextAlign align,
                         TextBitmap& out) {
  // Cleared first, so a false return leaves an empty bitmap and not the previous text.
  out = {};
  if (text.empty() || pixelSize < 1 || !Available()) return false;
  TTF_Font* font = FontFor(pixelSize, bold, std::max(outline, 0));
  if (!font) return false;
  // Alignment is state of the cached font, which labels with other alignments share, so it is set
  // before each rendering.
  TTF_SetFontWrappedAlign(font, WrappedAlign(align));
  // White glyphs: only their coverage is kept, the colour is given when drawing.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!rendered) return false;
  // In this format alpha is the top byte of each 32-bit pixel, which the shift by 24 below reads
  // out as coverage.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) return false;
  out.width = argb->w;
  out.height = argb->h;
  out.coverage.resize(std::size_t(out.width) * std::size_t(out.height));
  SDL_LockSurface(argb);
  for (int y = 0; y < out.height; ++y) {
    // Rows are stepped by pitch, in bytes, since a surface row may be padded beyond its width.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                             std::size_t(y) * std::size_t(argb->pitch));
    for (int x = 0; x < out.width; ++x) out.coverage[std::size_t(y) * std::size_t(out.width) + std::size_t(x)] = std::uint8_t(row[x] >> 24);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

bool FontLibrary::Measure(const std::string& text, int pixelSize, bool bold, Vec2& size) {
  size = Vec2(0.0f);
  if (text.empty() || pixelSize < 1 || !Available()) return false;
  TTF_Font* font = FontFor(pixelSize, bold, 0);
  if (!font) return false;
  // As the wrapped renderer lays lines out: one line skip apart, each as wide as it measures.
  int lines = 0, widest = 0;
  std::size_t from = 0;
  while (true) {
    const std::size_t end = text.find('\n', from);
    const std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    int w = 0, h = 0;
    // An empty line is not measured and adds no width, but it still counts as a line below.
    if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return false;
    widest = std::max(widest, w);
    ++lines;
    if (end == std::string::npos) break;
    from = end + 1;
  }
  // The last line takes the font's full height and the others one skip each: three lines with skip
  // 20 and height 24 give 2 * 20 + 24 = 64.
  size = {float(widest), float(TTF_FontLineSkip(font) * (lines - 1) + TTF_FontHeight(font))};
  return true;
}

namespace {

// Greedy breaking at spaces: as many words on a line as its width allows.
template <class Width>
std::string WrapWords(const std::string& text, float boxWidth, Width width) {
  std::string out;
  std::size_t from = 0;
  while (true) {
    const std::size_t end = text.find('\n', from);
    const std::string paragraph = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    std::string line;
    std::size_t at = 0;
    // Running up to and including size() lets an empty paragraph or a trailing space yield a last
    // empty word; at then passes the end and the loop stops.
    while (at <= paragraph.size()) {
      std::size_t gap = paragraph.find(' ', at);
      if (gap == std::string::npos) gap = paragraph.size();
      const std::string word = paragraph.substr(at, gap - at);
      const std::string longer = line.empty() ? word : line + " " + word;
      // If five characters fit, "aa bb cc" grows to "aa bb", then "aa bb cc" is too wide, so "aa
      // bb" is written out and "cc" starts the next line. The check for an empty line keeps an
      // overlong word whole, without a blank line before it.
      if (!line.empty() && width(longer) > boxWidth) {
        out += line + "\n";
        line = word;
      } else {
        line = longer;
      }
      at = gap + 1;
    }
    out += line;
    if (end == std::string::npos) break;
    out += "\n";
    from = end + 1;
  }
  return out;
}

}  // namespace

TextFit FontLibrary::Fit(const std::string& text, int pixelSize, int minPixelSize, bool bold, Vec2 box) {
  minPixelSize = std::clamp(minPixelSize, 1, std::max(pixelSize, 1));
  // The zero character separates the text from the numbers, so a label ending in digits cannot run
  // into its size.
  const std::string key = text + '\0' + std::to_string(pixelSize) + ' ' + std::to_string(minPixelSize) + ' ' +
                          (bold ? "b " : "r ") + std::to_string(int(box.x)) + ' ' + std::to_string(int(box.y));
  if (auto found = fits_.find(key); found != fits_.end()) return found->second;

  TextFit fit{pixelSize, text, Vec2(0.0f), false};
  auto inside = [&](Vec2 size) { return size.x <= box.x + 0.5f && size.y <= box.y + 0.5f; };
  // Sizes tried, largest first, each about a tenth smaller, ending on the floor.
  std::vector<int> sizes;
  // From 40 with a floor of 30 this tries 40, 36, 32 and then 30. When both are equal only the
  // floor is tried.
  for (float s = float(pixelSize); int(s) > minPixelSize; s *= 0.9f) sizes.push_back(int(s));
  sizes.push_back(minPixelSize);

  // Returns without storing the result, so only texts that could be measured take up room in the
  // cache.
  if (!Measure(text, pixelSize, bold, fit.size)) return fit;  // no font: nothing is drawn anyway
  bool done = false;
  for (int s : sizes) {
    Vec2 size;
    if (Measure(text, s, bold, size) && inside(size)) {
      fit = {s, text, size, true};
      done = true;
      break;
    }
  }
  // Runs only if no size fitted unwrapped. The last size is accepted even when it overflows, with
  // fits then telling whether it did.
  for (std::size_t i = 0; !done && i < sizes.size(); ++i) {
    const int s = sizes[i];
    const std::string wrapped = WrapWords(text, box.x, [&](const std::string& line) {
      Vec2 size;
      return Measure(line, s, bold, size) ? size.x : 0.0f;
    });
    Vec2 size;
    if (!Measure(wrapped, s, bold, size)) continue;
    const bool last = i + 1 == sizes.size();
    if (inside(size) || last) {
      fit = {s, wrapped, size, inside(size)};
      done = true;
    }
  }
  // The whole cache is dropped when full; labels still in use are simply fitted again on their
  // next request.
  if (fits_.size() >= kMaxFits) fits_.clear();
  fits_.emplace(key, fit);
  return fit;
}

TextFit FitLabel(FontLibrary& fonts, const UiText& label, const UiPlacement& placement) {
  const float units = placement.unitScale.y;
  const int pixelSize = int(std::lround(label.fontSize * units));
  // The floor holds on the canvas's own scale: a group shrunk to fit never takes text below it.
  const int floor = std::min(pixelSize, int(std::lround(label.minFontSize * placement.canvasScale)));
  float effect = 0.0f;
  // An outline takes room on both sides, a shadow on one. At effectSize 4 and 0.5 pixels per unit,
  // that is 4 pixels for an outline and 2 for a shadow.
  if (label.effect == TextEffect::Outline) effect = 2.0f * std::max(1.0f, std::round(label.effectSize * units));
  else if (label.effect == TextEffect::Shadow) effect = std::max(1.0f, std::round(label.effectSize * units));
  const Vec2 box = glm::max(placement.rect.size - Vec2(effect), Vec2(0.0f));
  return fonts.Fit(label.text, pixelSize, floor, label.bold, box);
}

}  // namespace grel
