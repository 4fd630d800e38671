#pragma once
// GLSL ES 3.00 sources of the backend's programs.
//
// Mesh instances carry their model matrix, "_Color", a second colour ("_FirstColor") and
// (fill, shader kind, bottom y, top y): the kinds are those of kShaderKind* below.

namespace engine::gfx {

inline constexpr float kShaderLit = 0, kShaderPaint = 1, kShaderLiquid = 2, kShaderDissolve = 3, kShaderUnlit = 4;

inline constexpr const char* kMeshVertex = R"(#version 300 es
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
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
flat out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vParams;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(model) * aNormal;
  vLight = uLightViewProjection * world;
  vColor = iColor;
  vColor2 = iColor2;
  vParams = iParams;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vParams;
uniform vec3 uLightDirection;   // the way the light travels
uniform vec3 uLightColor;       // colour times intensity
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uShadowTaps;        // 0: no shadows
uniform sampler2DShadow uShadowMap;
out vec4 outColor;

// The unpainted look: the colour mostly desaturated, then taken most of the way to a light
// grey-beige, so that only a hint of it shows; lit and shaded like any surface.
vec3 Pale(vec3 c) {
  vec3 grey = vec3(dot(c, vec3(0.3, 0.59, 0.11)));
  return mix(mix(c, grey, 0.7), vec3(0.8, 0.77, 0.7), 0.62);
}

float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = fract(sin(dot(i, vec2(12.9898, 78.233))) * 43758.5453);
  float b = fract(sin(dot(i + vec2(1.0, 0.0), vec2(12.9898, 78.233))) * 43758.5453);
  float c = fract(sin(dot(i + vec2(0.0, 1.0), vec2(12.9898, 78.233))) * 43758.5453);
  float d = fract(sin(dot(i + vec2(1.0, 1.0), vec2(12.9898, 78.233))) * 43758.5453);
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

float Shadow(vec3 n) {
  if (uShadowTaps == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0015 + 0.003 * (1.0 - clamp(dot(n, -uLightDirection), 0.0, 1.0));
  p.z -= bias;
  if (uShadowTaps == 1) return texture(uShadowMap, p);
  // Four filtered taps (each already a 2 x 2 comparison): a soft edge about three texels wide.
  float sum = 0.0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      sum += texture(uShadowMap, p + vec3(float(x) - 0.5, float(y) - 0.5, 0.0) * (1.5 * uShadowTexel));
  return sum / 4.0;
}

void main() {
  float fill = vParams.x;
  int kind = int(vParams.y + 0.5);
  float height = clamp((vWorld.y - vParams.z) / max(vParams.w - vParams.z, 1e-4), 0.0, 1.0);
  vec3 base = vColor.rgb;
  if (kind == 1) {
    base = (fill >= 1.0 || (fill > 0.0 && height <= fill)) ? vColor.rgb : Pale(vColor.rgb);
  } else if (kind == 2) {
    base = (fill >= 1.0 || (fill > 0.0 && height <= fill)) ? vColor2.rgb : vec3(0.86, 0.9, 0.94);
  } else if (kind == 3) {
    float n = Noise(vWorld.xz * 2.5) * 0.7 + Noise(vWorld.xz * 7.0) * 0.3;
    base = (fill >= 1.0 || n < fill) ? vColor.rgb : Pale(vColor.rgb);
  }
  if (kind == 4) {
    outColor = vec4(base, 1.0);
    return;
  }
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  float lit = Shadow(n);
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

// Also the UI's: aPosition in screen pixels there, through a pixel-to-clip matrix.
inline constexpr const char* kSpriteFragment = R"(#version 300 es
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
  if (vFill < 1.0) {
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
