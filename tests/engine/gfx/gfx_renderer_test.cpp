// Image tests of the render backend: small fixed scenes drawn headless and compared with the reference
// pictures in reference/ (regenerate them with VEXO_UPDATE_REFERENCE=1 after a deliberate change, and
// look at them). Tolerance: a channel may differ by at most 8 of 255, on at most 0.5% of the pixels,
// so that a driver's rounding passes and a wrong colour, fill or layout does not.
#include "engine/gfx/gfx_renderer.hpp"

#include <cstdlib>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/gfx/image_file.hpp"
#include "engine/render/camera.hpp"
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

[[maybe_unused]] Color32 At(const ImagePixels& image, int x, int y) {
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
}

}  // namespace
}  // namespace engine::gfx
