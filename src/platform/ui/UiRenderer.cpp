/*
 * Turns the placed images, sliders and labels of a world into one triangle list and draws it with
 * a single shader. Create compiles the program and makes the GL objects; Draw then rebuilds the
 * mesh each frame by walking the tree through AddObject, uploads it and issues one call per
 * texture run. Prepare takes the same walk ahead of time, for the label textures and buffer size
 * it brings about, and discards the mesh. Both share the mesh, the text cache and the vertex
 * store, whose size only grows.
 */
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTree.h"

namespace grel {
namespace {

// Maps pixels to clip space with the origin at the bottom left: on a screen 800 wide, x = 0
// becomes -1, 400 becomes 0 and 800 becomes 1. No y flip is needed, as GL's clip space also points
// up.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;

uniform vec2 uScreen;

out vec2 vUV;
out vec4 vColor;

void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture supplies coverage through its red channel alone and the colour comes from the
// vertices, so shapes and text can share this program.
const char* const kFragment = R"(
in vec2 vUV;
in vec4 vColor;

uniform sampler2D uTexture;

out vec4 oColor;

void main() {
  oColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUV).r);
}
)";

// Leaves alpha alone, so a pressed button darkens without turning more transparent.
Color Shaded(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }
Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Where a block of text of `size` pixels goes in `rect`, on whole pixels.
Vec2 TextOrigin(const PixelRect& rect, Vec2 size, TextAlign h, TextVerticalAlign v) {
  // Left and Bottom need no branch: they are the starting values.
  float x = rect.min.x, y = rect.min.y;
  if (h == TextAlign::Center) x = rect.Center().x - size.x * 0.5f;
  else if (h == TextAlign::Right) x = rect.Max().x - size.x;
  if (v == TextVerticalAlign::Middle) y = rect.Center().y - size.y * 0.5f;
  else if (v == TextVerticalAlign::Top) y = rect.Max().y - size.y;
  // Label textures are drawn at their own pixel size, so a fractional origin would put texels
  // between screen pixels and blur the glyphs.
  return {std::round(x), std::round(y)};
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create() {
  std::unique_ptr<UiRenderer> r(new UiRenderer());
  // A failed Init destroys the half-built renderer here; the destructor skips names that are still
  // 0.
  if (!r->Init()) return nullptr;
  return r;
}

UiRenderer::~UiRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (white_) glDeleteTextures(1, &white_);
}

bool UiRenderer::Init() {
  if (!program_.Build("interface", kVertex, kFragment)) return false;
  screenUniform_ = program_.Uniform("uScreen");
  textureUniform_ = program_.Uniform("uTexture");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  if (!vao_ || !vbo_) {
    Log::Error("Interface: cannot make its vertex buffer");
    return false;
  }
  glBindVertexArray(vao_);
  // The buffer must be bound before the attribute pointers are set, because each pointer records
  // the buffer bound at that moment. After that the vertex array keeps the link and the binding
  // can be dropped.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, r)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // Plain shapes sample this: full coverage everywhere.
  const unsigned char full = 255;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &full);
  // Back to GL's default, which other uploads may count on.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Sampled as the labels are, so that both share one shader variant of a software GL.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

// The walk matters for its side effect: AddObject asks the text cache for every label's texture,
// which makes the missing ones now. An empty size skips the walk but still readies the buffer.
void UiRenderer::Prepare(const World& world, int width, int height) {
  mesh_.Clear();
  if (width > 0 && height > 0)
    UiTree::Walk(world, Vec2(float(width), float(height)),
                 [this](SceneObject& go, const UiPlacement& placement) { AddObject(go, placement); });
  // Never less than three vertices, so that the warm-up triangle below fits even when the
  // interface is empty.
  const std::size_t bytes = std::max<std::size_t>(mesh_.Vertices().size(), 3) * sizeof(UiVertex);
  mesh_.Clear();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (bytes > bufferBytes_) {
    bufferBytes_ = bytes;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bufferBytes_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (!warm_) {
    warm_ = true;
    // All three corners are zero, so the triangle has no area and its alpha is 0: the state gets
    // used without changing the picture.
    const UiVertex corners[3] = {};
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(sizeof corners), corners);
    // The viewport stays at one pixel afterwards; Draw sets its own.
    glViewport(0, 0, 1, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.Id());
    glUniform2f(screenUniform_, 1.0f, 1.0f);
    glUniform1i(textureUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    // Waits until the GL has done the work, so that its cost falls here and not in a later frame.
    glFinish();
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Within one object the parts are added back to front: image, slider, then text. Mesh order is
// drawing order, with no depth test to correct it.
void UiRenderer::AddObject(SceneObject& go, const UiPlacement& placement) {
  const PixelRect& rect = placement.rect;
  // Under uneven scaling the smaller axis sets the corner radius.
  const float units = std::min(placement.unitScale.x, placement.unitScale.y);

  if (const auto* image = go.GetComponent<UiImage>(); image && image->IsEnabled()) {
    Color color = image->color;
    if (const auto* button = go.GetComponent<UiButton>(); button && button->IsPressed())
      color = Shaded(color, button->pressedShade);
    mesh_.AddShape(image->shape, rect, image->cornerRadius * units, color, image->angle);
  }

  if (const auto* slider = go.GetComponent<UiSlider>(); slider && slider->IsEnabled() && rect.size.x > 0) {
    const Vec2 handle = UiSlider::HandleCenter(rect, slider->value);
    const float r = UiSlider::HandleRadius(rect);
    // For a rect of 300 x 40 the radius is 20, the track 14 high and its inset 13. The track's
    // round end is thus centred at 13 + 7 = 20, exactly where the handle's centre stops.
    const float trackHeight = std::max(2.0f, r * 0.7f);
    const float trackInset = r - trackHeight * 0.5f;
    const PixelRect track{{rect.min.x + trackInset, handle.y - trackHeight * 0.5f},
                          {rect.size.x - 2 * trackInset, trackHeight}};
    mesh_.AddShape(UiShape::RoundedRect, track, trackHeight * 0.5f, slider->trackColor);
    // The fill ends at the handle's centre, so its rounded tip lies hidden under the handle, which
    // is added later.
    const PixelRect fill{track.min, {handle.x - track.min.x, trackHeight}};
    mesh_.AddShape(UiShape::RoundedRect, fill, trackHeight * 0.5f, slider->fillColor);
    const float shadow = std::max(1.0f, r * 0.08f);
    // y points up, so the larger y offset puts the shadow below the handle.
    mesh_.AddShape(UiShape::Circle, {handle - Vec2(r, r + shadow), Vec2(2 * r)}, 0, {0, 0, 0, 0.22f});
    const Color knob = slider->IsDragged() ? Shaded(slider->handleColor, 0.9f) : slider->handleColor;
    mesh_.AddShape(UiShape::Circle, {handle - Vec2(r), Vec2(2 * r)}, 0, knob);
  }

  if (const auto* label = go.GetComponent<UiText>(); label && label->IsEnabled() && !label->text.empty()) {
    const float unitsY = placement.unitScale.y;
    const TextFit fit = FitLabel(fonts_, *label, placement);
    const int pixelSize = fit.pixelSize;
    const std::string& text = fit.text;
    // A size below one pixel has no texture to ask for, and a null result leaves the label
    // undrawn, effect included.
    const auto* plain = pixelSize >= 1 ? texts_.Get(text, pixelSize, label->bold, 0, label->alignment) : nullptr;
    if (plain) {
      const Vec2 size(float(plain->width), float(plain->height));
      const Vec2 at = TextOrigin(rect, size, label->alignment, label->verticalAlignment);
      // Multiplying the alphas lets the effect fade with its label: 0.8 on a label at 0.5 gives
      // 0.4.
      const Color effect = WithAlpha(label->effectColor, label->color.a);
      // Whole pixels, at least one: 3 units at 1.5 pixels each make 4.5, rounded to 5.
      const float effectPixels = std::max(1.0f, std::round(label->effectSize * unitsY));
      if (label->effect == TextEffect::Outline) {
        // The ring is a separate, larger texture, so its quad starts that many pixels left of and
        // below the text. It goes in first to lie underneath.
        const int outline = int(effectPixels);
        if (const auto* ring = texts_.Get(text, pixelSize, label->bold, outline, label->alignment))
          mesh_.AddTexturedQuad({at - Vec2(float(outline)), {float(ring->width), float(ring->height)}}, ring->name,
                                effect);
      } else if (label->effect == TextEffect::Shadow) {
        mesh_.AddTexturedQuad({at + Vec2(effectPixels, -effectPixels), size}, plain->name, effect);
      }
      mesh_.AddTexturedQuad({at, size}, plain->name, label->color);
    }
  }
}

void UiRenderer::Draw(const World& world, int width, int height) {
  drawCalls_ = 0;
  mesh_.Clear();
  if (width > 0 && height > 0)
    UiTree::Walk(world, Vec2(float(width), float(height)),
                 [this](SceneObject& go, const UiPlacement& placement) { AddObject(go, placement); });

  const auto& vertices = mesh_.Vertices();
  if (!vertices.empty()) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.Id());
    glUniform2f(screenUniform_, float(width), float(height));
    glUniform1i(textureUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices.size() * sizeof(UiVertex);
    // Doubling keeps the size steady while the interface grows bit by bit: 1100 bytes after 1000
    // reserve 2000, while 5000 reserve just 5000.
    if (bytes > bufferBytes_) bufferBytes_ = std::max(bytes, bufferBytes_ * 2);
    // A fresh store each frame, so the GL never waits for last frame's draws to finish.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bufferBytes_), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
    // Commands run in mesh order, since blending depends on what is already drawn; texture 0
    // stands for the white one.
    for (const UiDrawCommand& c : mesh_.Commands()) {
      glBindTexture(GL_TEXTURE_2D, c.texture ? c.texture : white_);
      glDrawArrays(GL_TRIANGLES, GLint(c.first), GLsizei(c.count));
      ++drawCalls_;
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
  }
  // Runs on every Draw, even with nothing to show, but not in Prepare.
  texts_.EndFrame();
}

}  // namespace grel
