/*
 * Searches for the font files once, opens them on demand per size, boldness and outline, and turns
 * text into coverage bytes. Render is the main way in: Available runs the search on its first
 * call, then FontFor gives a cached or newly opened font. The library owns the open fonts and
 * closes them itself, so their pointers are only borrowed.
 */
#include "platform/ui/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"

namespace grel {
namespace {

bool gWarnedNoFont = false;

bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  // The error code overload makes a path that cannot be examined count as absent instead of
  // throwing.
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
  // The fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (Open& o : open_) TTF_CloseFont(o.font);
  if (initialised_) TTF_Quit();
}

std::vector<std::filesystem::path> FontLibrary::Candidates(bool bold) {
  const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<std::filesystem::path> out;
  // The shipped file goes first because Find takes the first candidate that exists, so it wins
  // over a system copy.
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
    // Set before the search and whatever its result, so a failed search is not repeated on every
    // text; a font installed later goes unnoticed by this library.
    searched_ = true;
    regular_ = Find(false);
    bold_ = Find(true);
    // Either weight stands in for a missing other, so from here on both paths are set or neither
    // is. That is why checking regular_ alone is enough below.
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

_TTF_Font* FontLibrary::FontFor(int size, bool bold, int outline) {
  // A counter of requests serves as the clock for lastUsed: the smallest value marks the font left
  // alone the longest.
  ++uses_;
  for (Open& o : open_)
    if (o.size == size && o.bold == bold && o.outline == outline) {
      o.lastUsed = uses_;
      return o.font;
    }
  // Needs an earlier Available() that returned true, as Render makes sure of; without it these
  // optionals may be empty.
  const std::filesystem::path& path = bold ? *bold_ : *regular_;
  TTF_Font* font = TTF_OpenFont(path.string().c_str(), size);
  if (!font) {
    Log::Error("Interface: cannot open the font " + path.string() + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  // Room is made only after the new font has opened, so a failed opening costs no cached one. With
  // 24 open, the 25th closes the least recently used, and pointers to that one become invalid.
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
  // Cleared first, so a failed call leaves an empty bitmap and not the previous text.
  out = {};
  if (text.empty() || pixelSize < 1 || !Available()) return false;
  TTF_Font* font = FontFor(pixelSize, bold, std::max(outline, 0));
  if (!font) return false;
  // The alignment is a setting of the font and not part of the cache key, so the last text drawn
  // with this font may have left another one.
  TTF_SetFontWrappedAlign(font, WrappedAlign(align));
  // White glyphs: only their coverage is kept, the colour is given when drawing.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!rendered) return false;
  // In this format alpha is the top byte of each 32-bit pixel value, which is what the shift by 24
  // below takes out.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) return false;
  out.width = argb->w;
  out.height = argb->h;
  out.coverage.resize(std::size_t(out.width) * std::size_t(out.height));
  SDL_LockSurface(argb);
  for (int y = 0; y < out.height; ++y) {
    // A surface row may be padded beyond its pixels, so its start comes from the pitch, while the
    // coverage rows are packed without gaps.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                             std::size_t(y) * std::size_t(argb->pitch));
    for (int x = 0; x < out.width; ++x) out.coverage[std::size_t(y) * std::size_t(out.width) + std::size_t(x)] = std::uint8_t(row[x] >> 24);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace grel
