/*
 * Checks how a decoration finds the tile it stands on and joins it. When the decoration comes
 * alive it searches the tile layer; on success it becomes the tile's child and its renderers are
 * added to the tile's list, so fill and growth of the tile reach it too. Without a tile in reach
 * it keeps its place, its parentless state and its own look.
 */
#include "game/zones/secondary_object.hpp"

#include "tests/game/zones/zones_fixture.hpp"

namespace game::testing {
namespace {

class SecondaryObjectTest : public ZonesFixture {
 protected:
  // A decoration at `at` with a renderer of its own and one on a child, searching the tile layer.
  SecondaryObject& Decoration(engine::Vector3 at) {
    auto& go = engine::GameObject::Create("Stone");
    // Kept inactive while it is built, so that the renderers, the child and the layer mask are in
    // place when activation at the end lets the component run.
    go.SetActive(false);
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>("Stone"));
    auto& moss = engine::GameObject::Create("Moss");
    moss.GetTransform().SetParent(&go.GetTransform());
    moss.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>("Moss"));
    auto& decoration = go.AddComponent<SecondaryObject>();
    decoration.SetLayerMask(engine::LayerMask::FromLayers({kTileLayer}));
    go.SetActive(true);
    return decoration;
  }
};

TEST_F(SecondaryObjectTest, ADecorationOnATileBecomesItsChildAndTakesItsFill) {
  Tile& tile = MakeTile("Tile", nullptr, {0, 0, 0});
  auto& stone = Decoration({0.5f, 0.3f, -0.5f});
  EXPECT_EQ(stone.GetTransform().Parent(), &tile.GetTransform());
  EXPECT_EQ(stone.GetTransform().Position(), (engine::Vector3{0.5f, 0.3f, -0.5f})) << "it stays where it stood";
  ASSERT_EQ(tile.Renderers().size(), 3u) << "the tile's own first, then the stone's two";
  // One call on the tile has to reach three renderers: index 0 is the tile's own, 1 the stone's
  // and 2 the moss on its child.
  tile.SetMaterialFiil(0.6f);
  for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Fill(tile, i), 0.6f) << "renderer " << i;
  EXPECT_EQ(tile.Renderers()[1].TryGet(), stone.GetComponent<engine::MeshRenderer>());

  // It grows in with the tile as its child.
  tile.Spawn();
  // Lossy scale includes the parents' scale, so zero here shows that the stone shrinks and grows
  // through the tile and needs no animation of its own.
  EXPECT_EQ(stone.GetTransform().LossyScale(), engine::Vector3::Zero());
  StepSeconds(0.5);
  EXPECT_EQ(stone.GetTransform().LossyScale(), engine::Vector3::One());
}

TEST_F(SecondaryObjectTest, ADecorationWithoutATileWithinOneUnitStaysUnattached) {
  Tile& tile = MakeTile("Tile", nullptr, {0, 0, 0});
  auto& rock = engine::GameObject::Create("Rock");  // on the tile layer, but no tile
  rock.SetLayer(kTileLayer);
  rock.GetTransform().SetPosition({10, 0, 0});
  rock.AddComponent<engine::BoxCollider>();
  // The tile's top is at 0.1 and its side at x = 1. The first spot is 2.05 above the top, the
  // second 1.2 beyond the side, and the third is by the rock, whose collider is on the searched
  // layer but has no Tile.
  for (engine::Vector3 at : {engine::Vector3{0, 2.15f, 0}, engine::Vector3{2.2f, 0, 0}, engine::Vector3{10, 0.5f, 0}}) {
    SCOPED_TRACE(::testing::PrintToString(at.x));
    auto& stone = Decoration(at);
    EXPECT_EQ(stone.GetTransform().Parent(), nullptr);
    EXPECT_EQ(stone.GetTransform().Position(), at);
  }
  EXPECT_EQ(tile.Renderers().size(), 1u);
  tile.SetMaterialFiil(0.5f);
  // None of the three stones was attached, so whichever one the search returns will do.
  EXPECT_FALSE(engine::FindFirstObjectOfType<SecondaryObject>()->GetComponent<engine::MeshRenderer>()->HasEffectiveFloat(0, "_Fill"))
      << "an unattached decoration keeps its own look";
}

TEST_F(SecondaryObjectTest, ADecorationBetweenTwoTilesJoinsOnlyTheFirstFound) {
  Tile& a = MakeTile("TileA", nullptr, {0, 0, 0});
  Tile& b = MakeTile("TileB", nullptr, {2, 0, 0});
  // Tile A spans x from -1 to 1 and tile B from 1 to 3, so the stone stands exactly on their
  // shared edge. Either may be found first, and the test accepts both.
  auto& stone = Decoration({1, 0.2f, 0});
  Tile* parent = stone.GetTransform().Parent() != nullptr ? stone.GetTransform().Parent()->GetGameObject().GetComponent<Tile>() : nullptr;
  // Also stops the test when no parent was found, before the pointer is used below.
  ASSERT_TRUE(parent == &a || parent == &b);
  Tile& other = parent == &a ? b : a;
  // The tile's own renderer plus the stone's two make 3; the other tile keeps 1, so the stone was
  // not added twice.
  EXPECT_EQ(parent->Renderers().size(), 3u);
  EXPECT_EQ(other.Renderers().size(), 1u);
}

}  // namespace
}  // namespace game::testing
