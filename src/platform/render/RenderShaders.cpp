/*
 * Holds the GLSL source of three programs: lit surfaces, the depth-only shadow pass, and the
 * darkened background. The surface and shadow programs read the same per-instance matrix, and the
 * surface pass looks up the depths that the shadow pass wrote. The texts carry no version line or
 * default precisions, so these must be put in front before compiling. Surface and background share
 * one vignette function, so their darkening agrees where they meet.
 */
#include "platform/render/RenderShaders.h"

namespace grel::shaders {

// How much the vignette darkens a pixel, from its place on screen (-1 to 1 across): an ellipse
// that follows the screen's shape, 0 in the middle, 1 in the corners. Inside 0.45 (which holds
// the middle rectangle the background's bands leave out) it is 0, and the fall-off is smooth so
// no ring shows. The scene's shaders darken their own colour with it, so no pass blends over the
// finished picture.
#define GREL_VIGNETTE_GLSL \
  "float VignetteDark(vec2 centred, float strength) {\n" \
  "  return strength * smoothstep(0.45, 1.0, length(centred) * 0.70710678);\n" \
  "}\n"

// The attribute locations must stay in step with InstanceData and GpuMesh. vLight is used without
// a divide by w, which holds only while the light's matrix is orthographic.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 iModel0;
layout(location = 2) in vec4 iModel1;
layout(location = 3) in vec4 iModel2;
layout(location = 4) in vec4 iModel3;
layout(location = 5) in vec4 iTint;

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;  // orthographic: linear in the world, so it interpolates exactly

out vec3 vWorld;
out vec3 vLight;
flat out vec4 vTint;  // one colour per instance: nothing to interpolate

void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vLight = (uLightViewProj * world).xyz;
  vTint = iTint;
  gl_Position = uViewProj * world;
}
)";

// Lighting expects squared colours, fog included, since the square root comes last: 0.25 leaves as
// 0.5. The wrap gives a face edge-on to the light 0.15 / 1.15, about 0.13, and reaches zero at a
// dot of -0.15; such unlit faces skip the shadow lookups. Points beyond the map's sides or far end
// count as lit. At strength 0.8, full shadow keeps 0.2 of the sunlight. The shoulder takes 1 to
// about 0.89, and only values above about 1.14 clip. The vignette multiplies after the root, as
// the background's does.
const char* const kSurfaceFragment = GREL_VIGNETTE_GLSL R"(
in vec3 vWorld;
in vec3 vLight;
flat in vec4 vTint;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform mat4 uLightViewProj;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uNormalBias;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;  // distances from the eye where the fog begins and where it hides everything
uniform vec2 uPixelToCentred;  // 2 / the target's size in pixels
uniform float uVignette;

layout(location = 0) out vec4 oColor;

float Sunlit(vec3 n) {
  // Looking the shadow up a little off the surface keeps lit faces free of self-shadow speckle.
  vec3 p = (vLight + mat3(uLightViewProj) * (n * uNormalBias)) * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four taps half a texel apart, each filtered over 2 x 2 texels by the comparison sampler:
  // a soft edge three texels wide for the price of four lookups.
  vec2 d = vec2(0.5 * uShadowTexel);
  float sum = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z));
  return sum * 0.25;
}

void main() {
  // Every face is flat: its normal is the cross of the surface's slopes across the screen
  // (window x runs right, y up, so this order points towards the viewer).
  vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
  vec4 base = uColor * vTint;
  // Slightly wrapped diffuse light softens the line between lit and unlit faces.
  float diffuse = clamp((dot(n, uToLight) + 0.15) / 1.15, 0.0, 1.0);
  float shade = 1.0;
  if (uShadowStrength > 0.0 && diffuse > 0.0) shade = mix(1.0, Sunlit(n), uShadowStrength);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 color = base.rgb * (ambient + uLightColor * (diffuse * shade)) + uEmission * vTint.rgb;
  // A gentle shoulder instead of a hard clip keeps bright colours from flattening out.
  color = color / (1.0 + 0.12 * color);
#ifdef GREL_FOG
  color = mix(color, uFogColor, smoothstep(uFog.x, uFog.y, distance(vWorld, uEye)));
#endif
  // Gamma 2: colours arrive squared and leave through a square root, close to sRGB and cheap.
  // Blending is linear, so a transparent surface darkened as the pixel under it was leaves the
  // pixel as darkening the blended result would.
  oColor = vec4(sqrt(clamp(color, 0.0, 1.0)), base.a);
#ifdef GREL_VIGNETTE
  oColor.rgb *= 1.0 - VignetteDark(gl_FragCoord.xy * uPixelToCentred - 1.0, uVignette);
#endif
}
)";

// Optional switches for kSurfaceFragment: they must come after the version line and before its
// text, or the #ifdef blocks drop out.
const char* const kSurfaceFog = "#define GREL_FOG 1\n";
const char* const kSurfaceVignette = "#define GREL_VIGNETTE 1\n";

// The transform must match kSurfaceVertex's light position, because that shader's depths are
// compared with the ones written here.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 iModel0;
layout(location = 2) in vec4 iModel1;
layout(location = 3) in vec4 iModel2;
layout(location = 4) in vec4 iModel3;

uniform mat4 uLightViewProj;

void main() {
  gl_Position = uLightViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// The rasterizer supplies the depth, so there is no colour to output.
const char* const kShadowFragment = R"(
void main() {}
)";

// Draw this as 24 vertices in plain triangles; positions come from gl_VertexID, not a buffer.
// Depth lands at exactly 1, so over a depth buffer cleared to 1 the test must accept equal values.
// The inner corner (0.45, 0.45) has length 0.636, times 0.7071 is 0.45, just where VignetteDark
// starts, so change kInner and that threshold together.
const char* const kVignetteVertex = R"(
out vec2 vCentred;  // -1 to 1 across the screen

// The screen less its middle, where the vignette leaves every pixel as it is: four bands of two
// triangles each, so a software GL shades only the pixels that darken. They lie on the far
// plane: drawn after the opaque scene with the depth test, they fill only the background.
const float kInner = 0.45;
const vec2 kCorners[24] = vec2[24](
    vec2(-1.0, kInner), vec2(1.0, kInner), vec2(1.0, 1.0), vec2(-1.0, kInner), vec2(1.0, 1.0), vec2(-1.0, 1.0),
    vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, -kInner), vec2(-1.0, -1.0), vec2(1.0, -kInner), vec2(-1.0, -kInner),
    vec2(-1.0, -kInner), vec2(-kInner, -kInner), vec2(-kInner, kInner), vec2(-1.0, -kInner), vec2(-kInner, kInner),
    vec2(-1.0, kInner),
    vec2(kInner, -kInner), vec2(1.0, -kInner), vec2(1.0, kInner), vec2(kInner, -kInner), vec2(1.0, kInner),
    vec2(kInner, kInner));

void main() {
  vec2 p = kCorners[gl_VertexID];
  vCentred = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// uBackground is written without a square root, so it must arrive in display space, unlike
// uFogColor: a background of 0.5 matches a fog of 0.25.
const char* const kVignetteFragment = GREL_VIGNETTE_GLSL R"(
in vec2 vCentred;

uniform float uStrength;
uniform vec3 uBackground;

layout(location = 0) out vec4 oColor;

void main() { oColor = vec4(uBackground * (1.0 - VignetteDark(vCentred, uStrength)), 1.0); }
)";

}  // namespace grel::shaders
