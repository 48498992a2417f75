/*
 * Uploads a mesh as welded positions and indices, and draws many copies of it in one call. The
 * constructor records the fixed buffers in a vertex array and switches on the per-instance
 * attributes; DrawInstanced points those into the caller's buffer before each draw. A GL context
 * must be current throughout.
 */
#include "platform/render/GpuMesh.h"

#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "platform/render/InstanceData.h"

namespace grel {

GpuMesh::GpuMesh(const Mesh& mesh) {
  // Weld corners that sit at exactly the same place.
  std::map<std::array<std::uint32_t, 3>, std::uint32_t> welded;
  std::vector<float> positions;
  std::vector<std::uint32_t> remap(mesh.Positions().size());
  for (std::size_t i = 0; i < mesh.Positions().size(); ++i) {
    const Vec3& p = mesh.Positions()[i];
    std::array<std::uint32_t, 3> bits;
    // Keys are the raw bits, which gives the map a strict order even for NaN; 0.0 and -0.0 count
    // as different places.
    std::memcpy(bits.data(), &p.x, sizeof(bits));
    // The index offered is the next free one, and is kept only if the place is new: a repeated
    // corner gets the earlier index back.
    auto [it, added] = welded.try_emplace(bits, std::uint32_t(positions.size() / 3));
    if (added) positions.insert(positions.end(), {p.x, p.y, p.z});
    remap[i] = it->second;
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(mesh.Indices().size());
  for (std::uint32_t i : mesh.Indices()) indices.push_back(remap[i]);
  vertexCount_ = int(positions.size() / 3);
  indexCount_ = GLsizei(indices.size());

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * sizeof(float)), positions.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  glGenBuffers(1, &indices_);
  // The vertex array remembers this binding, so it must be bound here and DrawInstanced need not
  // bind the indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  // With at most 65535 vertices the highest index is 65534, so each fits in 16 bits and 0xFFFF,
  // the primitive restart value, is not used.
  if (vertexCount_ <= 0xFFFF) {
    // Half the index traffic for every mesh small enough, which is nearly all of them.
    const std::vector<std::uint16_t> shortIndices(indices.begin(), indices.end());
    indexType_ = GL_UNSIGNED_SHORT;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(shortIndices.size() * sizeof(std::uint16_t)),
                 shortIndices.data(), GL_STATIC_DRAW);
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  for (GLuint loc = 1; loc <= 5; ++loc) {
    glEnableVertexAttribArray(loc);
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
}

void GpuMesh::DrawInstanced(GLuint instanceBuffer, std::size_t first, int count) const {
  if (count <= 0 || indexCount_ == 0) return;
  glBindVertexArray(vao_);
  // glVertexAttribPointer records the buffer bound at that moment, so this must come before the
  // pointers are set.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // GL 3.3 and GLES 3.0 have no base-instance draw, so the start goes into the pointers: with
  // 80-byte entries and `first` 3, the matrix starts at byte 240 and the tint at 304.
  const std::size_t base = first * sizeof(InstanceData);
  constexpr GLsizei stride = sizeof(InstanceData);
  auto at = [base](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(1 + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, model) + c * 4 * sizeof(float)));
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, tint)));
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, indexType_, nullptr, count);
}

}  // namespace grel
