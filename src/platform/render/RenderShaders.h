#pragma once
// GLSL sources of the renderer, without their #version line (ShaderProgram adds it). They keep
// to what GLSL 3.30 core and GLSL ES 3.00 share: layout locations on inputs and outputs only,
// explicit float literals, no implicit int-to-float conversions.
namespace grel::shaders {

// Lit, flat-shaded surfaces: one directional light with a filtered shadow map, hemisphere
// ambient light and emission. Colours arrive squared (gamma 2) and leave through a square root,
// darkened by the camera's vignette. The fog and the vignette are built in only where
// kSurfaceFog and kSurfaceVignette are put in front of the fragment source: a software GL runs
// every line of a shader for every pixel, whatever its conditions say.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kSurfaceFog;
extern const char* const kSurfaceVignette;
// Depth only, from the light.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The background of the screen's border, from gl_VertexID alone (24 vertices), darkening towards
// the corners as the surfaces do.
extern const char* const kVignetteVertex;
extern const char* const kVignetteFragment;

}  // namespace grel::shaders
