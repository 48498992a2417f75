#pragma once
// Draws the interface of a world over the frame: every active canvas by sort order, and in
// each its elements in hierarchy order (images, sliders, then text of each object). Meant for
// the renderer's overlay hook:
//   renderer->SetOverlay([&](int w, int h) { ui->Draw(world, w, h); });
// It needs a current GL 3.3 core (or GLES 3.0) context for its whole life; layout and hit
// testing do not, they live in UiRect and UiSystem.
#include <memory>

#include "platform/render/Gl.h"

#include "platform/render/ShaderProgram.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/TextTextures.h"
#include "platform/ui/UiMesh.h"

namespace grel {

class SceneObject;
class World;
struct UiPlacement;

class UiRenderer {
 public:
  // Null, with the reason in the log, when the shader or buffers cannot be made.
  static std::unique_ptr<UiRenderer> Create();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Draws onto the bound framebuffer of `width` x `height` pixels, with blending on.
  void Draw(const World& world, int width, int height);

  // Makes ahead what the next Draw of `world` would make first: the textures of its labels, the
  // vertex store, and (once) one draw in the interface's state, for a GL that builds its shader
  // variants on first use. Draws one pixel of the bound framebuffer, which the frame then clears.
  void Prepare(const World& world, int width, int height);

  int LastDrawCalls() const { return drawCalls_; }
  std::size_t CachedTextCount() const { return texts_.Count(); }

 private:
  UiRenderer() : texts_(fonts_) {}
  bool Init();
  void AddObject(SceneObject& object, const UiPlacement& placement);

  ShaderProgram program_;
  GLint screenUniform_ = -1, textureUniform_ = -1;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0;
  std::size_t bufferBytes_ = 0;
  bool warm_ = false;
  FontLibrary fonts_;
  TextTextures texts_;
  UiMesh mesh_;
  int drawCalls_ = 0;
};

}  // namespace grel
