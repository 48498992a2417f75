#pragma once
namespace grel {

// Registers the drawing components and their fields (Camera, MeshDrawer, ParticleBurst,
// Light, LightTurner), and puts the built-in meshes and the palette's materials into the asset
// libraries so scene files can name them. Safe to call more than once.
void RegisterRenderTypes();

}  // namespace grel
