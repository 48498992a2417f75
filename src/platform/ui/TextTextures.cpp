/*
 * Keeps rendered text on the GPU between frames. Get looks up a key built from everything that
 * shapes the bitmap, and on a miss renders into a reused scratch bitmap and uploads it. EndFrame
 * advances the clock that ages the entries, so it belongs once at the end of each frame.
 */
#include "platform/ui/TextTextures.h"

namespace grel {

TextTextures::~TextTextures() {
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.name);
}

const TextTextures::Texture* TextTextures::Get(const std::string& text, int pixelSize, bool bold, int outline,
                                               TextAlign align) {
  // The free text comes last, after the bar, so its characters cannot be mistaken for the other
  // fields; bold at 24 pixels with outline 2 starts with "24b2a".
  std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(outline) + "a" +
                    std::to_string(int(align)) + "|" + text;
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  // Failures are not remembered, so the same text is tried again on the next call.
  if (!fonts_.Render(text, pixelSize, bold, outline, align, scratch_)) return nullptr;
  Texture t;
  t.width = scratch_.width;
  t.height = scratch_.height;
  t.lastUsed = frame_;
  glGenTextures(1, &t.name);
  glBindTexture(GL_TEXTURE_2D, t.name);
  // Coverage rows are packed bytes; under GL's default alignment of 4, a width such as 13 would be
  // read skewed. The default is put back after the upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width, t.height, 0, GL_RED, GL_UNSIGNED_BYTE, scratch_.coverage.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Text is drawn on whole pixels at its own size: nearest keeps it as sharp as it was rendered.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Later insertions do not move the map's elements, so the pointer holds until EndFrame erases
  // the entry.
  return &textures_.emplace(std::move(key), t).first->second;
}

void TextTextures::EndFrame() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A texture last used in frame 10 goes at the end of frame 100.
    if (frame_ - it->second.lastUsed >= kKeepFrames) {
      glDeleteTextures(1, &it->second.name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace grel
