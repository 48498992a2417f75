#pragma once
// Draws a world through its main camera with the GL: the sun's shadow map, the opaque scene in
// one instanced draw call per mesh-material pair (nearest pairs on average first, so that a
// software GL skips the hidden pixels of the rest), particles, the transparent scene sorted back to
// front, multisampling, and then the interface through the overlay hook. The camera's vignette
// costs no pass of its own: every surface darkens itself, and the background's border is drawn
// behind the opaque scene.
//
// It reads the transforms, renderers, particle systems, light and camera of the world every frame
// and keeps no game state. It needs a current GL 3.3 core (or GLES 3.0) context, made by Display,
// for its whole life: create it after the Display and destroy it before.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/Gl.h"

#include "platform/core/World.h"
#include "platform/render/FrameTarget.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/InstanceData.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowMap.h"

namespace grel {

class Camera;
class Frustum;

struct RenderStats {
  int drawCalls = 0;             // every draw call of the last frame, shadows and vignette included
  int opaqueBatches = 0;         // mesh-material pairs drawn opaque, one call each
  int shadowDrawCalls = 0;       // per mesh, for the casters drawn into a shadow map this frame
  int transparentDrawCalls = 0;  // one per run of equal mesh and material after sorting
  int instances = 0;             // copies drawn in the camera's view, particles included
  int culled = 0;                // renderers outside the camera's view, not drawn
  int particles = 0;
  bool stillShadowsDrawn = false;  // the still shadow map was drawn again this frame
  int programsBuilt = 0;           // shader programs compiled and linked during the frame
  int meshesUploaded = 0;          // meshes sent to the GL during the frame
};

class Renderer : public WorldSystem {
 public:
  // Samples per pixel by default: 4 on graphics hardware, 1 on a software GL, where four samples
  // cost about as much as the rest of the frame.
  static constexpr int kAutoSamples = 0;
  // A caster that has not moved for this many frames joins the still shadow map.
  static constexpr int kSettleFrames = 20;

  // Null, with the reason in the log, when the shaders or buffers cannot be made.
  static std::unique_ptr<Renderer> Create();
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Draw(World& world) override;

  // Makes ahead what the world's next frame would otherwise make when it first draws: the GL
  // copies of its meshes and, the first time, one tiny draw of every program in every state the
  // scene is drawn in (into targets of the real formats), since a software GL builds its shader
  // variants on first use. Call it after a scene is loaded, before its first frame.
  void Prepare(const World& world);

  // Called after the scene, every frame, with the back buffer bound and its size in pixels; depth
  // test and face culling are off and alpha blending is on.
  void SetOverlay(std::function<void(int width, int height)> overlay) { overlay_ = std::move(overlay); }
  const RenderStats& LastFrameStats() const { return stats_; }

  // Samples per pixel of the scene, capped by the GL; 1 turns multisampling off.
  void SetSamples(int samples) { samples_ = samples < 0 ? kAutoSamples : samples; }
  int Samples() const { return target_.Samples(); }
  // True on a GL that draws on the processor (llvmpipe and the like).
  bool IsSoftwareGl() const { return softwareGl_; }
  void SetShadowMapSize(int texels) { shadowSize_ = texels < 64 ? 64 : texels; }
  // Shadows are drawn from the camera's near plane to this depth, in world units (default 60).
  void SetShadowDistance(float worldUnits) { shadowDistance_ = worldUnits; }

 private:
  struct MeshEntry {
    std::weak_ptr<Mesh> owner;
    std::unique_ptr<GpuMesh> gpu;
    std::uint64_t lastUsed = 0;
  };
  struct BatchKey {
    const void* mesh;
    const void* material;
    bool mirrored;
    bool operator==(const BatchKey&) const = default;
  };
  struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
      return (std::hash<const void*>()(k.mesh) * 31u ^ std::hash<const void*>()(k.material)) + k.mirrored;
    }
  };
  using BatchIndex = std::unordered_map<BatchKey, std::size_t, BatchKeyHash>;
  struct Batch {
    GpuMesh* gpu = nullptr;
    const Material* material = nullptr;
    bool mirrored = false;  // negative scale: faces wind the other way on screen
    std::vector<InstanceData> items;
    std::vector<float> depths;  // of the opaque copies' centres along the view, to draw near ones first
    std::size_t first = 0;  // in the instance buffer
    float depthSum = 0;     // of the copies' centres along the view, for the order of drawing
  };
  struct Blended {
    GpuMesh* gpu;
    const Material* material;
    bool mirrored;
    InstanceData data;
    float depth;
  };
  // Every caster drawn into one of the shadow maps, and a digest of them.
  struct Casters {
    BatchIndex index;
    std::vector<Batch> batches;
    std::uint64_t digest = 0;
    std::vector<TexelRect> rects;  // where they fall on the map (kept for the moving ones only)
    void Clear();
  };
  struct Sun {
    Quat rotation;
    Vec3 toLight, color, sky, ground;
    bool shadows;
    float strength;
  };
  struct SurfaceUniforms {
    GLint viewProj, lightViewProj, normalBias, color, emission, toLight, lightColor, sky, ground, shadowMap,
        shadowStrength, shadowTexel, eye, fogColor, fog, pixelToCentred, vignette;
  };

  // One build of the surface shader, with or without the fog and the vignette.
  struct Surface {
    ShaderProgram program;
    SurfaceUniforms u{};
    bool tried = false;
  };

  Renderer() = default;
  // The build for that camera, made when first needed; null if it does not compile.
  const Surface* SurfaceFor(bool fog, bool vignette);
  bool Init();
  // The tiny draws of Prepare, once per target format.
  void WarmUp();
  GpuMesh* GpuFor(const std::shared_ptr<Mesh>& mesh);
  static Batch& BatchFor(BatchIndex& index, std::vector<Batch>& list, GpuMesh* gpu, const Material* material,
                         bool mirrored);
  Sun SunOf(const World& world) const;
  void Gather(const World& world, const Camera& camera, const Mat4& viewProjection, const Mat4& lightViewProjection,
              bool shadows);
  void GatherParticles(const World& world, const Camera& camera, const Frustum& view);
  void Upload();
  // Brings the shadow maps up to date; returns the texture to sample.
  GLuint UpdateShadows(const Mat4& lightViewProjection);
  void DrawCasters(const std::vector<Batch>& batches, const Mat4& lightViewProjection);
  void DrawScene(const Camera& camera, const Mat4& viewProjection, const Mat4& lightViewProjection, const Sun& sun,
                 GLuint shadowTexture);
  // The background under the vignette, where the opaque scene left it showing.
  void DrawVignetteBackground(const Color& background, float strength);
  void DrawOverlay(int width, int height);
  void EvictUnusedMeshes();

  Surface surfaces_[4];  // by fog, vignette
  ShaderProgram shadow_, vignette_;
  GLint shadowViewProj_ = -1;
  GLint vignetteStrength_ = -1, vignetteBackground_ = -1;
  GLuint emptyVertexArray_ = 0;  // the vignette's triangles need no vertex data, but a bound array
  ShadowMap shadowMap_;
  FrameTarget target_;
  GLuint instanceBuffer_ = 0;
  std::unordered_map<const Mesh*, MeshEntry> meshes_;
  const Mesh* lastMesh_ = nullptr;
  GpuMesh* lastGpu_ = nullptr;
  std::uint64_t lastMeshFrame_ = 0;
  std::shared_ptr<Mesh> particleMesh_;
  std::shared_ptr<Material> particleMaterial_;

  BatchIndex opaqueIndex_;
  std::vector<Batch> opaque_;
  Casters still_, moving_;
  std::vector<Blended> blended_;
  std::vector<InstanceData> arena_;
  std::vector<std::pair<float, std::uint32_t>> order_;
  std::size_t blendedFirst_ = 0;

  // What the shadow maps hold: the digest of their casters when they were last drawn.
  std::uint64_t stillDrawn_ = 0, liveDrawn_ = 0;
  bool stillValid_ = false, liveValid_ = false;
  // Where the live map differs from the still map: the moving casters drawn into it last.
  std::vector<TexelRect> liveDirty_;
  Mat4 lastLightView_{0.0f};

  std::function<void(int, int)> overlay_;
  RenderStats stats_;
  std::uint64_t frame_ = 0;
  int samples_ = kAutoSamples;
  bool softwareGl_ = false;
  bool warm_ = false;
  int warmSamples_ = 0;
  int shadowSize_ = 2048;
  float shadowDistance_ = 60.0f;
};

}  // namespace grel
