/*
 * Keeps each drawer in the live list from construction to destruction.
 */
#include "platform/render/MeshDrawer.h"

namespace grel {

MeshDrawer::MeshDrawer() { LiveList<MeshDrawer>::Add(*this); }
MeshDrawer::~MeshDrawer() { LiveList<MeshDrawer>::Remove(*this); }

}  // namespace grel
