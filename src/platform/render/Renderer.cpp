#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/Screen.h"

namespace grel {
namespace {

// Designers pick colours as they see them; lighting adds up in (nearly) linear light. Gamma 2
// here matches the square root the surface shader ends with.
float ToLinear(float c) {
  // Clamped before squaring, or a negative channel would turn bright: -0.5 would give 0.25, the
  // same as 0.5.
  c = std::clamp(c, 0.0f, 1.0f);
  return c * c;
}
Vec3 Linear(const Color& c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }
// Alpha is a blending weight, not light, so it is passed on unsquared.
Vec4 LinearWithAlpha(const Color& c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a}; }

// The sun of a scene with no light of its own.
const Vec3 kDefaultSunEuler(50, -30, 0);

// The lists of drawers and bursts are asked for without naming a world, so belonging to this one
// is tested here too.
bool Shown(const Behaviour& b, const World& world) {
  return b.GetWorld() == &world && b.IsEnabled() && b.GetSceneObject().ActiveInTree();
}

// Depth offset of the shadow casters, in the GL's slope and unit terms. Casters draw only their
// far sides, so a small one does; a large slope term would lift shadows off the feet of walls.
constexpr float kPolygonOffsetFactor = 0.0f;
constexpr float kPolygonOffsetUnits = 2.0f;
// World units along the normal that a surface looks its shadow up from.
constexpr float kNormalBias = 0.02f;
// Both the time between sweeps and the disuse allowed. A mesh last drawn in frame 599 passes the
// sweep at 600 and goes at 1200, being 601 frames old.
constexpr std::uint64_t kEvictEveryFrames = 600;
// A software GL rasterises what has been flushed while the next draws are set up; flushing every
// thousand instances or so lets the two overlap. Harmless on hardware.
constexpr int kFlushInstances = 1000;

// Not zero: from zero, words of zero would leave the digest unchanged however many were mixed in.
constexpr std::uint64_t kDigestSeed = 14695981039346656037ull;
// Order-dependent 64-bit mixing, a word at a time, for the shadow maps' change tests.
void Mix(std::uint64_t& h, const void* data, std::size_t bytes) {
  // Words are copied out, so the data needs no alignment. A short tail is padded with zeros: 12
  // bytes make two words, the second half filled.
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < bytes; i += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, p + i, std::min(sizeof(word), bytes - i));
    h = (h ^ word) * 1099511628211ull;
    // Multiplying carries changes only towards the high bits; the shift brings them back down to
    // the low ones.
    h ^= h >> 29;
  }
}

// Rects that touch become their bounding rect, so that no texel is copied twice; past a few dozen
// one rect around them all is cheaper than many small copies.
constexpr std::size_t kMostRects = 48;
void MergeTouching(std::vector<TexelRect>& rects) {
  std::erase_if(rects, [](const TexelRect& r) { return r.Empty(); });
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size();)
        if (rects[i].Touches(rects[j])) {
          rects[i].Grow(rects[j]);
          rects[j] = rects.back();
          rects.pop_back();
          merged = true;
        } else {
          ++j;
        }
  }
  if (rects.size() > kMostRects) {
    for (std::size_t i = 1; i < rects.size(); ++i) rects[0].Grow(rects[i]);
    rects.resize(1);
  }
}

}  // namespace

void Renderer::Casters::Clear() {
  index.clear();
  batches.clear();
  rects.clear();
  digest = kDigestSeed;
}

// When Init fails, the half-built renderer is destroyed here and its destructor frees whatever had
// been made.
std::unique_ptr<Renderer> Renderer::Create() {
  std::unique_ptr<Renderer> renderer(new Renderer());
  if (!renderer->Init()) return nullptr;
  return renderer;
}

Renderer::~Renderer() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (emptyVertexArray_) glDeleteVertexArrays(1, &emptyVertexArray_);
}

bool Renderer::Init() {
  while (glGetError() != GL_NO_ERROR) {  // errors left by others are not ours to report
  }
  if (!SurfaceFor(true, true)) return false;
  // Every camera's build now rather than when a scene first shows one: a link costs frames.
  for (bool fog : {false, true})
    for (bool vignette : {false, true}) SurfaceFor(fog, vignette);
  if (!shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment)) return false;
  if (!vignette_.Build("vignette", shaders::kVignetteVertex, shaders::kVignetteFragment)) return false;
  vignetteStrength_ = vignette_.Uniform("uStrength");
  vignetteBackground_ = vignette_.Uniform("uBackground");
  glGenVertexArrays(1, &emptyVertexArray_);
  shadowViewProj_ = shadow_.Uniform("uLightViewProj");
  glGenBuffers(1, &instanceBuffer_);
  const std::string rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
    if (rendererName.find(soft) != std::string::npos) softwareGl_ = true;
  particleMesh_ = Mesh::Named("Box");
  if (!particleMesh_) particleMesh_ = std::make_shared<Mesh>(Mesh::Box());
  if (GLenum error = glGetError(); error != GL_NO_ERROR) {
    Log::Error("Renderer: the GL reported error " + std::to_string(error) + " while setting up");
    return false;
  }
  return true;
}

const Renderer::Surface* Renderer::SurfaceFor(bool fog, bool vignette) {
  Surface& s = surfaces_[(fog ? 1 : 0) + (vignette ? 2 : 0)];
  if (!s.tried) {
    s.tried = true;
    const std::string fragment =
        std::string(fog ? shaders::kSurfaceFog : "") + (vignette ? shaders::kSurfaceVignette : "") + shaders::kSurfaceFragment;
    ++stats_.programsBuilt;
    if (!s.program.Build("surface", shaders::kSurfaceVertex, fragment)) return nullptr;
    const ShaderProgram& p = s.program;
    SurfaceUniforms& u = s.u;
    u.viewProj = p.Uniform("uViewProj");
    u.lightViewProj = p.Uniform("uLightViewProj");
    u.normalBias = p.Uniform("uNormalBias");
    u.color = p.Uniform("uColor");
    u.emission = p.Uniform("uEmission");
    u.toLight = p.Uniform("uToLight");
    u.lightColor = p.Uniform("uLightColor");
    u.sky = p.Uniform("uSky");
    u.ground = p.Uniform("uGround");
    u.shadowMap = p.Uniform("uShadowMap");
    u.shadowStrength = p.Uniform("uShadowStrength");
    u.shadowTexel = p.Uniform("uShadowTexel");
    u.eye = p.Uniform("uEye");
    u.fogColor = p.Uniform("uFogColor");
    u.fog = p.Uniform("uFog");
    u.pixelToCentred = p.Uniform("uPixelToCentred");
    u.vignette = p.Uniform("uVignette");
  }
  return s.program.Id() ? &s : nullptr;
}

GpuMesh* Renderer::GpuFor(const std::shared_ptr<Mesh>& mesh) {
  // Boards are made tile after tile, so the same mesh comes many times in a row.
  if (mesh.get() == lastMesh_ && lastMeshFrame_ == frame_) return lastGpu_;
  MeshEntry& entry = meshes_[mesh.get()];
  // A new mesh may live where a freed one did; the weak handle tells them apart.
  if (!entry.gpu || entry.owner.lock() != mesh) {
    entry.gpu = std::make_unique<GpuMesh>(*mesh);
    entry.owner = mesh;
    ++stats_.meshesUploaded;
  }
  entry.lastUsed = frame_;
  lastMesh_ = mesh.get();
  lastGpu_ = entry.gpu.get();
  lastMeshFrame_ = frame_;
  return entry.gpu.get();
}

void Renderer::Prepare(const World& world) {
  for (MeshDrawer* r : MeshDrawer::All())
    if (r->mesh && r->material && Shown(*r, world)) GpuFor(r->mesh);
  GpuFor(particleMesh_);
  WarmUp();
  stats_ = {};
}

void Renderer::WarmUp() {
  target_.Prepare(Screen::Width(), Screen::Height(), samples_ == kAutoSamples ? (softwareGl_ ? 1 : 4) : samples_);
  if (warm_ && warmSamples_ == target_.Samples()) return;
  warm_ = true;
  warmSamples_ = target_.Samples();
  glDisable(GL_SCISSOR_TEST);
  // One copy of a box in the middle of an identity view, drawn into one pixel of each target.
  GpuMesh* box = GpuFor(particleMesh_);
  const InstanceData one = InstanceData::Make(glm::scale(Mat4(1.0f), Vec3(0.5f)), Vec4(1.0f));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof one), &one, GL_STREAM_DRAW);
  const Mat4 identity(1.0f);

  GLuint shadowTexture = 0;
  if (shadowMap_.Resize(shadowSize_)) {
    std::vector<Batch> casters(1);
    casters[0].gpu = box;
    casters[0].items.push_back(one);
    shadowMap_.BeginStill();
    glViewport(0, 0, 1, 1);
    DrawCasters(casters, identity);
    shadowMap_.BeginLivePatched({TexelRect{0, 0, 1, 1}});
    glViewport(0, 0, 1, 1);
    DrawCasters(casters, identity);
    stillValid_ = liveValid_ = false;
    shadowTexture = shadowMap_.LiveTexture();
  }

  // Each surface build opaque and blended, with a shadow map and without (a sampler with
  // nothing bound is another variant), then the vignette's background.
  target_.Bind();
  glViewport(0, 0, 1, 1);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Surface& s : surfaces_) {
    if (!s.program.Id()) continue;
    glUseProgram(s.program.Id());
    glUniformMatrix4fv(s.u.viewProj, 1, GL_FALSE, &identity[0][0]);
    glUniform1i(s.u.shadowMap, 0);
    for (GLuint texture : {shadowTexture, GLuint(0)}) {
      glBindTexture(GL_TEXTURE_2D, texture);
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      box->DrawInstanced(instanceBuffer_, 0, 1);
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      box->DrawInstanced(instanceBuffer_, 0, 1);
      if (!shadowTexture) break;
    }
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindTexture(GL_TEXTURE_2D, 0);
  DrawVignetteBackground(Color{0, 0, 0, 1}, 0.5f);
  target_.Resolve();
  glFinish();  // the driver's work for these draws is done here, not in the first frame
}

// Copies of destroyed meshes go at the next sweep, those of living meshes only after long disuse.
// GpuFor makes a new copy if such a mesh is drawn again.
void Renderer::EvictUnusedMeshes() {
  std::erase_if(meshes_, [this](const auto& item) {
    return item.second.owner.expired() || frame_ - item.second.lastUsed > kEvictEveryFrames;
  });
}

// Finds the batch for a key or appends one. The list's size is offered as the position: with two
// batches present, a new key gets 2, just where emplace_back puts it, while a known key keeps its
// old position. The reference holds only until the next batch is added, which may move the list.
// Mirrored copies need their own batch because the winding is set once per draw call.
Renderer::Batch& Renderer::BatchFor(BatchIndex& index, std::vector<Batch>& list, GpuMesh* gpu,
                                    const Material* material, bool mirrored) {
  auto [it, added] = index.try_emplace(BatchKey{gpu, material, mirrored}, list.size());
  if (added) {
    list.emplace_back();
    list.back().gpu = gpu;
    list.back().material = material;
    list.back().mirrored = mirrored;
  }
  return list[it->second];
}

Renderer::Sun Renderer::SunOf(const World& world) const {
  const Light* light = Light::FirstOf(world);
  Sun sun;
  if (light) {
    sun.rotation = light->GetTransform().Rotation();
    // Intensity scales the colour after squaring and has no upper limit, so the light may exceed
    // one; a negative value counts as zero.
    sun.color = Linear(light->color) * std::max(light->intensity, 0.0f);
    sun.sky = Linear(light->ambient);
    sun.ground = Linear(light->groundAmbient);
    // A strength of zero turns shadows off altogether, which spares the shadow passes.
    sun.shadows = light->shadows && light->shadowStrength > 0;
    sun.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  } else {
    sun.rotation = math::FromEuler(kDefaultSunEuler);
    sun.color = Linear(Light::kDefaultColor);
    sun.sky = Linear(Light::kDefaultAmbient);
    sun.ground = Linear(Light::kDefaultGroundAmbient);
    sun.shadows = true;
    sun.strength = Light::kDefaultShadowStrength;
  }
  // The light shines along its own +Z, and the shader wants the way back: with no rotation this is
  // (0, 0, -1).
  sun.toLight = -(sun.rotation * Vec3(0, 0, 1));
  return sun;
}

void Renderer::Gather(const World& world, const Camera& camera, const Mat4& viewProjection,
                      const Mat4& lightViewProjection, bool shadows) {
  opaqueIndex_.clear();
  opaque_.clear();
  still_.Clear();
  moving_.Clear();
  blended_.clear();
  Mix(still_.digest, &lightViewProjection[0][0], sizeof(Mat4));
  const Frustum view(viewProjection);
  const Frustum sunView(lightViewProjection);
  const Transform& eye = camera.GetTransform();
  const Vec3 eyePosition = eye.Position();
  const Vec3 eyeForward = eye.Forward();

  for (MeshDrawer* r : MeshDrawer::All()) {
    if (!r->mesh || !r->material || !Shown(*r, world)) continue;
    const Transform& t = r->GetTransform();
    if (t.Version() != r->drawVersion_ || r->mesh.get() != r->drawMesh_) {
      const Mesh& mesh = *r->mesh;
      const Mat4& model = t.LocalToWorld();
      const Vec3 localCenter = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
      const float scale =
          std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
      r->drawModel_ = model;
      r->drawCenter_ = Vec3(model * Vec4(localCenter, 1.0f));
      r->drawRadius_ = glm::length(mesh.BoundsMax() - localCenter) * scale;
      r->drawMirrored_ = glm::determinant(glm::mat3(model)) < 0;
      r->drawVersion_ = t.Version();
      r->drawMesh_ = r->mesh.get();
      r->movedFrame_ = frame_;
    }
    const bool visible = view.IntersectsSphere(r->drawCenter_, r->drawRadius_);
    const bool casts = shadows && r->castShadows && !r->material->transparent &&
                       sunView.IntersectsSphere(r->drawCenter_, r->drawRadius_);
    if (!visible) ++stats_.culled;
    if (!visible && !casts) continue;

    GpuMesh* gpu = GpuFor(r->mesh);
    const InstanceData data = InstanceData::Make(r->drawModel_, LinearWithAlpha(r->tint));
    if (visible) {
      if (r->material->transparent) {
        blended_.push_back({gpu, r->material.get(), r->drawMirrored_, data,
                            glm::dot(r->drawCenter_ - eyePosition, eyeForward)});
      } else {
        Batch& batch = BatchFor(opaqueIndex_, opaque_, gpu, r->material.get(), r->drawMirrored_);
        const float depth = glm::dot(r->drawCenter_ - eyePosition, eyeForward);
        batch.items.push_back(data);
        batch.depths.push_back(depth);
        batch.depthSum += depth;
      }
      ++stats_.instances;
    }
    if (casts) {
      Casters& c = frame_ - r->movedFrame_ >= std::uint64_t(kSettleFrames) ? still_ : moving_;
      BatchFor(c.index, c.batches, gpu, nullptr, r->drawMirrored_).items.push_back(data);
      Mix(c.digest, &gpu, sizeof(gpu));
      Mix(c.digest, data.model, sizeof(data.model));
      if (&c == &moving_) moving_.rects.push_back(shadowMap_.Cover(lightViewProjection, r->drawCenter_, r->drawRadius_));
    }
  }
  MergeTouching(moving_.rects);
  GatherParticles(world, camera, view);
}

void Renderer::GatherParticles(const World& world, const Camera& camera, const Frustum& view) {
  const Vec3 eyePosition = camera.GetTransform().Position();
  const Vec3 eyeForward = camera.GetTransform().Forward();
  for (ParticleBurst* ps : ParticleBurst::All()) {
    if (!Shown(*ps, world)) continue;
    ps->EmitPending();
    if (ps->Particles().empty()) continue;
    const Material* material = ps->material.get();
    if (!material) {
      if (!particleMaterial_) {
        particleMaterial_ = Material::Named("Particle");
        if (!particleMaterial_)
          particleMaterial_ = std::make_shared<Material>(Color{1, 1, 1, 1}, Color{0.44f, 0.44f, 0.44f, 1});
      }
      material = particleMaterial_.get();
    }
    GpuMesh* gpu = GpuFor(particleMesh_);
    for (const ParticleBurst::Particle& p : ps->Particles()) {
      const float size = ps->SizeOf(p);
      if (!view.IntersectsSphere(p.position, size)) continue;
      const Color c = ps->ColorOf(p);
      const Mat4 model =
          glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) * glm::scale(Mat4(1.0f), Vec3(size));
      const InstanceData data = InstanceData::Make(model, LinearWithAlpha(c));
      const float depth = glm::dot(p.position - eyePosition, eyeForward);
      if (material->transparent || c.a < 0.999f) {
        blended_.push_back({gpu, material, false, data, depth});
      } else {
        Batch& batch = BatchFor(opaqueIndex_, opaque_, gpu, material, false);
        batch.items.push_back(data);
        batch.depths.push_back(depth);
        batch.depthSum += depth;
      }
      ++stats_.particles;
      ++stats_.instances;
    }
  }
}

void Renderer::Upload() {
  std::stable_sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
  // Near to far on average: what is drawn first hides the rest's pixels from the shader.
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const Batch& a, const Batch& b) {
    return a.depthSum * float(b.items.size()) < b.depthSum * float(a.items.size());
  });
  arena_.clear();
  auto append = [this](std::vector<Batch>& batches) {
    for (Batch& b : batches) {
      b.first = arena_.size();
      arena_.insert(arena_.end(), b.items.begin(), b.items.end());
    }
  };
  // And near to far within each batch: a board is one batch of many tiles, and a tile drawn
  // before the one in front of it is shaded for nothing where that one covers it.
  for (Batch& b : opaque_) {
    b.first = arena_.size();
    order_.clear();
    for (std::size_t i = 0; i < b.items.size(); ++i) order_.emplace_back(b.depths[i], std::uint32_t(i));
    std::stable_sort(order_.begin(), order_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [depth, i] : order_) arena_.push_back(b.items[i]);
  }
  append(still_.batches);
  append(moving_.batches);
  blendedFirst_ = arena_.size();
  for (const Blended& b : blended_) arena_.push_back(b.data);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto bytes = GLsizeiptr(arena_.size() * sizeof(InstanceData));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // a fresh store: no wait on last frame
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, arena_.data());
}

// Draws into the map that BeginStill or BeginLive has made current, so one of them must come
// first. Upload must have run too, as the batches are read by their offsets.
void Renderer::DrawCasters(const std::vector<Batch>& batches, const Mat4& lightViewProjection) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Only the faces turned away from the sun: half the triangles, and the depth kept is the far
  // side of each solid, so lit faces never shadow themselves. (A lone plane casts no shadow.)
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kPolygonOffsetFactor, kPolygonOffsetUnits);
  glUseProgram(shadow_.Id());
  glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, &lightViewProjection[0][0]);
  for (const Batch& b : batches) {
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    b.gpu->DrawInstanced(instanceBuffer_, b.first, int(b.items.size()));
    ++stats_.shadowDrawCalls;
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glFlush();
}

GLuint Renderer::UpdateShadows(const Mat4& lightViewProjection) {
  const bool sunMoved = lightViewProjection != lastLightView_;
  lastLightView_ = lightViewProjection;
  const bool stillStale = !stillValid_ || still_.digest != stillDrawn_;
  if (stillStale && sunMoved && !moving_.batches.empty()) {
    // A turning sun or a fit that stepped will likely move again: draw every caster into the live
    // map at once rather than the still map and a copy of it.
    shadowMap_.BeginLive(false);
    DrawCasters(still_.batches, lightViewProjection);
    DrawCasters(moving_.batches, lightViewProjection);
    stillValid_ = liveValid_ = false;
    stats_.stillShadowsDrawn = true;
    return shadowMap_.LiveTexture();
  }
  if (stillStale) {
    shadowMap_.BeginStill();
    DrawCasters(still_.batches, lightViewProjection);
    stillDrawn_ = still_.digest;
    stillValid_ = true;
    liveValid_ = false;
    stats_.stillShadowsDrawn = true;
  }
  if (moving_.batches.empty()) return shadowMap_.StillTexture();
  std::uint64_t live = stillDrawn_;
  Mix(live, &moving_.digest, sizeof(moving_.digest));
  if (!liveValid_ || live != liveDrawn_) {
    // A live map made from the same still map needs only last frame's casters wiped off it.
    if (liveValid_) shadowMap_.BeginLivePatched(liveDirty_);
    else shadowMap_.BeginLive(true);
    DrawCasters(moving_.batches, lightViewProjection);
    liveDirty_ = moving_.rects;
    liveDrawn_ = live;
    liveValid_ = true;
  }
  return shadowMap_.LiveTexture();
}

void Renderer::DrawScene(const Camera& camera, const Mat4& viewProjection, const Mat4& lightViewProjection,
                         const Sun& sun, GLuint shadowTexture) {
  target_.Bind();
  const Color& bg = camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  const float vignette = std::clamp(camera.vignette, 0.0f, 1.0f);
  const Surface* surface = SurfaceFor(camera.fogEnd > camera.fogStart, vignette > 0);
  if (!surface) surface = SurfaceFor(true, true);  // built at the start: the fog and vignette do nothing when off
  const SurfaceUniforms& su = surface->u;
  glUseProgram(surface->program.Id());
  glUniformMatrix4fv(su.viewProj, 1, GL_FALSE, &viewProjection[0][0]);
  glUniformMatrix4fv(su.lightViewProj, 1, GL_FALSE, &lightViewProjection[0][0]);
  glUniform3fv(su.toLight, 1, &sun.toLight.x);
  glUniform3fv(su.lightColor, 1, &sun.color.x);
  glUniform3fv(su.sky, 1, &sun.sky.x);
  glUniform3fv(su.ground, 1, &sun.ground.x);
  const bool shadows = shadowTexture != 0;
  glUniform1f(su.shadowStrength, shadows ? sun.strength : 0.0f);
  glUniform1f(su.shadowTexel, 1.0f / float(std::max(shadowMap_.Size(), 1)));
  glUniform1f(su.normalBias, kNormalBias);
  const Vec3 eye = camera.GetTransform().Position();
  // The fog is the background's colour, as the shader sees colours before its square root.
  const Vec3 fogColor(std::clamp(bg.r, 0.0f, 1.0f), std::clamp(bg.g, 0.0f, 1.0f), std::clamp(bg.b, 0.0f, 1.0f));
  const Vec3 fogLinear = fogColor * fogColor;
  glUniform3fv(su.eye, 1, &eye.x);
  glUniform3fv(su.fogColor, 1, &fogLinear.x);
  glUniform2f(su.fog, camera.fogStart, camera.fogEnd);
  glUniform2f(su.pixelToCentred, 2.0f / float(std::max(target_.Width(), 1)), 2.0f / float(std::max(target_.Height(), 1)));
  glUniform1f(su.vignette, vignette);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glUniform1i(su.shadowMap, 0);

  auto setMaterial = [&su](const Material& m) {
    const Vec4 color = LinearWithAlpha(m.color);
    const Vec3 emission = Linear(m.emission);
    glUniform4fv(su.color, 1, &color.x);
    glUniform3fv(su.emission, 1, &emission.x);
  };
  int unflushed = 0;
  for (const Batch& b : opaque_) {
    setMaterial(*b.material);
    // The left-handed view turns outward faces clockwise on screen; a mirror turns them back.
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    b.gpu->DrawInstanced(instanceBuffer_, b.first, int(b.items.size()));
    ++stats_.opaqueBatches;
    ++stats_.drawCalls;
    unflushed += int(b.items.size());
    if (unflushed >= kFlushInstances) {
      glFlush();
      unflushed = 0;
    }
  }

  if (vignette > 0) {
    DrawVignetteBackground(bg, vignette);
    glUseProgram(surface->program.Id());
  }
  if (!blended_.empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Runs of equal mesh and material in the sorted order share one call.
    std::size_t start = 0;
    for (std::size_t i = 1; i <= blended_.size(); ++i) {
      const Blended& s = blended_[start];
      if (i < blended_.size() && blended_[i].gpu == s.gpu && blended_[i].material == s.material &&
          blended_[i].mirrored == s.mirrored)
        continue;
      setMaterial(*s.material);
      glFrontFace(s.mirrored ? GL_CCW : GL_CW);
      s.gpu->DrawInstanced(instanceBuffer_, blendedFirst_ + start, int(i - start));
      ++stats_.transparentDrawCalls;
      ++stats_.drawCalls;
      start = i;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

void Renderer::DrawVignetteBackground(const Color& background, float strength) {
  // On the far plane, where nothing drawn lies: the depth test keeps only the cleared pixels.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(vignette_.Id());
  glUniform1f(vignetteStrength_, strength);
  glUniform3f(vignetteBackground_, std::clamp(background.r, 0.0f, 1.0f), std::clamp(background.g, 0.0f, 1.0f),
              std::clamp(background.b, 0.0f, 1.0f));
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 24);
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

// Sets all the state the overlay hook is promised, since it is reached both after a full scene and
// from the path without a camera.
void Renderer::DrawOverlay(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
  glUseProgram(0);
  if (overlay_) overlay_(width, height);
}

void Renderer::Draw(World& world) {
  ++frame_;
  stats_ = {};
  const int width = Screen::Width(), height = Screen::Height();
  glDisable(GL_SCISSOR_TEST);  // the interface may have left it on; clears and copies obey it
  target_.Prepare(width, height, samples_ == kAutoSamples ? (softwareGl_ ? 1 : 4) : samples_);
  if (frame_ % kEvictEveryFrames == 0) EvictUnusedMeshes();

  Camera* camera = Camera::PrimaryOf(world);
  if (!camera) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.08f, 0.07f, 0.07f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawOverlay(width, height);
    return;
  }

  const Sun sun = SunOf(world);
  const Mat4 viewProjection = camera->ProjectionMatrix(float(width) / float(height)) * camera->ViewMatrix();
  if (shadowMap_.Size() != shadowSize_) stillValid_ = liveValid_ = false;
  const bool shadows = sun.shadows && shadowMap_.Resize(shadowSize_);
  const Mat4 lightViewProjection = shadows ? shadowMap_.Fit(*camera, sun.rotation, shadowDistance_) : Mat4(1.0f);

  Gather(world, *camera, viewProjection, lightViewProjection, shadows);
  Upload();
  const GLuint shadowTexture = shadows ? UpdateShadows(lightViewProjection) : 0;
  DrawScene(*camera, viewProjection, lightViewProjection, sun, shadowTexture);
  target_.Resolve();
  DrawOverlay(width, height);
}

}  // namespace grel
