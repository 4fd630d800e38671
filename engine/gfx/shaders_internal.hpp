#pragma once
// GLSL ES 3.00 sources of the backend's programs.
//
// Meshes: one program per look (kMeshLit, kMeshFill, kMeshDissolve, kMeshUnlit), number of shadow
// taps (0, 1 or 4) and kind of faces, each made from kMeshVertex and kMeshFragment behind "#version"
// and the constants kLook, kShadowTaps and kFlatFaces: the compiler drops every path a program does
// not take, so that a pixel runs only its own look's code (on a software rasteriser every branch a
// pixel does not take still costs it). A primitive of flat faces (box, plane, quad) has one normal
// over each triangle, so its light is worked out once per vertex and not interpolated. Every program
// puts a vertex at the same place (invariant), so that the ground can be drawn again where a shadow
// may fall, passing the depth test where it was drawn before.
//
// Mesh instances carry their model matrix, the look where the slot is not filled ("colour"), where
// it is ("colour 2"), and (fill, -, bottom y, top y). The renderer resolves what it can per instance:
// a Paint or Dissolve slot that is wholly filled or wholly bare, or a full or empty flask, is drawn
// with the Lit program in its one colour; the unpainted pale look is worked out once per slot.

namespace engine::gfx {

enum MeshLook : int { kMeshLit = 0, kMeshFill, kMeshDissolve, kMeshUnlit, kMeshLookCount };

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iColor2;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uLightDirection;
invariant gl_Position;
flat out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vParams;
out vec3 vNormal;
out vec4 vLight;
out vec3 vWorld;
flat out float vDiffuse;  // with kFlatFaces
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vColor = iColor;
  vColor2 = iColor2;
  vParams = iParams;
  vec3 normal = mat3(model) * aNormal;
  vNormal = normal;
  vDiffuse = kFlatFaces ? max(dot(normalize(normal), -uLightDirection), 0.0) : 0.0;
  vLight = uLightViewProjection * world;
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vParams;
in vec3 vNormal;
in vec4 vLight;
in vec3 vWorld;
flat in float vDiffuse;
uniform vec3 uLightDirection;   // the way the light travels
uniform vec3 uLightColor;       // colour times intensity
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform int uShadowTaps;        // 1 or 4 where kShadowTaps > 0
uniform float uShadowSpread;    // between the taps: none for one, 1.5 texels for four
uniform sampler2DShadow uShadowMap;
out vec4 outColor;

float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = fract(sin(dot(i, vec2(12.9898, 78.233))) * 43758.5453);
  float b = fract(sin(dot(i + vec2(1.0, 0.0), vec2(12.9898, 78.233))) * 43758.5453);
  float c = fract(sin(dot(i + vec2(0.0, 1.0), vec2(12.9898, 78.233))) * 43758.5453);
  float d = fract(sin(dot(i + vec2(1.0, 1.0), vec2(12.9898, 78.233))) * 43758.5453);
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

// 1 lit, 0 in shadow; `facing` is how squarely the surface faces the light (0..1). The taps run
// in a loop bounded by a uniform (1, or 4 filtered taps, each already a 2 x 2 comparison, for a soft
// edge about three texels wide): with the taps fixed when the program is compiled, Mesa's software
// rasteriser leaks memory that LeakSanitizer reports at exit.
float Shadow(float facing) {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  p.z -= 0.0015 + 0.003 * (1.0 - facing);
  float sum = 0.0;
  for (int i = 0; i < uShadowTaps; ++i)
    sum += texture(uShadowMap, p + vec3(float(i & 1) - 0.5, float(i >> 1) - 0.5, 0.0) * uShadowSpread);
  return sum / float(uShadowTaps);
}

void main() {
  vec3 base = vColor.rgb;
  if (kLook == 1) {
    // 0 < fill < 1: the lower part of the slot's height is filled.
    float height = clamp((vWorld.y - vParams.z) / max(vParams.w - vParams.z, 1e-4), 0.0, 1.0);
    if (height <= vParams.x) base = vColor2.rgb;
  } else if (kLook == 2) {
    float n = Noise(vWorld.xz * 2.5) * 0.7 + Noise(vWorld.xz * 7.0) * 0.3;
    if (n < vParams.x) base = vColor2.rgb;
  }
  if (kLook == 3) {
    outColor = vec4(base, 1.0);
    return;
  }
  float diffuse = kFlatFaces ? vDiffuse : max(dot(normalize(vNormal), -uLightDirection), 0.0);
  float lit = 1.0;
  if (kShadowTaps > 0) lit = Shadow(min(diffuse, 1.0));
  vec3 light = uAmbient + uLightColor * diffuse * (1.0 - uShadowStrength * (1.0 - lit));
  outColor = vec4(base * light, 1.0);
}
)";

inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Textured quads in the world: sprites (model matrix per instance, a unit quad), particles and 3D
// text (already in world space: the model matrix is the identity, the quad's corners come per vertex).
inline constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;   // position in the quad, 0..1, for the radial fill
layout(location = 4) in float aFill;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out float vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vFill = aFill;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Also the UI's: aPosition in screen pixels there, through a pixel-to-clip matrix. Made twice, behind
// "#version" and the constant kPartFill: with the fills (quads drawn in part, vFill below 1) and
// without (every other quad, which then pays nothing for them).
inline constexpr const char* kSpriteFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in float vFill;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  // vFill: >= 1 all; 0..1 a radial fill, clockwise from the top; -2..-1 (value + 2) vertical from the
  // bottom; -4..-3 (value + 4) horizontal from the left.
  if (kPartFill && vFill < 1.0) {
    if (vFill >= 0.0) {
      vec2 d = vLocal - 0.5;
      float angle = atan(d.x, d.y);                  // 0 at the top, growing clockwise
      float turn = fract(angle / 6.2831853 + 1.0);
      if (turn > vFill) discard;
    } else if (vFill >= -2.0) {
      if (vLocal.y > vFill + 2.0) discard;
    } else {
      if (vLocal.x > vFill + 4.0) discard;
    }
  }
  // Textures hold premultiplied colours; the tint is premultiplied here, and so is what is written.
  vec4 c = texture(uTexture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
  if (c.a <= 0.002) discard;
  outColor = c;
}
)";

}  // namespace engine::gfx
