/*
 * Keeps each renderer in its live list for its whole lifetime.
 */
#include "platform/render/MeshRenderer.h"

namespace grel {

MeshRenderer::MeshRenderer() { LiveList<MeshRenderer>::Add(*this); }
MeshRenderer::~MeshRenderer() { LiveList<MeshRenderer>::Remove(*this); }

}  // namespace grel
