// Image tests of the render backend: small fixed scenes drawn headless and compared with the reference
// pictures in reference/ (regenerate them with VEXO_UPDATE_REFERENCE=1 after a deliberate change, and
// look at them). Tolerance: a channel may differ by at most 8 of 255, on at most 0.5% of the pixels,
// so that a driver's rounding passes and a wrong colour, fill or layout does not.
#include "engine/gfx/gfx_renderer.hpp"

#include <cstdlib>
#include <fstream>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/gfx/image_file.hpp"
#include "engine/app/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/camera_rendering.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/texture_registry.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/gui.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_elements.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::gfx {
namespace {

constexpr int kTolerance = 8;
constexpr double kShare = 0.005;

class GfxRendererTest : public engine::testing::EngineFixture {
 protected:
  GfxRendererTest() {
    Screen::SetResolution(160, 240);
    renderer = GfxRenderer::CreateHeadless();
    renderer->AttachTo(GetWorld());
  }
  ~GfxRendererTest() override { Screen::Reset(); }
  void TearDown() override {
    EngineFixture::TearDown();
    renderer.reset();
  }

  Camera& MakeCamera(Vector3 position, Vector3 euler) {
    auto& go = GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    go.GetTransform().SetPosition(position);
    go.GetTransform().SetRotation(Quaternion::Euler(euler));
    auto& camera = go.AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor({0.55f, 0.75f, 0.9f, 1});
    camera.fieldOfView = 50;
    return camera;
  }

  MeshRenderer& MakeMesh(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 position,
                         std::vector<std::shared_ptr<Material>> materials) {
    auto& go = GameObject::Create(name);
    go.GetTransform().SetPosition(position);
    go.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetSharedMaterials(std::move(materials));
    return r;
  }

  static std::shared_ptr<Material> PaintMaterial(Color c) {
    auto m = std::make_shared<Material>("Paint", "Paint");
    m->SetColor("_Color", c);
    m->SetFloat("_Fill", 0);
    return m;
  }

  ImagePixels Shot() {
    ImagePixels image{Screen::Width(), Screen::Height(), {}};
    EXPECT_TRUE(renderer->ReadScreen({0, 0, image.width, image.height}, image.pixels));
    for (auto& p : image.pixels) p.a = 255;
    return image;
  }

  // Compares with reference/<name>.png; with VEXO_UPDATE_REFERENCE set, writes it instead.
  void ExpectMatchesReference(const std::string& name) {
    const ImagePixels image = Shot();
    const std::filesystem::path reference = std::filesystem::path(VEXO_GFX_REFERENCE_DIR) / (name + ".png");
    const auto actual = std::filesystem::path(::testing::TempDir()) / (name + ".actual.png");
    if (std::getenv("VEXO_UPDATE_REFERENCE") != nullptr) {
      WritePng(reference, image);
      return;
    }
    ASSERT_TRUE(std::filesystem::exists(reference)) << reference;
    const ImageDifference d = CompareImages(image, ReadPng(reference), kTolerance);
    if (d.differingShare > kShare) WritePng(actual, image);
    EXPECT_LE(d.differingShare, kShare) << name << ": max channel difference " << d.maxChannelDelta
                                        << "; the picture drawn is " << actual;
  }

  std::unique_ptr<GfxRenderer> renderer;
};

Color32 At(const ImagePixels& image, int x, int y) {
  return image.pixels[static_cast<size_t>(y * image.width + x)];
}

TEST_F(GfxRendererTest, PaintedUnpaintedAndHalfFilledObjects) {
  MakeCamera({0, 4, -7}, {28, 0, 0});
  MakeMesh("Ground", Mesh::Primitive(PrimitiveType::Plane), {0, 0, 0},
           {[] {
             auto m = std::make_shared<Material>("Ground", "Lit");
             m->SetColor("_Color", {0.45f, 0.7f, 0.35f, 1});
             return m;
           }()});
  auto& painted = MakeMesh("Painted", Mesh::Primitive(PrimitiveType::Box), {-1.6f, 0.5f, 0}, {PaintMaterial({0.9f, 0.2f, 0.2f, 1})});
  MakeMesh("Unpainted", Mesh::Primitive(PrimitiveType::Sphere), {0, 0.5f, 0}, {PaintMaterial({0.2f, 0.4f, 0.9f, 1})});
  auto& half = MakeMesh("Half", Mesh::Primitive(PrimitiveType::Cylinder), {1.6f, 0.5f, 0}, {PaintMaterial({0.95f, 0.8f, 0.1f, 1})});
  half.GetTransform().SetLocalScale({1, 0.5f, 1});
  MaterialPropertyBlock block;
  block.SetFloat("_Fill", 1);
  painted.SetPropertyBlock(block, 0);
  block.SetFloat("_Fill", 0.5f);
  half.SetPropertyBlock(block, 0);
  Step();
  ExpectMatchesReference("painted_unpainted_half");
  // Beyond the reference: the unpainted sphere is pale (little saturation) but not white, and shaded
  // (lit top, dark underside); the painted box shows its colour saturated.
  const ImagePixels shot = Shot();
  int brightest = 0, darkest = 255, saturation = 0;
  for (int y = 112; y <= 140; ++y)
    for (int x = 64; x <= 98; ++x) {
      const Color32 p = At(shot, x, y);
      if (p.g > p.r + 30) continue;  // the green ground around it
      brightest = std::max<int>(brightest, p.r);
      darkest = std::min<int>(darkest, p.r);
      saturation = std::max(saturation, std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}));
    }
  EXPECT_LT(brightest, 225) << "the unpainted look is near-white";
  EXPECT_GT(brightest - darkest, 80) << "the unpainted object has no visible shading";
  EXPECT_LT(saturation, 40) << "the unpainted look is not desaturated";
  const Color32 box = At(shot, 25, 240 - 1 - 115);
  EXPECT_GT(box.r - std::max(box.g, box.b), 120) << "the painted box is not saturated red";
}

// A UI over a plain clear: an image from a sprite, a half-filled image (radial, like the splash logo),
// an image under a canvas group at half alpha, a Russian text; a second canvas of a higher order over
// the first.
TEST_F(GfxRendererTest, CanvasImagesFillsGroupsAndTexts) {
  Screen::SetClearColor({0.15f, 0.15f, 0.2f, 1});
  auto sprite = std::make_shared<Sprite>("Checker", 8, 8);
  sprite->texture = std::make_shared<Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      sprite->texture->SetPixel(x, y, ((x / 2 + y / 2) % 2) ? Color32{240, 200, 40, 255} : Color32{40, 120, 220, 255});
  auto& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  auto add = [&](GameObject& parent, const std::string& name, Vector2 at, Vector2 size) -> GameObject& {
    auto& go = GameObject::Create(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& rect = go.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    go.GetTransform().SetPosition({80 + at.x, 120 + at.y, 0});  // screen pixels
    return go;
  };
  add(canvas, "Checker", {-40, 70}, {60, 60}).AddComponent<Image>().SetSprite(sprite);
  auto& logo = add(canvas, "Logo", {40, 70}, {60, 60}).AddComponent<Image>();
  logo.SetType(ImageType::Filled);
  logo.SetFillAmount(0.5f);
  logo.SetColor({0.9f, 0.3f, 0.5f, 1});
  auto& faded = add(canvas, "Faded", {0, 0}, {140, 40});
  faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  add(faded, "Bar", {0, 0}, {140, 40}).AddComponent<Image>().SetColor({1, 1, 1, 1});
  auto& label = add(canvas, "Label", {0, -60}, {150, 40}).AddComponent<Text>();
  label.SetText("Уровень 1 lvl");
  label.SetColor({1, 1, 1, 1});
  auto& over = GameObject::Create("Over");
  over.AddComponent<Canvas>().sortingOrder = 5;
  add(over, "Corner", {60, -100}, {40, 40}).AddComponent<Image>().SetColor({0.2f, 0.9f, 0.3f, 1});
  Step();
  ExpectMatchesReference("canvas_images_texts");
}

// An image that keeps its sprite's aspect draws the largest rectangle of that shape inside its own,
// centred; a filled one fills that rectangle. Measured by the box of red pixels on the screen.
TEST_F(GfxRendererTest, AnImageKeepsItsSpritesAspectWhenAsked) {
  struct Case {
    const char* name;
    int spriteWidth, spriteHeight;
    Vector2 rectSize;
    bool preserveAspect;
    float fill;  // below 1: a filled image
    ScreenRect expected;  // the red box, screen pixels from the bottom left
  };
  // The image's rectangle is centred on the 160 x 240 screen.
  const Case cases[] = {
      {"stretched", 2, 2, {150, 60}, false, 1, {5, 90, 150, 60}},
      {"square sprite in a wide rectangle", 2, 2, {150, 60}, true, 1, {50, 90, 60, 60}},
      {"wide sprite in a tall rectangle", 4, 2, {40, 200}, true, 1, {60, 110, 40, 20}},
      {"filled half of the kept shape", 2, 2, {150, 60}, true, 0.5f, {80, 90, 30, 60}},
  };
  Screen::SetClearColor({0, 0, 0, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sprite = std::make_shared<Sprite>("", c.spriteWidth, c.spriteHeight);
    sprite->texture = std::make_shared<Texture2D>(c.spriteWidth, c.spriteHeight);
    for (int y = 0; y < c.spriteHeight; ++y)
      for (int x = 0; x < c.spriteWidth; ++x) sprite->texture->SetPixel(x, y, {255, 0, 0, 255});
    auto& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& go = GameObject::Create("Logo");
    go.GetTransform().SetParent(&canvas.GetTransform(), false);
    go.AddComponent<RectTransform>().SetSizeDelta(c.rectSize);
    go.GetTransform().SetPosition({80, 120, 0});
    auto& image = go.AddComponent<Image>();
    image.SetSprite(sprite);
    image.preserveAspect = c.preserveAspect;
    if (c.fill < 1) {
      image.SetType(ImageType::Filled);
      image.SetFillAmount(c.fill);
    }
    Step();
    const ImagePixels shot = Shot();
    int minX = shot.width, maxX = -1, minY = shot.height, maxY = -1;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (At(shot, x, y).r > 128) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    EXPECT_NEAR(minX, c.expected.x, 1);
    EXPECT_NEAR(maxX + 1, c.expected.x + c.expected.width, 1);
    EXPECT_NEAR(minY, c.expected.y, 1);
    EXPECT_NEAR(maxY + 1, c.expected.y + c.expected.height, 1);
    DestroyImmediate(canvas);
  }
}

// A canvas image whose sprite is only a name draws "<data>/sprites/<name>.png", folders included, and
// keeps that file's aspect: a 4 x 2 picture, red on the left and green on the right, in a square.
TEST_F(GfxRendererTest, ACanvasImageDrawsItsNamedSpriteFromTheSpritesFolder) {
  engine::testing::TempDir data;
  ImagePixels picture{4, 2, std::vector<Color32>(8, Color32{255, 0, 0, 255})};
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) picture.pixels[static_cast<size_t>(y * 4 + x)] = {0, 255, 0, 255};
  WritePng(data.Path() / "sprites" / "UI" / "Icons" / "Badge.png", picture);
  ApplicationSettings settings;
  settings.dataPath = data.Path();
  Application::Configure(settings);
  Screen::SetClearColor({0, 0, 0, 1});
  auto& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  auto& go = GameObject::Create("Badge");
  go.GetTransform().SetParent(&canvas.GetTransform(), false);
  go.AddComponent<RectTransform>().SetSizeDelta({100, 100});
  go.GetTransform().SetPosition({80, 120, 0});
  auto& image = go.AddComponent<Image>();
  image.SetSprite(std::make_shared<Sprite>("UI/Icons/Badge"));
  image.preserveAspect = true;
  Step();
  Application::Configure({});
  const ImagePixels shot = Shot();
  EXPECT_EQ(At(shot, 50, 120), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(At(shot, 110, 120), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(At(shot, 80, 150), (Color32{0, 0, 0, 255})) << "a 2:1 picture in a square is 50 pixels high";
  EXPECT_EQ(At(shot, 100, 140), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(LoggedProblems(), "");
}

// The world's own quads: a sprite renderer with a ring fill, a 3D text, particles facing the camera,
// and the immediate GUI's label over everything.
struct GuiProbe final : Component, IDrawGui {
  void OnDrawGui() override { Gui::Label(5, 10, 100, 25, "AVG:60; MIN:59; MAX:61", 12); }
};

TEST_F(GfxRendererTest, SpritesTextsParticlesAndImmediateGui) {
  MakeCamera({0, 1, -6}, {0, 0, 0});
  auto& ring = GameObject::Create("Ring");
  ring.GetTransform().SetPosition({-1, 1.5f, 0});
  auto& sr = ring.AddComponent<SpriteRenderer>();
  sr.sprite = std::make_shared<Sprite>("", 100, 100);
  sr.color = {0.2f, 0.8f, 1, 1};
  sr.SetSharedMaterial(std::make_shared<Material>("Ring", "Sprite"));
  sr.GetMaterial(0).SetFloat("_Fill", 0.75f);
  auto& price = GameObject::Create("Price");
  price.GetTransform().SetPosition({1, 1.5f, 0});
  auto& text = price.AddComponent<TextMesh>();
  text.text = "25%";
  text.color = {1, 0.9f, 0.2f, 1};
  auto& spray = GameObject::Create("Spray");
  spray.GetTransform().SetPosition({0, -0.5f, 0});
  spray.GetTransform().SetRotation(Quaternion::Euler(-90, 0, 0));
  auto& particles = spray.AddComponent<ParticleSystem>();
  particles.loop = true;
  particles.rateOverTime = 40;
  particles.startSpeed = 2;
  particles.startSize = 0.25f;
  particles.startColor = {1, 0.3f, 0.2f, 1};
  particles.colorOverLifetime.SetRange({1, 1, 1, 1}, {1, 1, 1, 0.2f});
  GameObject::Create("Gui").AddComponent<GuiProbe>();
  Step(30);
  EXPECT_GT(renderer->LastFrameStats().particles, 0);
  ExpectMatchesReference("sprites_texts_particles_gui");
}

// Translucent particles are blended back to front whatever order their systems were made in: a half
// transparent blue particle in front of a half transparent red one shows more blue than red where
// they overlap, and the red one alone shows more red.
TEST_F(GfxRendererTest, TranslucentParticlesBlendBackToFront) {
  Screen::SetClearColor({0, 0, 0, 1});
  MakeCamera({0, 0, -6}, {0, 0, 0}).SetBackgroundColor({0, 0, 0, 1});
  auto puff = [](const char* name, Vector3 at, float size, Color color) {
    auto& go = GameObject::Create(name);
    go.GetTransform().SetPosition(at);
    auto& p = go.AddComponent<ParticleSystem>();
    p.rateOverTime = 0;
    p.burstCount = 1;  // one particle, standing still where its system is
    p.startSpeed = 0;
    p.startLifetime = 10;
    p.startSize = size;
    p.startColor = color;
  };
  // On screen (64 px a unit at 4 m, 37 px at 7 m) the blue covers x 48..112, the red 72..146.
  puff("Near", {0, 0, -2}, 1, {0, 0, 1, 0.5f});  // made first
  puff("Far", {0.8f, 0, 1}, 2, {1, 0, 0, 0.5f});
  Step(2);
  ASSERT_EQ(renderer->LastFrameStats().particles, 2);
  const ImagePixels shot = Shot();
  const Color32 overlap = At(shot, 90, 120);
  EXPECT_GT(overlap.b, overlap.r + 40) << "the near blue over the far red";
  EXPECT_GT(overlap.r, 20) << "the red shows through";
  const Color32 farOnly = At(shot, 124, 120);
  EXPECT_GT(farOnly.r, farOnly.b + 40) << "beside the blue, the red alone";
}

// A sprite's edge fades from its colour to the background, never through grey: a red square inside
// a border of fully transparent black texels, magnified (filtered) over white, keeps every screen pixel
// on the line from red to white (full red channel, equal green and blue). Straight alpha would
// filter the transparent texels' black into the edge.
TEST_F(GfxRendererTest, TransparentSpriteEdgesShowNoFringe) {
  Screen::SetClearColor({1, 1, 1, 1});
  auto sprite = std::make_shared<Sprite>("", 6, 6);
  sprite->texture = std::make_shared<Texture2D>(6, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
      sprite->texture->SetPixel(x, y, inside ? Color32{255, 0, 0, 255} : Color32{0, 0, 0, 0});
    }
  auto& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  auto& go = GameObject::Create("Icon");
  go.GetTransform().SetParent(&canvas.GetTransform(), false);
  go.AddComponent<RectTransform>().SetSizeDelta({150, 150});
  go.GetTransform().SetPosition({80, 120, 0});
  go.AddComponent<Image>().SetSprite(sprite);
  Step();
  const ImagePixels shot = Shot();
  int edge = 0, worst = 255;
  for (const Color32 p : shot.pixels) {
    if (p.g > 5 && p.g < 250) ++edge;
    worst = std::min<int>(worst, p.r);
    EXPECT_LE(std::abs(p.g - p.b), 2);
  }
  EXPECT_GT(edge, 100) << "the edge is filtered over many pixels";
  EXPECT_GE(worst, 250) << "a darker red at the edge: the transparent texels' colour shows";
  EXPECT_EQ(At(shot, 80, 120), (Color32{255, 0, 0, 255}));
}

// The immediate GUI's labels read on any background: on white the white text has a dark outline, on
// black it shows white.
struct WhiteLabel final : Component, IDrawGui {
  void OnDrawGui() override { Gui::Label(10, 100, 140, 30, "AVG:60", 20); }
};

TEST_F(GfxRendererTest, ImmediateGuiLabelsReadOnAnyBackground) {
  GameObject::Create("Gui").AddComponent<WhiteLabel>();
  for (const float background : {1.0f, 0.0f}) {
    SCOPED_TRACE(background);
    Screen::SetClearColor({background, background, background, 1});
    Step();
    int dark = 0, light = 0;
    for (const Color32 p : Shot().pixels) dark += p.r < 60 ? 1 : 0, light += p.r > 200 ? 1 : 0;
    if (background > 0.5f) EXPECT_GT(dark, 60) << "white text on white with no outline";
    else EXPECT_GT(light, 60) << "the text itself is not drawn";
  }
}

// Canvas texts and world texts read on a background of their own colour as well: a light text gets a
// dark outline, a dark one a light outline (a yellow word on a yellow roof, grey on a dimmed screen).
TEST_F(GfxRendererTest, CanvasAndWorldTextsReadOnABackgroundOfTheirOwnColour) {
  for (const bool world : {false, true})
    for (const float shade : {0.95f, 0.15f}) {
      SCOPED_TRACE(std::string(world ? "world" : "canvas") + " text of shade " + std::to_string(shade));
      const Color colour{shade, shade, shade, 1};
      Screen::SetClearColor(colour);
      GameObject& root = GameObject::Create("Root");
      if (world) {
        Camera& camera = MakeCamera({0, 0, -4}, {0, 0, 0});
        camera.SetBackgroundColor(colour);
        camera.GetTransform().SetParent(&root.GetTransform());
        auto& price = GameObject::Create("Price");
        price.GetTransform().SetParent(&root.GetTransform());
        auto& text = price.AddComponent<TextMesh>();
        text.text = "x30";
        text.color = colour;
        text.lineHeight = 0.8f;
      } else {
        root.AddComponent<Canvas>();
        auto& go = GameObject::Create("Label");
        go.GetTransform().SetParent(&root.GetTransform(), false);
        go.AddComponent<RectTransform>().SetSizeDelta({150, 60});
        go.GetTransform().SetPosition({80, 120, 0});
        auto& text = go.AddComponent<Text>();
        text.SetText("3 lvl");
        text.SetColor(colour);
      }
      Step();
      int contrasting = 0;
      for (const Color32 p : Shot().pixels) contrasting += std::abs(p.r / 255.0f - shade) > 0.5f ? 1 : 0;
      EXPECT_GT(contrasting, 60) << "the text is lost on its background";
      DestroyImmediate(root);
    }
}

// Ground that casts no shadow (a tile, a plane) takes shadow taps only where a caster's shadow may
// fall on it: a pole's long shadow under a low sun lands on such ground just as it does on a lit box
// (which casts, so takes its taps everywhere), out to its far end.
TEST_F(GfxRendererTest, ALongShadowFallsWholeOnGroundThatCastsNone) {
  for (const Vector3 sun : {Vector3{30, 20, 0}, Vector3{55, 150, 0}}) {
    SCOPED_TRACE(::testing::Message() << "sun " << sun.x << ", " << sun.y);
    const auto draw = [&](const char* groundShader) {
      GameObject& root = GameObject::Create("Root");
      MakeCamera({0, 9, -7}, {50, 0, 0}).GetTransform().SetParent(&root.GetTransform());
      auto& light = GameObject::Create("Sun");
      light.GetTransform().SetParent(&root.GetTransform());
      light.GetTransform().SetRotation(Quaternion::Euler(sun));
      light.AddComponent<Light>().shadows = LightShadows::Soft;
      auto ground = std::make_shared<Material>("Ground", groundShader);
      ground->SetColor("_Color", {0.45f, 0.7f, 0.35f, 1});
      ground->SetFloat("_Fill", 1);
      auto& tile = MakeMesh("Ground", Mesh::Primitive(PrimitiveType::Box), {0, -0.25f, 0}, {ground});
      tile.GetTransform().SetLocalScale({16, 0.5f, 16});
      tile.GetTransform().SetParent(&root.GetTransform());
      auto& pole = MakeMesh("Pole", Mesh::Primitive(PrimitiveType::Box), {0, 2, 0}, {PaintMaterial({0.8f, 0.3f, 0.2f, 1})});
      pole.GetTransform().SetLocalScale({0.3f, 4, 0.3f});
      pole.GetTransform().SetParent(&root.GetTransform());
      Step();
      ImagePixels shot = Shot();
      DestroyImmediate(root);
      return shot;
    };
    const ImagePixels casting = draw("Lit"), tile = draw("Dissolve");
    int shadowed = 0;
    for (const Color32 p : casting.pixels) shadowed += p.g < 130 && p.g > p.r + 20 ? 1 : 0;
    EXPECT_GT(shadowed, 400) << "no long shadow to look for";
    const ImageDifference d = CompareImages(tile, casting, kTolerance);
    EXPECT_LE(d.differingShare, kShare) << "max channel difference " << d.maxChannelDelta;
  }
}

// The shadow map is drawn again only where a caster moved, came or went: what a frame shows then is
// what a renderer drawing that scene for the first time shows (no shadow left where a caster was,
// none missing where it is now).
TEST_F(GfxRendererTest, AShadowFollowsACasterThatMovesComesOrGoes) {
  enum class Change { Move, Remove, Add };
  for (const Change change : {Change::Move, Change::Remove, Change::Add}) {
    SCOPED_TRACE(static_cast<int>(change));
    GameObject& root = GameObject::Create("Root");
    MakeCamera({0, 6, -6}, {40, 0, 0}).GetTransform().SetParent(&root.GetTransform());
    auto& light = GameObject::Create("Sun");
    light.GetTransform().SetParent(&root.GetTransform());
    light.GetTransform().SetRotation(Quaternion::Euler(45, 30, 0));
    light.AddComponent<Light>().shadows = LightShadows::Soft;
    auto ground = std::make_shared<Material>("Ground", "Dissolve");
    ground->SetColor("_Color", {0.45f, 0.7f, 0.35f, 1});
    ground->SetFloat("_Fill", 1);
    auto& tile = MakeMesh("Ground", Mesh::Primitive(PrimitiveType::Box), {0, -0.25f, 0}, {ground});
    tile.GetTransform().SetLocalScale({12, 0.5f, 12});
    tile.GetTransform().SetParent(&root.GetTransform());
    const auto caster = [&](Vector3 at) {
      auto& r = MakeMesh("Caster", Mesh::Primitive(PrimitiveType::Sphere), at, {PaintMaterial({0.8f, 0.3f, 0.2f, 1})});
      r.GetTransform().SetParent(&root.GetTransform());
      return &r.GetGameObject();
    };
    caster({-1.5f, 0.5f, 0});
    GameObject* second = change == Change::Add ? nullptr : caster({1.5f, 0.5f, 0});
    Step();
    if (change == Change::Move) second->GetTransform().SetPosition({1.5f, 0.5f, 2});
    if (change == Change::Remove) DestroyImmediate(*second);
    if (change == Change::Add) caster({1.5f, 0.5f, 1});
    Step();
    const ImagePixels updated = Shot();
    renderer = GfxRenderer::CreateHeadless();
    renderer->AttachTo(GetWorld());
    Step();
    EXPECT_EQ(CompareImages(updated, Shot(), 0).maxChannelDelta, 0);
    DestroyImmediate(root);
  }
}

// A text faded out to a rounding error above nothing (a fade's last step) is not drawn at all, while
// one faint enough to show only a little still is.
TEST_F(GfxRendererTest, ATextTooFaintToChangeAPixelIsNotDrawn) {
  Screen::SetClearColor({0.2f, 0.3f, 0.4f, 1});
  auto& canvas = GameObject::Create("Hud");
  canvas.AddComponent<Canvas>();
  auto& go = GameObject::Create("Praise");
  go.GetTransform().SetParent(&canvas.GetTransform(), false);
  go.AddComponent<RectTransform>().SetSizeDelta({150, 60});
  go.GetTransform().SetPosition({80, 120, 0});
  auto& text = go.AddComponent<Text>();
  text.SetText("nice");
  const Color32 background{51, 77, 102, 255};
  for (const auto& [alpha, drawn] : {std::pair{5.96e-8f, false}, std::pair{0.05f, true}}) {
    SCOPED_TRACE(alpha);
    text.SetColor({1, 0.85f, 0.2f, alpha});
    Step();
    EXPECT_EQ(renderer->LastFrameStats().drawCalls > 0, drawn);
    int changed = 0;
    for (const Color32 p : Shot().pixels) changed += p.r != background.r || p.b != background.b ? 1 : 0;
    EXPECT_EQ(changed > 0, drawn) << changed << " pixels differ from the background";
  }
}

// Two runs of the same scene give the same pixels at the same frame; a later frame differs.
TEST_F(GfxRendererTest, SameSceneAndFrameGiveTheSamePicture) {
  auto run = [&](int frames) {
    GameObject* root = &GameObject::Create("Root");
    MakeCamera({0, 3, -6}, {25, 0, 0}).GetTransform().SetParent(&root->GetTransform());
    auto& spray = GameObject::Create("Spray");
    spray.GetTransform().SetParent(&root->GetTransform());
    spray.GetTransform().SetRotation(Quaternion::Euler(-60, 0, 0));
    auto& p = spray.AddComponent<ParticleSystem>();
    p.loop = true;
    p.rateOverTime = 30;
    p.gravityModifier = 0.5f;
    MakeMesh("Box", Mesh::Primitive(PrimitiveType::Box), {0, 0.5f, 1}, {PaintMaterial({0.3f, 0.8f, 0.3f, 1})})
        .GetTransform()
        .SetParent(&root->GetTransform());
    Step(frames);
    ImagePixels shot = Shot();
    DestroyImmediate(*root);
    return shot;
  };
  const ImagePixels first = run(20);
  const ImagePixels again = run(20);
  EXPECT_EQ(CompareImages(first, again, 0).maxChannelDelta, 0);
  EXPECT_GT(CompareImages(first, run(35), 0).differingShare, 0.0);
}

// Screen capture and camera screenshots read what was drawn; a camera draws into its render texture.
TEST_F(GfxRendererTest, CapturesReadTheDrawnImage) {
  auto& camera = MakeCamera({0, 0, -3}, {0, 0, 0});
  camera.SetBackgroundColor({0, 0, 1, 1});
  auto m = std::make_shared<Material>("Red", "Unlit");
  m->SetColor("_Color", {1, 0, 0, 1});
  MakeMesh("Wall", Mesh::Primitive(PrimitiveType::Box), {0, 0, 0}, {m}).GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  Step();
  auto shot = ScreenCapture::CaptureScreenshotAsTexture();
  EXPECT_EQ(shot->GetPixel(80, 120), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(shot->GetPixel(2, 2), (Color32{0, 0, 255, 255}));
  auto target = std::make_shared<RenderTexture>(32, 32, 24);
  CameraRendering::SetTargetTexture(camera, target);
  CameraRendering::Render(camera);
  EXPECT_EQ(target->GetPixel(16, 16), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(target->GetPixel(0, 31), (Color32{0, 0, 255, 255}));
  CameraRendering::SetTargetTexture(camera, nullptr);
  auto part = TextureRegistry::Create(4, 4, TextureFormat::RGB24);
  Graphics::ReadPixels(part, {78, 118, 4, 4}, 0, 0);
  EXPECT_EQ(part->GetPixel(1, 1), (Color32{255, 0, 0, 255}));
}

// World texts and sprites read the right way round however their plane is turned towards the camera:
// an "L" keeps its stem on the left and its foot at the bottom, and a sprite red on its left half and
// green on its right keeps red on the left. The cases: seen from the front, turned to look at the
// camera (the progress icons' window), seen from behind, tilted towards a pitched camera (prices and
// counters), and mirrored by a negative scale.
TEST_F(GfxRendererTest, WorldTextsAndSpritesNeverShowMirrored) {
  struct Case {
    const char* name;
    Vector3 cameraAt;
    Vector3 cameraEuler;
    bool lookAtCamera;
    Vector3 objectEuler;
    Vector3 objectScale;
  };
  const Case cases[] = {
      {"front", {0, 0, -5}, {0, 0, 0}, false, {0, 0, 0}, {1, 1, 1}},
      {"looks at the camera", {2, 1, -4}, {}, true, {}, {1, 1, 1}},
      {"from behind", {0, 0, 5}, {0, 180, 0}, false, {0, 0, 0}, {1, 1, 1}},
      {"tilted under a pitched camera", {0, 4, -3}, {53, 0, 0}, false, {50, 0, 0}, {1, 1, 1}},
      {"negative scale", {0, 0, -5}, {0, 0, 0}, false, {0, 0, 0}, {-1, 1, 1}},
  };
  auto texture = std::make_shared<Texture2D>(2, 1);
  texture->SetPixel(0, 0, {255, 0, 0, 255});
  texture->SetPixel(1, 0, {0, 255, 0, 255});
  auto sprite = std::make_shared<Sprite>("Halves", 2, 1);
  sprite->texture = texture;
  TextureRegistry::SetFilterMode(texture, FilterMode::Point);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& root = GameObject::Create("Root");
    Camera& camera = MakeCamera(c.cameraAt, c.cameraEuler);
    camera.SetBackgroundColor({0, 0, 0.3f, 1});
    camera.GetTransform().SetParent(&root.GetTransform());
    if (c.lookAtCamera) camera.GetTransform().LookAt(Vector3{0, 0, 0});
    auto& plane = GameObject::Create("Plane");
    plane.GetTransform().SetParent(&root.GetTransform());
    plane.GetTransform().SetRotation(Quaternion::Euler(c.objectEuler));
    plane.GetTransform().SetLocalScale(c.objectScale);
    if (c.lookAtCamera) plane.GetTransform().LookAt(camera.GetTransform());
    auto& letter = GameObject::Create("Letter");
    letter.GetTransform().SetParent(&plane.GetTransform(), false);
    letter.GetTransform().SetLocalPosition({0, 0.6f, 0});
    auto& text = letter.AddComponent<TextMesh>();
    text.text = "L";
    text.lineHeight = 1;
    auto& halves = GameObject::Create("Halves");
    halves.GetTransform().SetParent(&plane.GetTransform(), false);
    halves.GetTransform().SetLocalPosition({0, -0.6f, 0});
    auto& sr = halves.AddComponent<SpriteRenderer>();
    sr.sprite = sprite;
    sr.size = {1.6f, 0.6f};
    Step();
    const ImagePixels shot = Shot();
    // Mean position of the letter's white pixels and its box; mean x of the red and the green ones.
    double wx = 0, wy = 0, rx = 0, gx = 0;
    int white = 0, red = 0, green = 0, minX = shot.width, maxX = -1, minY = shot.height, maxY = -1;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        const Color32 p = At(shot, x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) {
          ++white, wx += x, wy += y;
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        } else if (p.r > 200 && p.g < 60) {
          ++red, rx += x;
        } else if (p.g > 200 && p.r < 60) {
          ++green, gx += x;
        }
      }
    ASSERT_GT(white, 20);
    ASSERT_GT(red, 20);
    ASSERT_GT(green, 20);
    EXPECT_LT(wx / white, (minX + maxX) * 0.5) << "the L's stem is not on the left: mirrored";
    EXPECT_LT(wy / white, (minY + maxY) * 0.5) << "the L's foot is not at the bottom (rows go up)";
    EXPECT_LT(rx / red, gx / green) << "the sprite's left half is not on the left: mirrored";
    DestroyImmediate(root);
  }
}

// A UI text with no canvas above it (the count under a world icon) is drawn in the world.
TEST_F(GfxRendererTest, AUiTextOutsideACanvasIsDrawnInTheWorld) {
  MakeCamera({0, 0, -3}, {0, 0, 0}).SetBackgroundColor({0, 0, 0, 1});
  auto& count = GameObject::Create("Count");
  auto& text = count.AddComponent<Text>();
  text.SetText("88");
  text.SetColor({1, 0, 0, 1});
  Step();
  const ImagePixels shot = Shot();
  int red = 0;
  for (const Color32 p : shot.pixels) red += p.r > 200 && p.g < 60 ? 1 : 0;
  EXPECT_GT(red, 50);
  EXPECT_EQ(At(shot, 2, 2), (Color32{0, 0, 0, 255}));
}

// Drawn on demand, a frame is drawn only when the screen is read, from the world as it is then.
TEST_F(GfxRendererTest, OnDemandDrawsOnlyTheFramesThatAreRead) {
  renderer->SetDrawOnDemand(true);
  auto& camera = MakeCamera({0, 0, -3}, {0, 0, 0});
  camera.SetBackgroundColor({0, 1, 0, 1});
  Step(5);
  EXPECT_EQ(renderer->FramesDrawn(), 0u);
  auto shot = ScreenCapture::CaptureScreenshotAsTexture();
  EXPECT_EQ(renderer->FramesDrawn(), 1u);
  EXPECT_EQ(shot->GetPixel(3, 3), (Color32{0, 255, 0, 255}));
  ScreenCapture::CaptureScreenshotAsTexture();  // nothing new since: no second drawing
  EXPECT_EQ(renderer->FramesDrawn(), 1u);
}

// A sprite whose PNG file is broken is drawn plain and reported once with the file's name.
TEST_F(GfxRendererTest, BrokenSpriteFileIsReportedWithItsName) {
  engine::testing::TempDir data;
  std::filesystem::create_directories(data.Path() / "sprites");
  { std::ofstream(data.Path() / "sprites" / "Broken.png") << "not a png"; }
  ApplicationSettings settings;
  settings.dataPath = data.Path();
  Application::Configure(settings);
  MakeCamera({0, 0, -3}, {0, 0, 0});
  auto& go = GameObject::Create("Icon");
  go.AddComponent<SpriteRenderer>().sprite = std::make_shared<Sprite>("Broken", 100, 100);
  Step(2);
  Application::Configure({});
  EXPECT_THAT(LoggedProblems(), ::testing::HasSubstr("Broken.png"));
}

// A PNG file whose header claims a huge image is refused from the header, naming the file and the
// limit, before any pixel is decoded; so is a file that is not a regular file.
TEST(ReadPngFile, AnImagePastTheSizeLimitOrANonFileIsRefusedNamingIt) {
  engine::testing::TempDir dir;
  const auto huge = dir.Path() / "Huge.png";
  {
    // The signature and an IHDR chunk of 16384 x 16384 RGBA (the checksum is not looked at).
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0x40, 0, 0, 0, 0x40, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    std::ofstream(huge, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
  }
  struct Case {
    std::filesystem::path file;
    std::string why;
  } cases[] = {
      {huge, "16384 x 16384 pixels, more than the 4096 x 4096 limit"},
      {dir.Path(), "is a folder"},
      {"/dev/zero", "not a regular file"},
  };
  for (const Case& c : cases) {
    try {
      ReadPng(c.file);
      ADD_FAILURE() << c.file;
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.file.string() + ": "));
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.why));
    }
  }
}

// A PNG whose bytes do not all reach the disk (a full disk, here the full device) is an error naming
// the file, never a screenshot that looks written.
TEST(WritePngFile, AFileThatCannotTakeAllItsBytesIsAnError) {
  ImagePixels image;
  image.width = image.height = 64;
  image.pixels.assign(64 * 64, Color32{10, 200, 30, 255});
  try {
    WritePng("/dev/full", image);
    ADD_FAILURE() << "written to a full device";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("/dev/full: cannot write the PNG file"));
  }
}

}  // namespace
}  // namespace engine::gfx
