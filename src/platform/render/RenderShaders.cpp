#include "platform/render/RenderShaders.h"

namespace grel::shaders {

const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 iModel0;
layout(location = 2) in vec4 iModel1;
layout(location = 3) in vec4 iModel2;
layout(location = 4) in vec4 iModel3;
layout(location = 5) in vec4 iTint;

uniform mat4 uViewProj;

out vec3 vWorld;
flat out vec4 vTint;  // one colour per instance: nothing to interpolate

void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vTint = iTint;
  gl_Position = uViewProj * world;
}
)";

const char* const kSurfaceFragment = R"(
in vec3 vWorld;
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

layout(location = 0) out vec4 oColor;

float Sunlit(vec3 n) {
  // Looking the shadow up a little off the surface keeps lit faces free of self-shadow speckle.
  vec4 l = uLightViewProj * vec4(vWorld + n * uNormalBias, 1.0);
  vec3 p = l.xyz / l.w * 0.5 + 0.5;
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
  // Gamma 2: colours arrive squared and leave through a square root, close to sRGB and cheap.
  oColor = vec4(sqrt(clamp(color, 0.0, 1.0)), base.a);
}
)";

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

const char* const kShadowFragment = R"(
void main() {}
)";

const char* const kVignetteVertex = R"(
out vec2 vCentred;  // -1 to 1 across the screen

void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vCentred = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kVignetteFragment = R"(
in vec2 vCentred;

uniform float uStrength;

layout(location = 0) out vec4 oColor;

void main() {
  // An ellipse that follows the screen's shape: 0 in the middle, 1 in the corners. The middle
  // half stays untouched, and the fall-off is smooth so no ring shows.
  float r = length(vCentred) * 0.70710678;
  float dark = uStrength * smoothstep(0.45, 1.0, r);
  oColor = vec4(0.0, 0.0, 0.0, dark);
}
)";

}  // namespace grel::shaders
