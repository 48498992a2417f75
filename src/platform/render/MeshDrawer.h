#pragma once
// Draws a mesh with a material at its object's transform. Both are shared assets; the material
// may be swapped at any time (the damage flash and the spawner's lights do). Renderers that share
// a mesh and a material are drawn together in one call, whatever their tints: the tint travels
// with each copy's instance data, so copies of one model can vary without materials of their own.
#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/render/LiveList.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace grel {

class MeshDrawer : public Behaviour {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  bool castShadows = true;
  Color tint{1, 1, 1, 1};  // multiplies the material's colour and emission (display space)

  MeshDrawer();
  ~MeshDrawer() override;

  static const std::vector<MeshDrawer*>& All() { return LiveList<MeshDrawer>::All(); }

 private:
  friend class LiveList<MeshDrawer>;
  friend class Renderer;
  int liveIndex_ = -1;
  // The renderer's copy of the world matrix and bounding sphere, refreshed when the transform's
  // version moves or the mesh changes.
  unsigned long long drawVersion_ = 0;
  const Mesh* drawMesh_ = nullptr;
  std::uint64_t movedFrame_ = 0;  // the renderer's frame count when it last moved
  Mat4 drawModel_{1.0f};
  Vec3 drawCenter_{0, 0, 0};
  float drawRadius_ = 0;
  bool drawMirrored_ = false;
};

}  // namespace grel
