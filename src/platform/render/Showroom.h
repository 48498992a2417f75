#pragma once
// The showroom: every built-in mesh and palette material on a small stone stage, composites
// made of several renderers and of a merged mesh, a looping particle burst and a sun that turns,
// seen through the dungeon camera (Euler 55, -90, 0: world +z runs to the right of the screen,
// world -x to the top). The picture test and the benchmark stand on it.
namespace grel {

class World;

// Needs RegisterRenderTypes() first (for the built-in meshes and materials).
void BuildShowroom(World& world);

}  // namespace grel
