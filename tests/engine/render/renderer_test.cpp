// Renderers, material slots and property blocks.
#include "engine/render/renderer.hpp"

#include <gtest/gtest.h>

#include "engine/render/sprite.hpp"
#include "tests/support/engine_fixture.hpp"

namespace engine::testing {
namespace {

class RendererTest : public EngineFixture {
 protected:
  // Slot 0 has both properties and slot 1 only _Fill, so the tests can tell the slots apart by
  // _FirstColor.
  RendererTest() {
    auto body = std::make_shared<Material>("Body");
    body->SetFloat("_Fill", 0);
    body->SetColor("_FirstColor", {1, 1, 1, 1});
    auto roof = std::make_shared<Material>("Roof");
    roof->SetFloat("_Fill", 0);
    renderer = &GameObject::Create("barn").AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({body, roof});
  }
  // Points at the component on the barn object; the fixture does not own it.
  MeshRenderer* renderer;
};

TEST_F(RendererTest, SlotBlocksOverrideTheRendererBlockWhichOverridesTheMaterial) {
  MaterialPropertyBlock block;
  // Reading a slot that has no block gives an empty block, not an error.
  renderer->GetPropertyBlock(block, 1);
  EXPECT_TRUE(block.IsEmpty());
  block.SetFloat("_Fill", 0.4f);
  renderer->SetPropertyBlock(block, 1);
  block.SetFloat("_Fill", 0.9f);  // the renderer keeps a copy
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat(1, "_Fill"), 0.4f);
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat(0, "_Fill"), 0);

  MaterialPropertyBlock all;
  all.SetFloat("_Fill", 1);
  all.SetColor("_FirstColor", {1, 0, 0, 1});
  // Without a slot number the block applies to the whole renderer, behind any slot's own block:
  // slot 0 now gives 1, while slot 1 keeps its 0.4.
  renderer->SetPropertyBlock(all);
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat(0, "_Fill"), 1);
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat(1, "_Fill"), 0.4f);
  EXPECT_EQ(renderer->EffectiveColor(0, "_FirstColor"), (Color{1, 0, 0, 1}));

  renderer->GetPropertyBlock(block, 1);  // read back, change one value, write back
  // The read replaced the 0.9 that the block held. It returns the slot's own block without merging
  // in the renderer's, so _FirstColor is absent below and reads as all zeros.
  EXPECT_FLOAT_EQ(block.GetFloat(Shader::PropertyToID("_Fill")), 0.4f);
  EXPECT_FALSE(block.HasColor("_FirstColor"));
  EXPECT_EQ(block.GetColor("_FirstColor"), (Color{0, 0, 0, 0}));
  renderer->ClearPropertyBlocks();
  EXPECT_FALSE(renderer->HasPropertyBlock());
  EXPECT_EQ(renderer->EffectiveColor(0, "_FirstColor"), (Color{1, 1, 1, 1}));
}

TEST_F(RendererTest, OwnMaterialCopiesLeaveTheSharedOneAlone) {
  auto& other = GameObject::Create("other").AddComponent<SpriteRenderer>();
  other.SetSharedMaterial(renderer->SharedMaterials()[0]);
  // GetMaterial gives this renderer its own copy of the slot's material, and later calls return
  // that same copy. The other renderer still uses the shared Body and sees 0.
  renderer->GetMaterial(0).SetFloat("_Fill", 0.5f);
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat(0, "_Fill"), 0.5f);
  EXPECT_FLOAT_EQ(other.EffectiveFloat(0, "_Fill"), 0);
  EXPECT_EQ(renderer->GetMaterial(0).name, "Body (Instance)");
  // SharedMaterial still gives the original list entry, not the renderer's own copy.
  EXPECT_TRUE(renderer->SharedMaterial()->HasProperty("_FirstColor"));
  EXPECT_FALSE(renderer->SharedMaterials()[1]->HasProperty("_FirstColor"));
}

// Slots past the renderer's own room behave as the first ones: their blocks and own copies are
// kept, a new list keeps the blocks of the slots that remain and drops every own copy, and a copy of
// the object carries all of it.
TEST_F(RendererTest, MoreSlotsThanTheRendererHoldsInItselfKeepTheirBlocksAndCopies) {
  std::vector<std::shared_ptr<Material>> five;
  for (int i = 0; i < 5; ++i) five.push_back(std::make_shared<Material>("M" + std::to_string(i)));
  MaterialPropertyBlock block;
  block.SetFloat("_Fill", 0.7f);
  // Set while the renderer has two slots, so that the block has to survive the change to five.
  renderer->SetPropertyBlock(block, 1);
  renderer->SetSharedMaterials(five);
  ASSERT_EQ(renderer->MaterialCount(), 5u);
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat(1, "_Fill"), 0.7f);  // the slot that remains keeps its block
  // Reusing the block does not touch slot 1, which holds a copy with 0.7.
  block.SetFloat("_Fill", 0.3f);
  renderer->SetPropertyBlock(block, 4);
  // Slots 4 and 0 get own copies, one past the renderer's own room and one within it. _Glow is set
  // only on these copies, so reading it shows whether a copy is in use.
  renderer->GetMaterial(4).SetFloat("_Glow", 2);
  renderer->GetMaterial(0).SetFloat("_Glow", 1);

  auto& copy = *Instantiate(renderer->GetGameObject()).GetComponent<MeshRenderer>();
  for (Renderer* r : {static_cast<Renderer*>(renderer), static_cast<Renderer*>(&copy)}) {
    EXPECT_EQ(r->SharedMaterials()[4], five[4]);
    EXPECT_FLOAT_EQ(r->EffectiveFloat(4, "_Fill"), 0.3f);
    EXPECT_FLOAT_EQ(r->EffectiveFloat(4, "_Glow"), 2);
    EXPECT_FLOAT_EQ(r->EffectiveFloat(0, "_Glow"), 1);
  }
  copy.GetMaterial(4).SetFloat("_Glow", 5);
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat(4, "_Glow"), 2);  // the copy's own material is its own

  // The argument is a view into the list being replaced, so its entries must be taken over before
  // the old list is overwritten or freed.
  renderer->SetSharedMaterials(renderer->SharedMaterials().subspan(3));  // from its own list
  ASSERT_EQ(renderer->MaterialCount(), 2u);
  EXPECT_EQ(renderer->SharedMaterials()[0], five[3]);
  EXPECT_EQ(renderer->SharedMaterials()[1], five[4]);
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat(0, "_Glow"), 0);  // own copies are dropped
  // Blocks belong to slot numbers, not materials: slot 1 keeps its 0.7 although it now holds
  // five[4], whose block in slot 4 had 0.3.
  EXPECT_FLOAT_EQ(renderer->EffectiveFloat(1, "_Fill"), 0.7f);
  // A reference left behind in a dropped slot would raise this count.
  EXPECT_EQ(five[4].use_count(), 3);  // the list, this renderer and the copy
}

TEST_F(RendererTest, AMissingSlotIsAClearError) {
  MaterialPropertyBlock block;
  try {
    // Slots count from 0, so 2 is the first one past the end. An empty block is refused there too.
    renderer->SetPropertyBlock(block, 2);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Renderer.SetPropertyBlock on 'barn': material slot 2 does not exist (the renderer has 2)");
  }
  EXPECT_THROW(renderer->GetPropertyBlock(block, 5), std::out_of_range);
  EXPECT_THROW(renderer->GetMaterial(2), std::out_of_range);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

class RendererCopy : public EngineFixture {};

TEST_F(RendererCopy, ACopiedSpriteRendererKeepsItsSizeColourSpriteAndMaterialsButOwnsItsInstances) {
  auto& icon = GameObject::Create("Icon");
  auto& sr = icon.AddComponent<SpriteRenderer>();
  sr.sprite = std::make_shared<Sprite>("Circle", 64, 64);
  sr.color = {1, 0, 0, 1};
  sr.size = {3, 4.4f};
  sr.SetSharedMaterial(std::make_shared<Material>("Sprite"));
  sr.GetMaterial(0).SetFloat("_Fill", 0.5f);
  MaterialPropertyBlock block;
  block.SetFloat("_Fill", 0.25f);
  // The block's 0.25 hides the 0.5 of the renderer's own material, so the two sources can be told
  // apart after copying.
  sr.SetPropertyBlock(block, 0);

  auto& copy = *Instantiate(icon).GetComponent<SpriteRenderer>();
  EXPECT_NE(&copy, &sr);
  EXPECT_EQ(copy.sprite, sr.sprite);
  EXPECT_EQ(copy.color, sr.color);
  EXPECT_EQ(copy.size, (Vector2{3, 4.4f}));
  EXPECT_EQ(copy.SharedMaterial(), sr.SharedMaterial());
  EXPECT_FLOAT_EQ(copy.EffectiveFloat(0, "_Fill"), 0.25f);
  copy.GetMaterial(0).SetFloat("_Fill", 0.9f);
  // Reads the material directly. EffectiveFloat would give the block's 0.25 either way and hide a
  // material instance shared by both renderers.
  EXPECT_FLOAT_EQ(sr.GetMaterial(0).GetFloat("_Fill"), 0.5f) << "the copy's material instance is its own";
}

}  // namespace
}  // namespace engine::testing
