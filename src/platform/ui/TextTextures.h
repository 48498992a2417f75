#pragma once
// GL textures of rendered text, one per (text, pixel size, boldness, outline, alignment), kept
// while they are drawn and freed after kKeepFrames frames unused. They hold coverage only (one
// red channel): the colour and alpha come with each quad, so a fading or recoloured label
// reuses its texture. Needs a current GL context.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/render/Gl.h"

#include "platform/ui/FontLibrary.h"

namespace grel {

class TextTextures {
 public:
  static constexpr std::uint64_t kKeepFrames = 90;

  struct Texture {
    GLuint name = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };

  explicit TextTextures(FontLibrary& fonts) : fonts_(fonts) {}
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // The texture of that text, made now if needed; null when nothing can be rendered.
  const Texture* Get(const std::string& text, int pixelSize, bool bold, int outline, TextAlign align);
  // Ends a frame: frees what was not used for kKeepFrames frames.
  void EndFrame();
  std::size_t Count() const { return textures_.size(); }

 private:
  FontLibrary& fonts_;
  std::unordered_map<std::string, Texture> textures_;
  std::uint64_t frame_ = 0;
  TextBitmap scratch_;
};

}  // namespace grel
