#pragma once
// A mesh uploaded to the GL: its corners (positions only) and triangles, and a vertex array
// whose per-instance attributes (InstanceData) are pointed into the renderer's instance buffer
// for each draw.
//   location 0: position, 1-4: model matrix columns, 5: tint
//
// Faces are flat, so the fragment shader finds each face's normal from the slope of the world
// position across the screen. Corners shared by several faces are then one vertex: a box is 8
// vertices instead of 24, which matters on a software GL where vertex work is not threaded.
#include <cstddef>
#include "platform/render/Gl.h"

#include "platform/render/Mesh.h"

namespace grel {

class GpuMesh {
 public:
  explicit GpuMesh(const Mesh& mesh);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Draws `count` instances whose data starts `first` entries into `instanceBuffer`.
  void DrawInstanced(GLuint instanceBuffer, std::size_t first, int count) const;
  int VertexCount() const { return vertexCount_; }

 private:
  GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
  GLsizei indexCount_ = 0;
  GLenum indexType_ = GL_UNSIGNED_INT;
  int vertexCount_ = 0;
};

}  // namespace grel
