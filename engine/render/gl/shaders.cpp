/*
 * Supplies the GLSL text for drawing lit meshes, their shadow map, the sky, particles, soft ground
 * discs and the interface. The mesh, particle and blob vertex sources call CurveWorld and read
 * uCamPos without declaring them, so kCurve has to come before them in the program text. Those
 * three bend the world first and then measure vDistance from the bent point, and their fragment
 * stages turn it into fog with the same formula, which must stay alike or objects at one distance
 * would fade differently. No source has a #version line of its own.
 */
#include "engine/render/gl/shaders.h"

namespace vt::gl::shaders {

// Bends a world point by its distance along z in front of the camera (uCurve: bend x, bend y,
// bias x, bias y; the bends are per thousand).
const char* const kCurve = R"(
uniform vec3 uCamPos;
uniform vec4 uCurve;
vec3 CurveWorld(vec3 p) {
  float d = p.z - uCamPos.z;
  float dx = max(0.0, d - uCurve.z);
  float dy = max(0.0, d - uCurve.w);
  return p + vec3(uCurve.x * 0.001 * dx * dx, -uCurve.y * 0.001 * dy * dy, 0.0);
}
)";

// The instance rows arrive as rows but mat4() takes columns, hence the transpose. Dividing the
// normal by the squared scale and then multiplying by the model leaves one inverse scale: with x
// scale 2, x is multiplied by 1/4 and then by 2, giving 1/2. The result is not unit length, so the
// fragment stage normalises it. The shadow position uses the unbent point because kShadowVertex
// draws casters unbent too; bending only one of them would shift shadows off their casters.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmissive;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmissive;
out float vDistance;
out vec4 vShadowPos;
out vec3 vToEye;
void main() {
  mat4 model = transpose(mat4(iRow0, iRow1, iRow2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec3 world = (model * vec4(aPosition, 1.0)).xyz;
  mat3 m = mat3(model);
  // The inverse transpose of rotation times scale is the rotation times the inverse scale.
  vec3 invScale2 = vec3(1.0 / max(dot(m[0], m[0]), 1e-8), 1.0 / max(dot(m[1], m[1]), 1e-8),
                        1.0 / max(dot(m[2], m[2]), 1e-8));
  vNormal = m * (aNormal * invScale2);
  vUv = aUv;
  vColor = aColor * iColor;
  vEmissive = iEmissive;
  vShadowPos = uShadowMatrix * vec4(world, 1.0);
  vec3 bent = CurveWorld(world);
  vDistance = length(bent - uCamPos);
  vToEye = uCamPos - bent;
  gl_Position = uViewProj * vec4(bent, 1.0);
}
)";

// uLightDir is the way the light travels, so it is negated for the facing term and subtracted for
// the half vector. Points outside the shadow map count as fully sunlit. The alpha of vEmissive is
// not opacity but the strength of the sharp highlight, which shadow also dims. Emissive light is
// added after shading but before fog. With fog start 50 and end 150, a point at distance 100 gets
// clear = 0.5, an even mix; the 1e-3 floor avoids a division by zero when start equals end.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmissive;
in float vDistance;
in vec4 vShadowPos;
in vec3 vToEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
uniform sampler2D uTexture;
uniform bool uUseTexture;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadow;  // strength, on
out vec4 fragColor;
float Sunlit() {
  if (uShadow.y < 0.5) return 1.0;
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One linear-filtered comparison already blends the four nearest texels.
  return mix(1.0, texture(uShadowMap, p), uShadow.x);
}
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 albedo = vColor;
  if (uUseTexture) albedo *= texture(uTexture, vUv);
  float facing = max(dot(n, -uLightDir), 0.0);
  float sun = Sunlit();
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 lit = albedo.rgb * (ambient + uLightColor * facing * sun) + vEmissive.rgb;
  if (vEmissive.a > 0.0) {
    vec3 halfway = normalize(normalize(vToEye) - uLightDir);
    lit += uLightColor * (vEmissive.a * sun * pow(max(dot(n, halfway), 0.0), 40.0));
  }
  float clear = uFog.z > 0.5 ? clamp((uFog.y - vDistance) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) : 1.0;
  fragColor = vec4(mix(uFogColor, lit, clear), albedo.a);
}
)";

// Uses the same attribute locations and row layout as kMeshVertex, without normals or colours. It
// leaves out the curve so that depths match the unbent vShadowPos looked up later.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
uniform mat4 uLightViewProj;
void main() {
  mat4 model = transpose(mat4(iRow0, iRow1, iRow2, vec4(0.0, 0.0, 0.0, 1.0)));
  gl_Position = uLightViewProj * (model * vec4(aPosition, 1.0));
}
)";

// Has no colour output; rasterisation alone supplies the depth.
const char* const kShadowFragment = R"(
void main() {}
)";

// Makes one screen-covering triangle without vertex attributes: vertex ids 0, 1 and 2 give
// (-1,-1), (3,-1) and (-1,3). With z equal to w the sky lies on the far plane, so a depth test
// against a buffer cleared to 1 must let equal depths pass.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Rebuilds the view ray from the screen position, with +z as forward. Sharpness 2 turns a height
// of 0.25 into pow(0.25, 0.5) = 0.5 of the zenith colour, while the ground colour is complete at
// height -0.125. The noise weights add up to 1, keeping n within 0..1 for the cover thresholds.
// The 0.12 added to r.y limits how far the cloud pattern stretches near the horizon. Cloud cover
// also hides the sun's disc, which is mixed in last.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat3 uCamRotation;
uniform vec2 uTanHalf;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform vec3 uSunDir;
uniform vec2 uSun;  // disc and glow sizes, degrees
uniform vec3 uCloudColor;
uniform float uCloudAmount;
uniform float uSharpness;
uniform float uRotation;  // radians
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
  vec3 dir = normalize(uCamRotation * vec3(vNdc.x * uTanHalf.x, vNdc.y * uTanHalf.y, 1.0));
  float h = dir.y;
  vec3 col = h >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(h, 0.0, 1.0), 1.0 / max(uSharpness, 0.1)))
                      : mix(uHorizon, uGround, clamp(-h * 8.0, 0.0, 1.0));
  float angle = degrees(acos(clamp(dot(dir, uSunDir), -1.0, 1.0)));
  col += uSunColor * exp(-angle / max(uSun.y, 0.1) * 2.5) * 0.45;
  // Clouds: a band of soft puffs above the horizon that turns with the rotation (the noise
  // is only worked out inside the band).
  float band = smoothstep(0.015, 0.09, h) * (1.0 - smoothstep(0.3, 0.65, h));
  float cover = 0.0;
  if (band > 0.0 && uCloudAmount > 0.0) {
    float c = cos(uRotation), s = sin(uRotation);
    vec3 r = vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z);
    vec2 uv = r.xz / (r.y + 0.12) * 1.6;
    float n = Noise(uv) * 0.55 + Noise(uv * 2.3 + 7.0) * 0.3 + Noise(uv * 5.1 + 3.0) * 0.15;
    cover = smoothstep(1.0 - uCloudAmount * 0.8, 1.05 - uCloudAmount * 0.55, n) * band;
  }
  vec3 cloud = mix(uCloudColor, uSunColor, 0.25 * exp(-angle / 40.0));
  col = mix(col, cloud, cover * 0.85);
  col = mix(col, uSunColor * 1.15 + vec3(0.1), smoothstep(uSun.x, uSun.x * 0.7, angle) * (1.0 - cover));
  fragColor = vec4(col, 1.0);
}
)";

// Only the centre is bent, so the quad stays flat and facing the camera, with one fog distance for
// all its corners. iPositionSize.w acts as a diameter: the fragment alpha reaches zero where
// aCorner has length 0.5.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
void main() {
  vec3 c = CurveWorld(iPositionSize.xyz);
  vec3 p = c + (uCamRight * aCorner.x + uCamUp * aCorner.y) * iPositionSize.w;
  vCorner = aCorner * 2.0;
  vColor = iColor;
  vDistance = length(c - uCamPos);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Writing alpha 0 for added light lets one blend function, GL_ONE with GL_ONE_MINUS_SRC_ALPHA,
// serve both kinds: the background is then kept whole and the colour is simply added.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform bool uAdditive;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  if (a <= 0.002) discard;
  float clear = uFog.z > 0.5 ? clamp((uFog.y - vDistance) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) : 1.0;
  // Premultiplied: blended paint fades into the fog, added light fades out.
  if (uAdditive) fragColor = vec4(vColor.rgb * a * clear, 0.0);
  else fragColor = vec4(mix(uFogColor, vColor.rgb, clear) * a, a);
}
)";

// Lays the quad flat in the xz plane and, unlike particles, bends each corner, so that it follows
// curved ground.
const char* const kBlobVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iDisc;
layout(location = 2) in float iStrength;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vStrength;
out float vDistance;
void main() {
  vec3 world = iDisc.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iDisc.w;
  vec3 bent = CurveWorld(world);
  vCorner = aCorner;
  vStrength = iStrength;
  vDistance = length(bent - uCamPos);
  gl_Position = uViewProj * vec4(bent, 1.0);
}
)";

// Output is straight alpha, not premultiplied. Fog lowers the alpha instead of mixing in a fog
// colour, so a distant disc vanishes: strength 0.5 at clear 0.5 leaves 0.25 in the middle.
const char* const kBlobFragment = R"(
in vec2 vCorner;
in float vStrength;
in float vDistance;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  float r = length(vCorner) * 2.0;
  float a = vStrength * (1.0 - smoothstep(0.25, 1.0, r));
  if (a <= 0.002) discard;
  float clear = uFog.z > 0.5 ? clamp((uFog.y - vDistance) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) : 1.0;
  fragColor = vec4(0.08, 0.06, 0.1, a * clear);
}
)";

// Maps pixels with a top-left origin to clip space, flipping y. On an 800 by 600 screen (0,0)
// becomes (-1,1) and (200,150) becomes (-0.5,0.5).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Samples unconditionally, so untextured shapes need a white texture bound; DrawInterface does
// that.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace vt::gl::shaders
