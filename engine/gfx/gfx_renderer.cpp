// [SECTION] index
//   GL helpers         programs, buffers, the screen target
//   Scene gathering    one walk over the world's components per frame
//   Meshes             instances per primitive, shadow pass, lit pass
//   Quads              sprites, particles, 3D text, UI and the immediate GUI in one batched stream
//   Frame              RenderFrame, cameras into render textures, read-back
#include "engine/gfx/gfx_renderer.hpp"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/app/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/gfx/font_atlas_internal.hpp"
#include "engine/gfx/gl_context_internal.hpp"
#include "engine/gfx/image_file.hpp"
#include "engine/gfx/primitives_internal.hpp"
#include "engine/gfx/shaders_internal.hpp"
#include "engine/gfx/ui_draw_list_internal.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gui.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"

namespace engine::gfx {
namespace {

// ---------------------------------------------------------------- [SECTION] GL helpers

constexpr int kShadowMapSize = 1024;
constexpr int kShadowReachSize = 128;  // cells a side of the map of where casters lie in the shadow map
constexpr float kFaintestAlpha = 1.0f / 2048;
constexpr size_t kPrimitiveCount = 7;

GLuint Compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    std::array<char, 2048> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    throw GfxError(fmt::format("shader does not compile: {}", log.data()));
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    std::array<char, 2048> log{};
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteProgram(program);
    throw GfxError(fmt::format("program does not link: {}", log.data()));
  }
  return program;
}

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
glm::vec4 ToGlm(Color c) { return {c.r, c.g, c.b, c.a}; }

glm::mat4 Trs(Vector3 p, Quaternion q, Vector3 s) {
  return glm::translate(glm::mat4(1), ToGlm(p)) * glm::mat4_cast(ToGlm(q)) * glm::scale(glm::mat4(1), ToGlm(s));
}

glm::mat4 WorldMatrix(const Transform& t) { return Trs(t.Position(), t.Rotation(), t.LossyScale()); }

// The screen target or a camera's render texture: colour and depth of one size.
struct Target {
  GLuint framebuffer = 0, color = 0, depth = 0;
  int width = 0, height = 0;

  void Resize(int w, int h) {
    if (w == width && h == height && framebuffer != 0) return;
    Release();
    width = w;
    height = h;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw GfxError(fmt::format("cannot make a {} x {} render target", w, h));
  }
  void Release() {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (color != 0) glDeleteRenderbuffers(1, &color);
    if (depth != 0) glDeleteRenderbuffers(1, &depth);
    framebuffer = color = depth = 0;
    width = height = 0;
  }
  void Read(RectInt r, std::vector<Color32>& out) const {
    out.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  }
};

// ---------------------------------------------------------------- [SECTION] Scene gathering

struct MeshInstance {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 color2;
  glm::vec4 params;  // fill, shader kind, bottom y, top y
};
static_assert(sizeof(MeshInstance) == 28 * sizeof(float));

struct QuadVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
  float lx, ly;
  float fill;
};

struct QuadRun {
  GLuint texture;
  bool partFill;  // drawn in part (fill below 1): by the program with the fills
  size_t firstQuad, quadCount;
};

// One mesh part to draw this frame, with the program that draws it.
struct MeshItem {
  MeshInstance instance;
  uint8_t primitive;
  uint8_t look;
  bool casts;    // ground tiles (the Dissolve shader) and planes receive shadows but cast none
  bool shaded;   // a caster's shadow may fall on it: drawn by a program that takes shadow taps
  bool visible;  // some of its box lies in the view (else only the shadow pass may draw it)
  float order;   // squared distance from the camera: nearer parts first, hidden ones fail the depth test
};

// A run of instances of one primitive drawn by one program; the first `casters` of them cast shadows.
struct MeshRun {
  size_t first, count;
  uint8_t look;
  bool casts, shaded;
};

// What the shadow map is drawn from.
struct ShadowCaster {
  glm::mat4 model;
  uint8_t primitive;
  bool operator==(const ShadowCaster&) const = default;
};

struct Frame {
  std::vector<MeshItem> items;
  // By primitive: the instances in view, casters first, then those the shadow pass draws.
  std::array<std::vector<MeshInstance>, kPrimitiveCount> instances;
  std::array<std::vector<MeshRun>, kPrimitiveCount> runs;
  std::array<size_t, kPrimitiveCount> shadowFirst{}, shadowCount{};  // the shadow pass's instances
  std::vector<SpriteRenderer*> sprites;
  std::vector<ParticleSystem*> particles;
  std::vector<TextMesh*> texts;
  std::vector<Text*> worldTexts;  // UI texts outside any canvas: drawn in the world like 3D texts
  std::vector<IDrawGui*> guis;
  Light* light = nullptr;
};

enum class Shader { Lit, Paint, Liquid, Dissolve, Unlit };

Shader ShaderOf(const std::string& shader, bool& known) {
  known = true;
  if (shader == "Lit") return Shader::Lit;
  if (shader == "Paint") return Shader::Paint;
  if (shader == "Liquid") return Shader::Liquid;
  if (shader == "Dissolve") return Shader::Dissolve;
  if (shader == "Unlit") return Shader::Unlit;
  known = false;
  return Shader::Lit;
}

// The unpainted look: the colour mostly desaturated, then taken most of the way to a light
// grey-beige, so that only a hint of it shows; lit and shaded like any surface.
glm::vec4 Pale(glm::vec4 c) {
  const float grey = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
  const glm::vec3 desaturated = glm::mix(glm::vec3(c), glm::vec3(grey), 0.7f);
  return {glm::mix(desaturated, glm::vec3(0.8f, 0.77f, 0.7f), 0.62f), c.a};
}

constexpr glm::vec4 kGlass{0.86f, 0.9f, 0.94f, 1};  // an empty flask

int TapIndex(int taps) { return taps == 0 ? 0 : taps == 1 ? 1 : 2; }

// Whether each triangle of the primitive lies in one flat face (one normal at its three corners).
bool FlatFaced(PrimitiveType shape) {
  return shape == PrimitiveType::Box || shape == PrimitiveType::Plane || shape == PrimitiveType::Quad;
}

// Half the size of a primitive's unit box (a plane is flat and 10 m across, a cylinder two tall).
glm::vec3 HalfExtents(PrimitiveType shape) {
  switch (shape) {
    case PrimitiveType::Cylinder:
    case PrimitiveType::Capsule:
    case PrimitiveType::Cone: return {0.5f, 1, 0.5f};
    case PrimitiveType::Plane: return {5, 0, 5};
    case PrimitiveType::Quad: return {0.5f, 0.5f, 0};
    case PrimitiveType::Box:
    case PrimitiveType::Sphere: break;
  }
  return {0.5f, 0.5f, 0.5f};
}

Color Multiply(Color a, float alpha) { return {a.r, a.g, a.b, a.a * alpha}; }

}  // namespace

// ---------------------------------------------------------------- Impl

struct GfxRenderer::Impl {
  bool headless = false;
  struct MeshProgram {
    GLuint program = 0;
    GLint viewProjection = -1, lightViewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1,
          shadowStrength = -1, shadowTaps = -1, shadowSpread = -1, shadowMap = -1;
  };
  std::array<MeshProgram, kMeshLookCount * 3 * 2> meshPrograms{};  // by look, shadow taps and faces, made on first use
  GLuint depthProgram = 0, quadProgram = 0, quadFillProgram = 0;
  // What the shadow map holds: drawn again only when the light's view or a caster changes.
  bool shadowValid = false;
  glm::mat4 shadowViewProjection{0};
  std::vector<ShadowCaster> shadowCasters;
  std::vector<ShadowCaster> casterScratch;
  std::vector<uint8_t> casterMatched;
  // Where in the shadow map a caster lies, in kShadowReachSize² cells: elsewhere the map holds only
  // its clear, and what lies there takes no shadow taps.
  std::vector<uint8_t> reachCells;
  std::vector<RectInt> shadowRects;  // where on the screen a shadow may fall on the ground
  std::vector<RectInt> rectScratch;
  struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    size_t instanceCapacity = 0;
  };
  std::array<GpuMesh, kPrimitiveCount> meshes;
  GLuint quadVao = 0, quadVertices = 0, quadIndices = 0;
  size_t quadCapacity = 0;
  GLuint shadowMap = 0, shadowFramebuffer = 0;
  GLuint whiteTexture = 0, dotTexture = 0, fontTexture = 0;
  std::unique_ptr<FontAtlas> font;
  bool fontFailed = false;
  Target screen;
  Target cameraTarget;
  bool drewScreen = false;
  uint64_t framesDrawn = 0;
  FrameStats stats;
  std::set<std::string> reportedShaders;
  struct SpriteTexture {
    std::weak_ptr<Sprite> sprite;
    GLuint texture = 0;
  };
  std::unordered_map<const Sprite*, SpriteTexture> spriteTextures;
  struct FileTexture {
    GLuint texture = 0;
    int width = 0, height = 0;  // pixels of the file; 0 when it could not be read
  };
  std::map<std::string, FileTexture> fileTextures;  // sprites read from files, by name
  bool onDemand = false;
  bool pending = false;
  WorldId attached = 0;  // the world whose frames this renders (it may have ended since)
  World::HookId hook = 0;

  // Per-frame scratch, kept to reuse its memory.
  Frame frame;
  std::vector<QuadVertex> quads;
  std::vector<QuadRun> runs;
  std::vector<Particle> particleScratch;
  std::vector<GlyphQuad> glyphs;
  std::vector<float> lineWidths;
  std::vector<size_t> lineOfGlyph;
  std::vector<UiDrawEntry> uiEntries;

  void Init();
  void Release();
  void Gather(World& world);
  void AddMeshRenderer(MeshRenderer& renderer);
  // Draws the shadow map when it must be, then the view into the target `clearTarget` binds and clears.
  void DrawView(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& cameraPosition,
                const glm::vec3& cameraForward, float fovY, int width, int height,
                const std::function<void()>& clearTarget);
  const MeshProgram& MeshProgramFor(int look, int taps, bool flatFaces);
  void BindInstances(size_t primitive, size_t first);
  bool ShadowMapChanged(const glm::mat4& lightViewProjection, RectInt& part);
  void MarkShadowReach(const glm::mat4& lightViewProjection);
  bool ShadowReaches(const glm::mat4& lightViewProjection, const MeshItem& item) const;
  void DrawShadowMap(const glm::mat4& lightViewProjection, const RectInt& part);
  void FindShadowRects(const glm::mat4& viewProjection, const glm::mat4& lightViewProjection,
                       const glm::vec3& lightDirection, float texel, int width, int height);
  void DrawMeshes(const glm::mat4& viewProjection, const glm::mat4& lightViewProjection, bool shadows);
  void DrawWorldQuads(const glm::mat4& view, const glm::mat4& viewProjection);
  void DrawUi(int width, int height);
  void FlushQuads(const glm::mat4& viewProjection);
  void PushQuad(GLuint texture, const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                Color color, float fill);
  void PushText(std::string_view text, float size, Color color, const glm::vec3& origin, const glm::vec3& right,
                const glm::vec3& down, float alignX, float boxWidth);
  // The text over an outline of a contrasting colour (dark under light text, light under dark), so
  // that it reads on any background: copies `size` / 14 text pixels off in eight directions.
  void PushOutlinedText(std::string_view text, float size, Color color, const glm::vec3& origin, const glm::vec3& right,
                        const glm::vec3& down, float alignX, float boxWidth);
  GLuint TextureOf(const std::shared_ptr<Sprite>& sprite);
  // The sprite's pixel size (its texture's, its file's once read, else the size it declares); 0 unknown.
  glm::vec2 PixelSizeOf(const std::shared_ptr<Sprite>& sprite) const;
  GLuint Upload(int width, int height, const Color32* pixels, bool flipRows);
  bool EnsureFont();
  void RenderScene(Camera* camera, Target& target, bool withOverlays);
};

void GfxRenderer::Impl::Init() {
  depthProgram = Link(kDepthVertex, kDepthFragment);
  const std::string quadHead = "#version 300 es\nconst bool kPartFill = ";
  quadProgram = Link(kSpriteVertex, (quadHead + "false;\n" + kSpriteFragment).c_str());
  quadFillProgram = Link(kSpriteVertex, (quadHead + "true;\n" + kSpriteFragment).c_str());

  for (size_t i = 0; i < kPrimitiveCount; ++i) {
    MeshData data = BuildPrimitive(static_cast<PrimitiveType>(i));
    GpuMesh& m = meshes[i];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glGenBuffers(1, &m.instances);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    for (GLuint a = 0; a < 7; ++a) {
      glEnableVertexAttribArray(2 + a);
      glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), Offset(a * 4 * sizeof(float)));
      glVertexAttribDivisor(2 + a, 1);
    }
  }

  glGenVertexArrays(1, &quadVao);
  glGenBuffers(1, &quadVertices);
  glGenBuffers(1, &quadIndices);
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVertices);
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(5 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, Offset(9 * sizeof(float)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, Offset(11 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  glBindVertexArray(0);

  glGenTextures(1, &shadowMap);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) throw GfxError("cannot make the shadow map");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  const Color32 white{255, 255, 255, 255};
  whiteTexture = Upload(1, 1, &white, false);
  // Particles: a round dot with a soft edge.
  constexpr int kDot = 32;
  std::vector<Color32> dot(kDot * kDot);
  for (int y = 0; y < kDot; ++y)
    for (int x = 0; x < kDot; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
      const float a = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 4.0f, 0.0f, 1.0f);
      dot[static_cast<size_t>(y * kDot + x)] = Color32{255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))};
    }
  dotTexture = Upload(kDot, kDot, dot.data(), false);
}

void GfxRenderer::Impl::Release() {
  for (auto& m : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
    glDeleteBuffers(1, &m.instances);
  }
  glDeleteVertexArrays(1, &quadVao);
  glDeleteBuffers(1, &quadVertices);
  glDeleteBuffers(1, &quadIndices);
  glDeleteTextures(1, &shadowMap);
  glDeleteFramebuffers(1, &shadowFramebuffer);
  glDeleteTextures(1, &whiteTexture);
  glDeleteTextures(1, &dotTexture);
  if (fontTexture != 0) glDeleteTextures(1, &fontTexture);
  for (auto& [key, entry] : spriteTextures) glDeleteTextures(1, &entry.texture);
  for (auto& [key, entry] : fileTextures)
    if (entry.texture != whiteTexture) glDeleteTextures(1, &entry.texture);
  for (auto& p : meshPrograms)
    if (p.program != 0) glDeleteProgram(p.program);
  glDeleteProgram(depthProgram);
  glDeleteProgram(quadProgram);
  glDeleteProgram(quadFillProgram);
  screen.Release();
  cameraTarget.Release();
}

// Textures are kept with premultiplied alpha: filtering then blends a texel's colour with its
// transparent neighbours by weight of their coverage, so a sprite's edge fades to nothing instead of
// towards the (usually black) colour stored in its fully transparent texels.
GLuint GfxRenderer::Impl::Upload(int width, int height, const Color32* pixels, bool flipRows) {
  std::vector<Color32> premultiplied(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const Color32* row = pixels + static_cast<size_t>(flipRows ? height - 1 - y : y) * static_cast<size_t>(width);
    Color32* out = premultiplied.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      const Color32 p = row[x];
      const auto scale = [a = p.a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
      out[x] = Color32{scale(p.r), scale(p.g), scale(p.b), p.a};
    }
  }
  pixels = premultiplied.data();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

bool GfxRenderer::Impl::EnsureFont() {
  if (font) return true;
  if (fontFailed) return false;
  try {
    font = std::make_unique<FontAtlas>(FontAtlas::DefaultFontFile());
  } catch (const std::exception& e) {
    fontFailed = true;
    Log::Error(fmt::format("texts are not drawn: {}", e.what()));
    return false;
  }
  // The atlas keeps row 0 at the top; texture rows go up from v = 0, so v here counts from the top.
  fontTexture = Upload(FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, font->Pixels().data(), false);
  return true;
}

GLuint GfxRenderer::Impl::TextureOf(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite) return whiteTexture;
  if (sprite->texture) {
    auto it = spriteTextures.find(sprite.get());
    if (it != spriteTextures.end() && it->second.sprite.lock() == sprite) return it->second.texture;
    if (it != spriteTextures.end()) {
      glDeleteTextures(1, &it->second.texture);
      spriteTextures.erase(it);
    }
    const Texture2D& t = *sprite->texture;
    if (t.Width() < 1 || t.Height() < 1) return whiteTexture;
    GLuint texture = Upload(t.Width(), t.Height(), t.Pixels().data(), false);
    spriteTextures[sprite.get()] = SpriteTexture{sprite, texture};
    return texture;
  }
  if (sprite->name.empty()) return whiteTexture;
  auto it = fileTextures.find(sprite->name);
  if (it != fileTextures.end()) return it->second.texture;
  FileTexture entry{whiteTexture, 0, 0};
  const std::filesystem::path relative = sprite->name + ".png";
  const bool inside = relative.is_relative() &&
                      std::none_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
  const auto file = Application::DataPath() / "sprites" / relative;
  std::error_code ec;
  if (!inside) {
    Log::Error(fmt::format("sprite '{}': a sprite's name must stay inside the sprites folder", sprite->name));
  } else if (std::filesystem::exists(file, ec)) {
    try {
      ImagePixels image = ReadPng(file);
      entry = {Upload(image.width, image.height, image.pixels.data(), false), image.width, image.height};
    } catch (const std::exception& e) {
      Log::Error(fmt::format("sprite '{}': {}", sprite->name, e.what()));
    }
  }
  fileTextures[sprite->name] = entry;
  return entry.texture;
}

glm::vec2 GfxRenderer::Impl::PixelSizeOf(const std::shared_ptr<Sprite>& sprite) const {
  if (!sprite) return {0, 0};
  if (sprite->texture && sprite->texture->Width() > 0 && sprite->texture->Height() > 0)
    return {sprite->texture->Width(), sprite->texture->Height()};
  if (!sprite->texture && !sprite->name.empty())
    if (auto it = fileTextures.find(sprite->name); it != fileTextures.end() && it->second.width > 0)
      return {it->second.width, it->second.height};
  return {std::max(sprite->width, 0), std::max(sprite->height, 0)};
}

// ---------------------------------------------------------------- [SECTION] Scene gathering

void GfxRenderer::Impl::AddMeshRenderer(MeshRenderer& renderer) {
  auto* filter = renderer.GetComponent<MeshFilter>();
  if (filter == nullptr || !filter->sharedMesh || renderer.MaterialCount() == 0) return;
  const Mesh& mesh = *filter->sharedMesh;
  const glm::mat4 world = WorldMatrix(renderer.GetTransform());
  // The height range of each slot, for fills from the ground up.
  std::array<glm::vec2, 16> ranges;
  ranges.fill({1e9f, -1e9f});
  std::vector<glm::mat4> partMatrices(mesh.parts.size());
  for (size_t i = 0; i < mesh.parts.size(); ++i) {
    const MeshPart& part = mesh.parts[i];
    partMatrices[i] = world * Trs(part.position, part.rotation, part.scale);
    const size_t slot = std::min(part.slot, ranges.size() - 1);
    // The primitive's unit box: corners through the matrix.
    const glm::vec3 half = HalfExtents(part.shape);
    for (int c = 0; c < 8; ++c) {
      glm::vec4 corner{(c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y, (c & 4) ? half.z : -half.z, 1};
      const float y = (partMatrices[i] * corner).y;
      ranges[slot].x = std::min(ranges[slot].x, y);
      ranges[slot].y = std::max(ranges[slot].y, y);
    }
  }
  for (size_t i = 0; i < mesh.parts.size(); ++i) {
    const MeshPart& part = mesh.parts[i];
    const size_t slot = std::min(part.slot, renderer.MaterialCount() - 1);
    const Material* material = renderer.SharedMaterials()[slot].get();
    bool known = true;
    const Shader shader = material != nullptr ? ShaderOf(material->shader, known) : Shader::Lit;
    if (!known && reportedShaders.insert(material->shader).second)
      Log::Warning(fmt::format("material '{}': unknown shader '{}', drawn as Lit", material->name, material->shader));
    // Without "_Color" a slot is white, as a new material is.
    const glm::vec4 color = renderer.HasEffectiveColor(slot, "_Color") ? ToGlm(renderer.EffectiveColor(slot, "_Color"))
                                                                       : glm::vec4(1);
    const float fill = renderer.HasEffectiveFloat(slot, "_Fill") ? renderer.EffectiveFloat(slot, "_Fill") : 1.0f;
    const glm::vec2 range = ranges[std::min(part.slot, ranges.size() - 1)];
    // A slot filled wholly (or not at all) is one colour: the Lit program draws it.
    const bool full = fill >= 1, empty = !full && !(fill > 0);
    int look = kMeshLit;
    glm::vec4 bare = color, filled = color;
    switch (shader) {
      case Shader::Lit: break;
      case Shader::Unlit: look = kMeshUnlit; break;
      case Shader::Paint:
      case Shader::Dissolve:
        bare = Pale(color);
        look = full || empty ? kMeshLit : shader == Shader::Paint ? kMeshFill : kMeshDissolve;
        break;
      case Shader::Liquid:
        bare = kGlass;
        filled = ToGlm(renderer.EffectiveColor(slot, "_FirstColor"));
        look = full || empty ? kMeshLit : kMeshFill;
        break;
    }
    if (look == kMeshLit && full) bare = filled;
    frame.items.push_back(MeshItem{MeshInstance{partMatrices[i], bare, filled, {fill, 0, range.x, range.y}},
                                   static_cast<uint8_t>(part.shape), static_cast<uint8_t>(look),
                                   part.shape != PrimitiveType::Plane && shader != Shader::Dissolve, false, false, 0});
  }
}

void GfxRenderer::Impl::Gather(World& world) {
  frame.items.clear();
  frame.sprites.clear();
  frame.particles.clear();
  frame.texts.clear();
  frame.worldTexts.clear();
  frame.guis.clear();
  frame.light = nullptr;
  for (Component* c : world.ComponentsInCreationOrder()) {
    if (c == nullptr || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
    if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) AddMeshRenderer(*mesh);
    else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) frame.sprites.push_back(sprite);
    else if (auto* particles = dynamic_cast<ParticleSystem*>(c)) frame.particles.push_back(particles);
    else if (auto* text = dynamic_cast<TextMesh*>(c)) frame.texts.push_back(text);
    else if (auto* label = dynamic_cast<Text*>(c)) {
      if (label->GetComponentInParent<Canvas>(true) == nullptr) frame.worldTexts.push_back(label);
    }
    else if (auto* light = dynamic_cast<Light*>(c)) {
      if (frame.light == nullptr && light->type == LightType::Directional) frame.light = light;
    }
    if (auto* gui = dynamic_cast<IDrawGui*>(c)) frame.guis.push_back(gui);
  }
}

// ---------------------------------------------------------------- [SECTION] Meshes

const GfxRenderer::Impl::MeshProgram& GfxRenderer::Impl::MeshProgramFor(int look, int taps, bool flatFaces) {
  // A program with taps lights its pixels itself: one that also took its light from the vertices made
  // Mesa's software rasteriser leak memory that LeakSanitizer reports at exit.
  if (look == kMeshUnlit) taps = 0;
  if (look == kMeshUnlit || taps > 0) flatFaces = false;
  MeshProgram& p = meshPrograms[static_cast<size_t>((look * 3 + TapIndex(taps)) * 2 + (flatFaces ? 1 : 0))];
  if (p.program != 0) return p;
  const std::string head =
      fmt::format("#version 300 es\nconst int kLook = {};\nconst int kShadowTaps = {};\nconst bool kFlatFaces = {};\n",
                  look, taps, flatFaces);
  p.program = Link((head + kMeshVertex).c_str(), (head + kMeshFragment).c_str());
  const auto at = [&](const char* name) { return glGetUniformLocation(p.program, name); };
  p.viewProjection = at("uViewProjection");
  p.lightViewProjection = at("uLightViewProjection");
  p.lightDirection = at("uLightDirection");
  p.lightColor = at("uLightColor");
  p.ambient = at("uAmbient");
  p.shadowStrength = at("uShadowStrength");
  p.shadowTaps = at("uShadowTaps");
  p.shadowSpread = at("uShadowSpread");
  p.shadowMap = at("uShadowMap");
  return p;
}

// Points the bound primitive's instance attributes at its instance `first` (no base instance in GLES 3.0).
void GfxRenderer::Impl::BindInstances(size_t primitive, size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, meshes[primitive].instances);
  for (GLuint a = 0; a < 7; ++a)
    glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(first * sizeof(MeshInstance) + a * 4 * sizeof(float)));
}

// The light's view of a box: the bounds of its corners in the shadow map (0..1 across).
namespace {
// Whether any of a primitive's box may lie in the view of `clip` (view, projection and model): not
// when all its corners lie beyond one side of the view.
bool InView(const glm::mat4& clip, PrimitiveType shape) {
  const glm::vec3 half = HalfExtents(shape);
  std::array<int, 6> outside{};
  for (int c = 0; c < 8; ++c) {
    const glm::vec4 p =
        clip * glm::vec4((c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y, (c & 4) ? half.z : -half.z, 1);
    outside[0] += p.x < -p.w ? 1 : 0;
    outside[1] += p.x > p.w ? 1 : 0;
    outside[2] += p.y < -p.w ? 1 : 0;
    outside[3] += p.y > p.w ? 1 : 0;
    outside[4] += p.z < -p.w ? 1 : 0;
    outside[5] += p.z > p.w ? 1 : 0;
  }
  return std::none_of(outside.begin(), outside.end(), [](int n) { return n == 8; });
}

void LightBounds(const glm::mat4& lightViewProjection, const glm::mat4& model, PrimitiveType shape, glm::vec2& low,
                 glm::vec2& high) {
  const glm::mat4 m = lightViewProjection * model;
  const glm::vec3 half = HalfExtents(shape);
  low = glm::vec2{1e9f};
  high = glm::vec2{-1e9f};
  for (int c = 0; c < 8; ++c) {
    const glm::vec4 p =
        m * glm::vec4((c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y, (c & 4) ? half.z : -half.z, 1);
    const glm::vec2 xy = glm::vec2(p) / p.w * 0.5f + 0.5f;
    low = glm::min(low, xy);
    high = glm::max(high, xy);
  }
}

// The cells from `low` to `high` widened by `margin`; false when wholly off the map (or not a number).
bool ReachCells(glm::vec2 low, glm::vec2 high, float margin, glm::ivec2& first, glm::ivec2& last) {
  if (!(high.x >= -margin && high.y >= -margin && low.x <= 1 + margin && low.y <= 1 + margin)) return false;
  constexpr float kCells = static_cast<float>(kShadowReachSize);
  const auto cell = [](float v) { return static_cast<int>(std::clamp(std::floor(v * kCells), 0.0f, kCells - 1)); };
  first = {cell(low.x - margin), cell(low.y - margin)};
  last = {cell(high.x + margin), cell(high.y + margin)};
  return true;
}
}  // namespace

// Whether the shadow map must be drawn again, and which texels of it (`part`): where the casters that
// moved, came or went lay and now lie, or the whole map when the light looks another way (or too much
// changed to be worth telling apart). Marks where the casters now lie when anything changed.
bool GfxRenderer::Impl::ShadowMapChanged(const glm::mat4& lightViewProjection, RectInt& part) {
  constexpr size_t kMostChanges = 64;
  casterScratch.clear();
  for (const MeshItem& item : frame.items)
    if (item.casts) casterScratch.push_back({item.instance.model, item.primitive});
  bool whole = !shadowValid || lightViewProjection != shadowViewProjection;
  glm::vec2 low{1e9f}, high{-1e9f};
  size_t changes = 0;
  const auto changed = [&](const ShadowCaster& c) {
    glm::vec2 l, h;
    LightBounds(lightViewProjection, c.model, static_cast<PrimitiveType>(c.primitive), l, h);
    low = glm::min(low, l);
    high = glm::max(high, h);
    whole = whole || ++changes > kMostChanges;
  };
  if (!whole) {
    // Each caster of this frame is matched with an identical one of the map's (most often the one at
    // its own place in the list); what is left on either side has changed.
    casterMatched.assign(shadowCasters.size(), 0);
    for (size_t k = 0; k < casterScratch.size() && !whole; ++k) {
      const ShadowCaster& now = casterScratch[k];
      if (k < shadowCasters.size() && casterMatched[k] == 0 && shadowCasters[k] == now) {
        casterMatched[k] = 1;
        continue;
      }
      size_t j = 0;
      while (j < shadowCasters.size() && (casterMatched[j] != 0 || !(shadowCasters[j] == now))) ++j;
      if (j < shadowCasters.size()) casterMatched[j] = 1;
      else changed(now);
    }
    for (size_t j = 0; j < shadowCasters.size() && !whole; ++j)
      if (casterMatched[j] == 0) changed(shadowCasters[j]);
    if (!whole && changes == 0) return false;
  }
  part = {0, 0, kShadowMapSize, kShadowMapSize};
  if (!whole) {
    // Two texels more each side: the rasteriser's rounding of the casters' edges.
    constexpr float kSize = static_cast<float>(kShadowMapSize);
    const auto texel = [&](float v, float shift) {
      return static_cast<int>(std::clamp(std::floor(v * kSize + shift), 0.0f, kSize));
    };
    const int x0 = texel(low.x, -2), y0 = texel(low.y, -2), x1 = texel(high.x, 3), y1 = texel(high.y, 3);
    if (high.x >= low.x && high.y >= low.y) part = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
  }
  shadowValid = true;
  shadowViewProjection = lightViewProjection;
  std::swap(shadowCasters, casterScratch);
  MarkShadowReach(lightViewProjection);
  return part.width > 0 && part.height > 0;  // else what changed lies wholly off the map, before and after
}


// Marks the cells of the shadow map a caster's depth may reach: its box through the light's view, widened
// by the texels a pixel's taps read around its own (half the spread and the filter's texel either
// side) and a texel more for rounding.
void GfxRenderer::Impl::MarkShadowReach(const glm::mat4& lightViewProjection) {
  constexpr float kMargin = 3.0f / static_cast<float>(kShadowMapSize);
  reachCells.assign(static_cast<size_t>(kShadowReachSize) * kShadowReachSize, 0);
  for (const ShadowCaster& caster : shadowCasters) {
    glm::vec2 low, high;
    glm::ivec2 first, last;
    LightBounds(lightViewProjection, caster.model, static_cast<PrimitiveType>(caster.primitive), low, high);
    if (!ReachCells(low, high, kMargin, first, last)) continue;
    for (int y = first.y; y <= last.y; ++y)
      std::fill_n(reachCells.begin() + y * kShadowReachSize + first.x, last.x - first.x + 1, uint8_t{255});
  }
}

// Whether a shadow may fall anywhere on the item: a marked cell under its box in the light's view
// (widened by a texel for the difference between this and the pixels' own arithmetic).
bool GfxRenderer::Impl::ShadowReaches(const glm::mat4& lightViewProjection, const MeshItem& item) const {
  glm::vec2 low, high;
  glm::ivec2 first, last;
  LightBounds(lightViewProjection, item.instance.model, static_cast<PrimitiveType>(item.primitive), low, high);
  if (!ReachCells(low, high, 1.0f / static_cast<float>(kShadowMapSize), first, last)) return false;
  for (int y = first.y; y <= last.y; ++y) {
    const auto row = reachCells.begin() + y * kShadowReachSize;
    if (std::find(row + first.x, row + last.x + 1, uint8_t{255}) != row + last.x + 1) return true;
  }
  return false;
}

// The rectangles of the screen (in pixels, merged where they overlap) that hold every point of the
// shaded ground a caster's shadow may fall on: the caster's box, widened by what a pixel's taps read
// around it (three texels of the map, `texel` metres each), swept the way the light goes down to the
// lowest such ground. A light from below the horizon, or a sweep reaching behind the camera, takes
// the whole screen.
void GfxRenderer::Impl::FindShadowRects(const glm::mat4& viewProjection, const glm::mat4& lightViewProjection,
                                        const glm::vec3& lightDirection, float texel, int width, int height) {
  float lowest = 1e9f;
  for (const MeshItem& item : frame.items) {
    if (item.casts || !item.shaded) continue;
    const glm::vec3 half = HalfExtents(static_cast<PrimitiveType>(item.primitive));
    for (int c = 0; c < 8; ++c)
      lowest = std::min(lowest, (item.instance.model * glm::vec4((c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y,
                                                                  (c & 4) ? half.z : -half.z, 1))
                                    .y);
  }
  if (lowest > 1e8f) return;  // no shaded ground
  const RectInt whole{0, 0, width, height};
  if (lightDirection.y > -0.05f) {
    shadowRects.push_back(whole);
    return;
  }
  const float margin = 3 * texel;
  for (const ShadowCaster& caster : shadowCasters) {
    glm::vec2 low, high;
    glm::ivec2 first, last;
    LightBounds(lightViewProjection, caster.model, static_cast<PrimitiveType>(caster.primitive), low, high);
    if (!ReachCells(low, high, 3.0f / kShadowMapSize, first, last)) continue;  // not in the map
    const glm::vec3 half = HalfExtents(static_cast<PrimitiveType>(caster.primitive));
    glm::vec3 boxLow{1e9f}, boxHigh{-1e9f};
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 p = glm::vec3(caster.model * glm::vec4((c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y,
                                                             (c & 4) ? half.z : -half.z, 1));
      boxLow = glm::min(boxLow, p);
      boxHigh = glm::max(boxHigh, p);
    }
    boxLow -= margin;
    boxHigh += margin;
    glm::vec2 pixelLow{1e9f}, pixelHigh{-1e9f};
    bool behind = false;
    for (int c = 0; c < 16 && !behind; ++c) {
      glm::vec3 p{(c & 1) ? boxHigh.x : boxLow.x, (c & 2) ? boxHigh.y : boxLow.y, (c & 4) ? boxHigh.z : boxLow.z};
      if ((c & 8) && p.y > lowest) p += lightDirection * ((lowest - p.y) / lightDirection.y);
      const glm::vec4 clip = viewProjection * glm::vec4(p, 1);
      if (!(clip.w > 1e-4f)) behind = true;
      const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(width, height);
      pixelLow = glm::min(pixelLow, pixel);
      pixelHigh = glm::max(pixelHigh, pixel);
    }
    if (behind) {
      shadowRects.assign(1, whole);
      return;
    }
    const int x0 = static_cast<int>(std::clamp(std::floor(pixelLow.x) - 2, 0.0f, static_cast<float>(width)));
    const int y0 = static_cast<int>(std::clamp(std::floor(pixelLow.y) - 2, 0.0f, static_cast<float>(height)));
    const int x1 = static_cast<int>(std::clamp(std::ceil(pixelHigh.x) + 2, 0.0f, static_cast<float>(width)));
    const int y1 = static_cast<int>(std::clamp(std::ceil(pixelHigh.y) + 2, 0.0f, static_cast<float>(height)));
    if (x1 > x0 && y1 > y0) shadowRects.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  // Rectangles become the one holding both where it covers no more pixels than the two do (an
  // overlap counted twice: drawing both draws it twice), and while more than kMostRects are left the
  // pair that grows least: each rectangle is one more drawing of the shaded ground.
  constexpr size_t kMostRects = 12;
  const auto area = [](const RectInt& r) { return static_cast<int64_t>(r.width) * r.height; };
  const auto holding = [](const RectInt& r, const RectInt& o) {
    const int x0 = std::min(r.x, o.x), y0 = std::min(r.y, o.y);
    const int x1 = std::max(r.x + r.width, o.x + o.width), y1 = std::max(r.y + r.height, o.y + o.height);
    return RectInt{x0, y0, x1 - x0, y1 - y0};
  };
  const auto growth = [&](const RectInt& r, const RectInt& o) { return area(holding(r, o)) - area(r) - area(o); };
  rectScratch.clear();
  for (const RectInt& r : shadowRects) {
    RectInt merged = r;
    // What the new one merges with may now merge with others: take each out and try again.
    for (size_t k = 0; k < rectScratch.size();) {
      if (growth(rectScratch[k], merged) <= 0) {
        merged = holding(rectScratch[k], merged);
        rectScratch[k] = rectScratch.back();
        rectScratch.pop_back();
        k = 0;
      } else {
        ++k;
      }
    }
    rectScratch.push_back(merged);
  }
  while (rectScratch.size() > kMostRects) {
    size_t bestA = 0, bestB = 1;
    int64_t best = growth(rectScratch[0], rectScratch[1]);
    for (size_t i = 0; i < rectScratch.size(); ++i)
      for (size_t j = i + 1; j < rectScratch.size(); ++j)
        if (const int64_t g = growth(rectScratch[i], rectScratch[j]); g < best) best = g, bestA = i, bestB = j;
    rectScratch[bestA] = holding(rectScratch[bestA], rectScratch[bestB]);
    rectScratch[bestB] = rectScratch.back();
    rectScratch.pop_back();
  }
  std::swap(shadowRects, rectScratch);
}

// Draws the part of the shadow map from the casters that reach into it (placed after each primitive's
// instances of the frame: frame.shadowFirst / shadowCount).
void GfxRenderer::Impl::DrawShadowMap(const glm::mat4& lightViewProjection, const RectInt& part) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_SCISSOR_TEST);  // the clear and every caster's triangles are kept inside the part
  glScissor(part.x, part.y, part.width, part.height);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(depthProgram);
  glUniformMatrix4fv(glGetUniformLocation(depthProgram, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection));
  glFrontFace(GL_CCW);  // the light's view keeps the world's handedness (the camera's flips it)
  glCullFace(GL_BACK);
  for (size_t i = 0; i < kPrimitiveCount; ++i) {
    const size_t count = frame.shadowCount[i];
    if (count == 0) continue;
    // A closed primitive's faces turned from the light lie behind those turned to it, which cover the
    // same texels: only the latter are drawn (half the triangles), unless a caster is mirrored (its
    // faces turned the other way round) or the primitive is an open quad.
    const auto first = frame.instances[i].begin() + static_cast<std::ptrdiff_t>(frame.shadowFirst[i]);
    const bool cull = static_cast<PrimitiveType>(i) != PrimitiveType::Quad &&
                      std::all_of(first, first + static_cast<std::ptrdiff_t>(count), [](const MeshInstance& m) {
                        return glm::determinant(glm::mat3(m.model)) > 0;
                      });
    if (cull) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glBindVertexArray(meshes[i].vao);
    BindInstances(i, frame.shadowFirst[i]);
    glDrawElementsInstanced(GL_TRIANGLES, meshes[i].indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(meshes[i].indexCount / 3) * static_cast<int64_t>(count);
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

void GfxRenderer::Impl::DrawMeshes(const glm::mat4& viewProjection, const glm::mat4& lightViewProjection,
                                   bool shadows) {
  Vector3 direction = Quaternion::Euler(50, -30, 0) * Vector3::Forward();
  Color lightColor{1, 0.96f, 0.9f, 1};
  float intensity = 1, strength = 0.6f;
  int taps = 4;
  if (frame.light != nullptr) {
    direction = frame.light->GetTransform().Forward();
    lightColor = frame.light->color;
    intensity = frame.light->intensity;
    strength = frame.light->shadowStrength;
    taps = frame.light->shadows == LightShadows::None ? 0 : frame.light->shadows == LightShadows::Hard ? 1 : 4;
  }
  if (!shadows) taps = 0;
  const glm::vec3 dir = glm::normalize(ToGlm(direction));
  const Color ambient = RenderSettings::AmbientLight();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the engine's space is left-handed; the view flips it for GL
  // The runs of one look, standing or not, shaded or not, drawn by the program with `programTaps`
  // (made and set up on first use), primitives of flat faces first.
  const auto drawLook = [&](bool casters, bool shaded, int look, int programTaps) {
    const MeshProgram* program = nullptr;
    for (const bool flatFaces : {true, false}) {
      for (size_t i = 0; i < kPrimitiveCount; ++i) {
        if (FlatFaced(static_cast<PrimitiveType>(i)) != flatFaces) continue;
        for (const MeshRun& run : frame.runs[i]) {
          if (run.casts != casters || run.shaded != shaded || run.look != look) continue;
          if (const MeshProgram* wanted = &MeshProgramFor(look, programTaps, flatFaces); wanted != program) {
            program = wanted;
            glUseProgram(program->program);
            glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniformMatrix4fv(program->lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
            glUniform3f(program->lightDirection, dir.x, dir.y, dir.z);
            glUniform3f(program->lightColor, lightColor.r * intensity, lightColor.g * intensity,
                        lightColor.b * intensity);
            glUniform3f(program->ambient, ambient.r, ambient.g, ambient.b);
            glUniform1f(program->shadowStrength, strength);
            glUniform1i(program->shadowTaps, taps);
            glUniform1f(program->shadowSpread, taps == 4 ? 1.5f / static_cast<float>(kShadowMapSize) : 0.0f);
            glUniform1i(program->shadowMap, 0);
          }
          glBindVertexArray(meshes[i].vao);
          BindInstances(i, run.first);
          glDrawElementsInstanced(GL_TRIANGLES, meshes[i].indexCount, GL_UNSIGNED_SHORT, nullptr,
                                  static_cast<GLsizei>(run.count));
          ++stats.drawCalls;
          stats.triangles += static_cast<int64_t>(meshes[i].indexCount / 3) * static_cast<int64_t>(run.count);
        }
      }
    }
  };
  // Standing objects (casters) first, the ground they stand on after: what they hide of it fails the
  // depth test before it is shaded. Within that, one program at a time; what no shadow can reach is
  // drawn by its look's program without taps.
  for (int look = 0; look < kMeshLookCount; ++look) {
    drawLook(true, true, look, taps);
    drawLook(true, false, look, 0);
  }
  for (int look = 0; look < kMeshLookCount; ++look) {
    drawLook(false, false, look, 0);
    drawLook(false, true, look, 0);
  }
  // The ground a shadow may reach once more with taps, only within the rectangles of the screen where
  // a caster's shadow may fall on it; elsewhere the taps would only read the map's clear. It lies
  // where it was drawn (the same depth), and what stands in front of it still hides it.
  if (taps > 0 && !shadowRects.empty()) {
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    for (const RectInt& r : shadowRects) {
      glScissor(r.x, r.y, r.width, r.height);
      for (int look = 0; look < kMeshLookCount; ++look) drawLook(false, true, look, taps);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
  }
  glDisable(GL_CULL_FACE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// ---------------------------------------------------------------- [SECTION] Quads

void GfxRenderer::Impl::PushQuad(GLuint texture, const std::array<glm::vec3, 4>& corners,
                                 const std::array<glm::vec2, 4>& uvs, Color color, float fill) {
  // Fainter than an eighth of a step of an 8-bit channel, a quad changes no pixel: a text faded out
  // to a rounding error above nothing would still be blended, nine times over with its outline.
  if (!(color.a >= kFaintestAlpha)) return;
  const size_t index = quads.size() / 4;
  const bool partFill = fill < 1;
  if (runs.empty() || runs.back().texture != texture || runs.back().partFill != partFill)
    runs.push_back({texture, partFill, index, 0});
  ++runs.back().quadCount;
  static constexpr std::array<glm::vec2, 4> kLocal{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  for (size_t i = 0; i < 4; ++i)
    quads.push_back({corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, color.r, color.g, color.b, color.a,
                     kLocal[i].x, kLocal[i].y, fill});
}

// Lays `text` out from `origin` (the top left of its box) along `right` (one pixel of text) and
// `down`; alignX 0 left, 0.5 centred, 1 right within `boxWidth` pixels.
void GfxRenderer::Impl::PushText(std::string_view text, float size, Color color, const glm::vec3& origin,
                                 const glm::vec3& right, const glm::vec3& down, float alignX, float boxWidth) {
  if (!EnsureFont() || text.empty()) return;
  font->Layout(text, size, glyphs, lineWidths, lineOfGlyph);
  const float ascent = font->Ascent(size);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const GlyphQuad& g = glyphs[i];
    const float shift = (boxWidth - lineWidths[lineOfGlyph[i]]) * alignX;
    const float x0 = g.x0 + shift, x1 = g.x1 + shift, y0 = g.y0 + ascent, y1 = g.y1 + ascent;
    const glm::vec3 p00 = origin + right * x0 + down * y1;  // bottom left
    const glm::vec3 p10 = origin + right * x1 + down * y1;
    const glm::vec3 p11 = origin + right * x1 + down * y0;
    const glm::vec3 p01 = origin + right * x0 + down * y0;
    PushQuad(fontTexture, {p00, p10, p11, p01}, {{{g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}, {g.u0, g.v0}}}, color, 1);
  }
}

void GfxRenderer::Impl::PushOutlinedText(std::string_view text, float size, Color color, const glm::vec3& origin,
                                         const glm::vec3& right, const glm::vec3& down, float alignX, float boxWidth) {
  if (color.a <= 0) return;
  const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
  const Color outline = luminance > 0.45f ? Color{0.05f, 0.05f, 0.07f, 0.85f * color.a} : Color{1, 1, 1, 0.85f * color.a};
  const float off = std::max(1.0f, std::round(size / 14.0f));
  const float diagonal = std::round(off * 0.7071f);
  for (const glm::vec2 d : {glm::vec2{-off, 0}, glm::vec2{off, 0}, glm::vec2{0, -off}, glm::vec2{0, off},
                            glm::vec2{-diagonal, -diagonal}, glm::vec2{diagonal, -diagonal}, glm::vec2{-diagonal, diagonal},
                            glm::vec2{diagonal, diagonal}})
    PushText(text, size, outline, origin + right * d.x + down * d.y, right, down, alignX, boxWidth);
  PushText(text, size, color, origin, right, down, alignX, boxWidth);
}

void GfxRenderer::Impl::FlushQuads(const glm::mat4& viewProjection) {
  if (quads.empty()) {
    runs.clear();
    return;
  }
  const size_t count = quads.size() / 4;
  glBindVertexArray(quadVao);
  if (count > quadCapacity) {
    quadCapacity = std::max(count, quadCapacity * 2);
    std::vector<uint32_t> indices;
    indices.reserve(quadCapacity * 6);
    for (uint32_t q = 0; q < quadCapacity; ++q)
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, quadVertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(QuadVertex)), quads.data(),
               GL_STREAM_DRAW);
  for (const GLuint program : {quadProgram, quadFillProgram}) {
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
  }
  glActiveTexture(GL_TEXTURE0);
  GLuint program = 0;
  for (const QuadRun& run : runs) {
    if (const GLuint wanted = run.partFill ? quadFillProgram : quadProgram; wanted != program) {
      program = wanted;
      glUseProgram(program);
    }
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                   Offset(run.firstQuad * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(run.quadCount * 2);
  }
  quads.clear();
  runs.clear();
}

// Whether the x-y plane of `m` is seen from behind through `viewProjection`: its local x axis, as
// projected, then runs leftwards of its y axis (the drawn picture would be mirrored). Seen edge-on or
// from behind the camera: no.
namespace {
bool SeenFromBehind(const glm::mat4& viewProjection, const glm::mat4& m) {
  const glm::vec4 c = viewProjection * m * glm::vec4(0, 0, 0, 1);
  const glm::vec4 x = viewProjection * m * glm::vec4(1, 0, 0, 1);
  const glm::vec4 y = viewProjection * m * glm::vec4(0, 1, 0, 1);
  if (c.w <= 1e-6f || x.w <= 1e-6f || y.w <= 1e-6f) return false;
  const glm::vec2 o = glm::vec2(c) / c.w;
  const glm::vec2 dx = glm::vec2(x) / x.w - o, dy = glm::vec2(y) / y.w - o;
  return dx.x * dy.y - dx.y * dy.x < 0;
}
}  // namespace

void GfxRenderer::Impl::DrawWorldQuads(const glm::mat4& view, const glm::mat4& viewProjection) {
  // Sprites and 3D texts lie in their objects' x-y planes and read the right way round from either
  // side: seen from behind (an object turned to look at the camera points its back at it) they are
  // drawn mirrored back, so no text or sprite ever shows mirrored. Then particles facing the camera;
  // blended, over the opaque scene, without writing depth.
  for (SpriteRenderer* sr : frame.sprites) {
    const auto& sprite = sr->sprite;
    glm::mat4 m = WorldMatrix(sr->GetTransform());
    if (SeenFromBehind(viewProjection, m)) m = m * glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
    const float w = sr->size.x, h = sr->size.y;
    std::array<glm::vec3, 4> corners;
    const std::array<glm::vec2, 4> local{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
    for (size_t i = 0; i < 4; ++i) corners[i] = glm::vec3(m * glm::vec4(local[i].x * w, local[i].y * h, 0, 1));
    Color color = sr->color;
    float fill = 1;
    if (sr->MaterialCount() > 0) {
      if (sr->HasEffectiveColor(0, "_Color")) {
        const Color c = sr->EffectiveColor(0, "_Color");
        color = {color.r * c.r, color.g * c.g, color.b * c.b, color.a * c.a};
      }
      if (sr->HasEffectiveFloat(0, "_Fill")) fill = std::clamp(sr->EffectiveFloat(0, "_Fill"), 0.0f, 1.0f);
    }
    PushQuad(TextureOf(sprite), corners, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, color, fill);
  }
  auto worldText = [&](const Transform& t, const std::string& content, Color color, float lineHeight) {
    if (!EnsureFont() || content.empty()) return;
    glm::mat4 m = WorldMatrix(t);
    if (SeenFromBehind(viewProjection, m)) m = m * glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
    const float pixel = lineHeight / font->LineHeight(FontAtlas::kBakedSize);  // metres per text pixel
    const glm::vec3 right = glm::vec3(m * glm::vec4(pixel, 0, 0, 0));
    const glm::vec3 down = glm::vec3(m * glm::vec4(0, -pixel, 0, 0));
    font->Layout(content, FontAtlas::kBakedSize, glyphs, lineWidths, lineOfGlyph);
    float widest = 0;
    for (float lw : lineWidths) widest = std::max(widest, lw);
    const float lines = static_cast<float>(lineWidths.size());
    const glm::vec3 centre = glm::vec3(m * glm::vec4(0, 0, 0, 1));
    const glm::vec3 origin =
        centre - right * (widest * 0.5f) - down * (lines * font->LineHeight(FontAtlas::kBakedSize) * 0.5f);
    PushOutlinedText(content, FontAtlas::kBakedSize, color, origin, right, down, 0.5f, widest);
  };
  for (TextMesh* text : frame.texts) worldText(text->GetTransform(), text->text, text->color, text->lineHeight);
  // A UI text outside any canvas (a count under a world icon) is a 3D text half a metre high.
  for (Text* text : frame.worldTexts) worldText(text->GetTransform(), text->GetText(), text->GetColor(), 0.5f);
  const glm::vec3 camRight{view[0][0], view[1][0], view[2][0]};
  const glm::vec3 camUp{view[0][1], view[1][1], view[2][1]};
  const glm::vec3 camBack{view[0][2], view[1][2], view[2][2]};
  struct Sorted {
    float depth;
    Particle p;
  };
  std::vector<Sorted> sorted;
  for (ParticleSystem* system : frame.particles) {
    system->GetParticles(particleScratch);
    for (const Particle& p : particleScratch) sorted.push_back({glm::dot(ToGlm(p.position), camBack), p});
  }
  std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) { return a.depth < b.depth; });
  stats.particles += static_cast<int>(sorted.size());
  for (const Sorted& s : sorted) {
    const glm::vec3 c = ToGlm(s.p.position);
    const glm::vec3 r = camRight * (s.p.size * 0.5f), u = camUp * (s.p.size * 0.5f);
    PushQuad(dotTexture, {c - r - u, c + r - u, c + r + u, c - r + u}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, s.p.color, 1);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied colours
  glDepthMask(GL_FALSE);
  FlushQuads(viewProjection);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GfxRenderer::Impl::DrawUi(int width, int height) {
  const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  CollectUiDrawList(uiEntries);
  for (const UiDrawEntry& e : uiEntries) {
    const Color tint = Multiply(e.color, e.alpha);
    if (tint.a <= 0) continue;
    if (e.image != nullptr) {
      float fill = 1;
      if (e.image->Type() == ImageType::Filled) fill = e.image->FillAmount() >= 1 ? 1.0f : e.image->FillAmount();
      if (e.image->Type() == ImageType::Filled && fill <= 0) continue;
      const GLuint texture = TextureOf(e.image->GetSprite());
      UiRect r = e.rect;
      // Keeping the sprite's aspect: the largest rectangle of that shape inside the laid-out one,
      // placed by the pivot (centred by default), as the stretch would be.
      const glm::vec2 spritePixels = PixelSizeOf(e.image->GetSprite());
      if (e.image->preserveAspect && spritePixels.x > 0 && spritePixels.y > 0 && r.width > 0 && r.height > 0) {
        const float scale = std::min(r.width / spritePixels.x, r.height / spritePixels.y);
        const float w = spritePixels.x * scale, h = spritePixels.y * scale;
        const auto* rectTransform = e.image->GetComponent<RectTransform>();
        const Vector2 pivot = rectTransform != nullptr ? rectTransform->Pivot() : Vector2{0.5f, 0.5f};
        r = {r.x + (r.width - w) * pivot.x, r.y + (r.height - h) * pivot.y, w, h};
      }
      const glm::vec3 p00{r.x, r.y, 0}, p10{r.x + r.width, r.y, 0};
      const glm::vec3 p11{r.x + r.width, r.y + r.height, 0}, p01{r.x, r.y + r.height, 0};
      PushQuad(texture, {p00, p10, p11, p01}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, tint, fill);
    } else if (e.text != nullptr && !e.text->GetText().empty() && EnsureFont()) {
      // No font size on a text yet: it fits its rectangle (at most 0.8 of its height), centred.
      font->Layout(e.text->GetText(), FontAtlas::kBakedSize, glyphs, lineWidths, lineOfGlyph);
      float widest = 1;
      for (float lw : lineWidths) widest = std::max(widest, lw);
      const float lines = static_cast<float>(lineWidths.size());
      const float byHeight = e.rect.height * 0.8f / lines / (font->LineHeight(1));
      const float byWidth = e.rect.width * 0.95f / widest * FontAtlas::kBakedSize;
      const float size = std::max(1.0f, std::min(byHeight, byWidth));
      const float blockHeight = font->LineHeight(size) * lines;
      const glm::vec3 origin{e.rect.x, e.rect.y + e.rect.height * 0.5f + blockHeight * 0.5f, 0};
      PushOutlinedText(e.text->GetText(), size, tint, origin, {1, 0, 0}, {0, -1, 0}, 0.5f, e.rect.width);
    }
  }
  // The immediate GUI over everything, rectangles from the top left.
  auto& labels = Gui::Labels();
  labels.clear();
  for (IDrawGui* gui : frame.guis) {
    try {
      gui->OnDrawGui();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  for (const GuiLabel& label : labels) {
    const glm::vec3 origin{label.x, static_cast<float>(height) - label.y, 0};
    const float size = static_cast<float>(label.fontSize);
    PushOutlinedText(label.text, size, label.color, origin, {1, 0, 0}, {0, -1, 0}, 0, label.width);
  }
  labels.clear();
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied colours
  FlushQuads(pixels);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

// ---------------------------------------------------------------- [SECTION] Frame

void GfxRenderer::Impl::RenderScene(Camera* camera, Target& target, bool withOverlays) {
  const int width = target.width, height = target.height;
  Color clear = Screen::ClearColor();
  GLbitfield clearBits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  if (camera != nullptr) {
    const CameraClearFlags flags = camera->ClearFlags();
    if (flags == CameraClearFlags::Skybox) clear = Color{0.62f, 0.8f, 0.95f, 1};  // a plain sky
    else if (flags == CameraClearFlags::SolidColor) clear = camera->BackgroundColor();
    else if (flags == CameraClearFlags::Depth) clearBits = GL_DEPTH_BUFFER_BIT;
    else clearBits = 0;
  }
  // The target is bound and cleared once the shadow map is drawn: leaving it for the map's own target
  // after its clear made the rasteriser run that clear on its own, store the target, and load it
  // back for the frame's drawing (as much work again as the clear-only frame).
  const auto clearTarget = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1);
    if (clearBits != 0) glClear(clearBits);
  };
  if (camera == nullptr) clearTarget();
  if (camera != nullptr) {
    const Transform& t = camera->GetTransform();
    const glm::mat4 cameraWorld = Trs(t.Position(), t.Rotation(), Vector3::One());
    const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(cameraWorld);
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const float fovY = glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f));
    const float nearPlane = std::max(camera->nearClipPlane, 0.01f);
    const float farPlane = std::max(camera->farClipPlane, nearPlane * 2);
    const glm::mat4 projection =
        camera->Orthographic()
            ? glm::ortho(-camera->orthographicSize * aspect, camera->orthographicSize * aspect,
                         -camera->orthographicSize, camera->orthographicSize, nearPlane, farPlane)
            : glm::perspective(fovY, aspect, nearPlane, farPlane);
    DrawView(view, projection, ToGlm(t.Position()), ToGlm(t.Forward()), fovY, width, height, clearTarget);
  }
  if (withOverlays) DrawUi(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GfxRenderer::Impl::DrawView(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& cameraPosition,
                                 const glm::vec3& cameraForward, float fovY, int width, int height,
                                 const std::function<void()>& clearTarget) {
  // The shadow map covers the ground around where the camera looks.
  glm::vec3 focus = cameraPosition + cameraForward * 15.0f;
  if (cameraForward.y < -0.05f) focus = cameraPosition + cameraForward * (cameraPosition.y / -cameraForward.y);
  const float distance = glm::length(focus - cameraPosition);
  const float radius = std::clamp(distance * std::tan(fovY * 0.5f) * 1.6f, 6.0f, 60.0f);
  Vector3 lightDirection = Quaternion::Euler(50, -30, 0) * Vector3::Forward();
  if (frame.light != nullptr) lightDirection = frame.light->GetTransform().Forward();
  const glm::vec3 dir = glm::normalize(ToGlm(lightDirection));
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 lightView = glm::lookAt(focus - dir * (radius * 2), focus, up);
  const glm::mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4);
  const glm::mat4 lightViewProjection = lightProjection * lightView;
  const bool shadows = frame.light == nullptr || frame.light->shadows != LightShadows::None;

  // Each primitive's instances in one buffer: casters first (the shadow pass draws those), then by
  // program, nearest first.
  RectInt shadowPart{};
  const bool redrawShadows = shadows && ShadowMapChanged(lightViewProjection, shadowPart);
  const glm::mat4 viewProjection = projection * view;
  for (MeshItem& item : frame.items) {
    const glm::vec3 d = glm::vec3(item.instance.model[3]) - cameraPosition;
    item.order = glm::dot(d, d);
    item.shaded = shadows && item.look != kMeshUnlit && ShadowReaches(lightViewProjection, item);
    item.visible = InView(viewProjection * item.instance.model, static_cast<PrimitiveType>(item.primitive));
  }
  shadowRects.clear();
  if (shadows) FindShadowRects(viewProjection, lightViewProjection, dir, 2 * radius / kShadowMapSize, width, height);
  std::stable_sort(frame.items.begin(), frame.items.end(), [](const MeshItem& a, const MeshItem& b) {
    if (a.primitive != b.primitive) return a.primitive < b.primitive;
    if (a.casts != b.casts) return a.casts;
    if (a.look != b.look) return a.look < b.look;
    if (a.shaded != b.shaded) return a.shaded;
    return a.order < b.order;
  });
  for (size_t i = 0; i < kPrimitiveCount; ++i) {
    frame.instances[i].clear();
    frame.runs[i].clear();
  }
  for (const MeshItem& item : frame.items) {
    if (!item.visible) continue;
    auto& list = frame.instances[item.primitive];
    auto& meshRuns = frame.runs[item.primitive];
    if (meshRuns.empty() || meshRuns.back().look != item.look || meshRuns.back().casts != item.casts ||
        meshRuns.back().shaded != item.shaded)
      meshRuns.push_back({list.size(), 0, item.look, item.casts, item.shaded});
    ++meshRuns.back().count;
    list.push_back(item.instance);
  }
  // The casters that reach into the part of the shadow map to draw, after each primitive's instances.
  for (size_t i = 0; i < kPrimitiveCount; ++i) {
    auto& list = frame.instances[i];
    frame.shadowFirst[i] = list.size();
    frame.shadowCount[i] = 0;
    if (!redrawShadows) continue;
    const float margin = 2.0f / kShadowMapSize;
    const glm::vec2 partLow = glm::vec2(shadowPart.x, shadowPart.y) / static_cast<float>(kShadowMapSize) - margin;
    const glm::vec2 partHigh =
        glm::vec2(shadowPart.x + shadowPart.width, shadowPart.y + shadowPart.height) / static_cast<float>(kShadowMapSize) +
        margin;
    for (const MeshItem& item : frame.items) {
      if (!item.casts || item.primitive != i) continue;
      glm::vec2 low, high;
      LightBounds(lightViewProjection, item.instance.model, static_cast<PrimitiveType>(i), low, high);
      if (!(high.x >= partLow.x && high.y >= partLow.y && low.x <= partHigh.x && low.y <= partHigh.y)) continue;
      list.push_back(item.instance);
      ++frame.shadowCount[i];
    }
  }
  stats.meshInstances += static_cast<int>(frame.items.size());
  for (size_t i = 0; i < kPrimitiveCount; ++i) {
    const auto& list = frame.instances[i];
    if (list.empty()) continue;
    GpuMesh& m = meshes[i];
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    if (list.size() > m.instanceCapacity) {
      m.instanceCapacity = std::max(list.size(), m.instanceCapacity * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.instanceCapacity * sizeof(MeshInstance)), nullptr,
                   GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.size() * sizeof(MeshInstance)), list.data());
  }
  if (redrawShadows) DrawShadowMap(lightViewProjection, shadowPart);
  clearTarget();
  DrawMeshes(viewProjection, lightViewProjection, shadows);
  DrawWorldQuads(view, viewProjection);
}

// ---------------------------------------------------------------- GfxRenderer

GfxRenderer::GfxRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {
  _impl->Init();
  RenderBackend::Set(this);
}

std::unique_ptr<GfxRenderer> GfxRenderer::CreateHeadless() {
  std::string error;
  if (!MakeHeadlessContextCurrent(error)) throw GfxError("no OpenGL ES 3 for headless drawing: " + error);
  auto impl = std::make_unique<Impl>();
  impl->headless = true;
  return std::unique_ptr<GfxRenderer>(new GfxRenderer(std::move(impl)));
}

std::unique_ptr<GfxRenderer> GfxRenderer::CreateForCurrentContext() {
  return std::unique_ptr<GfxRenderer>(new GfxRenderer(std::make_unique<Impl>()));
}

GfxRenderer::~GfxRenderer() {
  if (World* attached = World::Find(_impl->attached)) attached->RemovePhaseHook(_impl->hook);
  if (RenderBackend::Current() == this) RenderBackend::Set(nullptr);
  if (_impl->headless) {
    std::string error;
    MakeHeadlessContextCurrent(error);
  }
  _impl->Release();
}

void GfxRenderer::AttachTo(World& world) {
  if (World* attached = World::Find(_impl->attached)) attached->RemovePhaseHook(_impl->hook);
  _impl->attached = world.Id();
  _impl->hook = world.AddPhaseHook(FramePhase::Render, [this, &world] {
    if (_impl->onDemand) _impl->pending = true;
    else RenderFrame();
    if (afterFrame) afterFrame(static_cast<uint64_t>(world.Time().frameCount));
  });
}

void GfxRenderer::RenderFrame() {
  World* world = World::TryCurrent();
  if (world == nullptr) return;
  if (_impl->headless) {
    std::string error;
    if (!MakeHeadlessContextCurrent(error)) throw GfxError(error);
  }
  _impl->pending = false;
  _impl->stats = FrameStats{};
  _impl->screen.Resize(Screen::Width(), Screen::Height());
  _impl->Gather(*world);
  _impl->RenderScene(Camera::Main(), _impl->screen, true);
  _impl->drewScreen = true;
  ++_impl->framesDrawn;
}

void GfxRenderer::SetDrawOnDemand(bool onDemand) {
  _impl->onDemand = onDemand;
  if (!onDemand) _impl->pending = false;
}

void GfxRenderer::DrawPendingFrame() {
  if (!_impl->pending) return;
  _impl->pending = false;
  RenderFrame();
}

void GfxRenderer::PresentToDefaultFramebuffer(int width, int height) {
  if (!_impl->drewScreen) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _impl->screen.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, _impl->screen.width, _impl->screen.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

const FrameStats& GfxRenderer::LastFrameStats() const { return _impl->stats; }
uint64_t GfxRenderer::FramesDrawn() const { return _impl->framesDrawn; }

void GfxRenderer::RenderCamera(Camera& camera, RenderTexture& target) {
  if (_impl->headless) {
    std::string error;
    if (!MakeHeadlessContextCurrent(error)) throw GfxError(error);
  }
  World* world = World::TryCurrent();
  if (world == nullptr) return;
  const FrameStats kept = _impl->stats;
  _impl->Gather(*world);
  _impl->cameraTarget.Resize(target.Width(), target.Height());
  _impl->RenderScene(&camera, _impl->cameraTarget, false);
  std::vector<Color32> pixels;
  _impl->cameraTarget.Read({0, 0, target.Width(), target.Height()}, pixels);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x)
      target.SetPixel(x, y, pixels[static_cast<size_t>(y) * static_cast<size_t>(target.Width()) + static_cast<size_t>(x)]);
  _impl->stats = kept;
}

bool GfxRenderer::ReadScreen(RectInt rect, std::vector<Color32>& out) {
  DrawPendingFrame();
  const Target& s = _impl->screen;
  if (!_impl->drewScreen || rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 ||
      rect.x + rect.width > s.width || rect.y + rect.height > s.height)
    return false;
  if (_impl->headless) {
    std::string error;
    if (!MakeHeadlessContextCurrent(error)) return false;
  }
  s.Read(rect, out);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void GfxRenderer::WriteScreenshot(const std::filesystem::path& file) {
  DrawPendingFrame();
  if (!_impl->drewScreen) throw GfxError(fmt::format("{}: no frame has been drawn yet", file.string()));
  ImagePixels image{_impl->screen.width, _impl->screen.height, {}};
  ReadScreen({0, 0, image.width, image.height}, image.pixels);
  for (auto& p : image.pixels) p.a = 255;
  WritePng(file, image);
}

}  // namespace engine::gfx
