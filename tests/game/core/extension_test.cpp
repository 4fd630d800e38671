/*
 * Checks general helpers for chance, number text, colours, ring drawing and copying components.
 * The copy tests rest on two probe components and on specialisations of a trait that says how each
 * is copied, one by a list of fields and the other by a function. A copy goes ahead only when
 * source and target have the same run-time type; otherwise the result is null and the target keeps
 * its data. Tests of random answers seed the engine's global generator first, since every draw
 * moves it on.
 */
#include "game/core/extension.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "engine/app/random.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/core/extension_component.hpp"
#include "game/core/extension_draw.hpp"
#include "game/core/extension_sprite.hpp"
#include "game/core/extension_string.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::testing {

// A component whose data is copied field by field, private field included.
class FenceProbe : public engine::Component {
 public:
  int height = 1;
  std::string paint = "white";
  int created = 0;  // not named in the trait: stays the target's own
  int Secret() const { return _secret; }
  void SetSecret(int s) { _secret = s; }

 protected:
  void OnCreate() override { ++created; }

 private:
  // The trait below names the private field by pointer to member, which compiles only because the
  // trait is a friend.
  friend struct game::ComponentCopyFields<FenceProbe>;
  int _secret = 0;
};

// Derived from FenceProbe: a different run-time type.
class TallFenceProbe : public FenceProbe {};

// A component that gives its own copy.
class GateProbe : public engine::Component {
 public:
  bool IsOpen() const { return _open; }
  void SetOpen(bool open) { _open = open; }

 private:
  bool _open = false;
};

}  // namespace game::testing

// A specialisation has to stand in a namespace that encloses its template, so the testing
// namespace is closed above and opened again below. It must also come before the first use that
// would instantiate the trait for this probe.
template <>
struct game::ComponentCopyFields<game::testing::FenceProbe> {
  using T = game::testing::FenceProbe;
  // The copy covers exactly the fields listed here. A new field of the probe stays uncopied until
  // it is added.
  static constexpr auto Fields = std::make_tuple(&T::height, &T::paint, &T::_secret);
};

template <>
struct game::ComponentCopyFields<game::testing::GateProbe> {
  // This form uses the public accessors, so the probe needs no friend declaration.
  static void Copy(const game::testing::GateProbe& from, game::testing::GateProbe& to) { to.SetOpen(from.IsOpen()); }
};

namespace game::testing {
namespace {

using engine::Color;
using engine::GameObject;

// The draw runs from 1 to options - 1 and the answer is whether it lies below chance. The odds are
// therefore (chance - 1) in (options - 1): RandomBool(2, 4) is true for 1 out of 1, 2 and 3.
TEST(ExtensionTest, RandomBoolComparesADrawFromOneToOptionsLessOne) {
  engine::Random::InitState(3);
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(Extension::RandomBool(1, 2));  // the draw is always 1
    EXPECT_TRUE(Extension::RandomBool(2, 2));
    EXPECT_TRUE(Extension::RandomBool(4, 4));   // draws 1..3, all below 4
    // The lowest draw is 1, so a chance of 0 can never win.
    EXPECT_FALSE(Extension::RandomBool(0, 5));
  }
  // Over a seeded generator: the same answers as the generator's own draw from 1 to options - 1.
  for (int chance = 1; chance <= 4; ++chance) {
    engine::Random::InitState(11);
    std::string answers;
    for (int i = 0; i < 50; ++i) answers += Extension::RandomBool(chance, 5) ? 'y' : 'n';
    // The same seed as above replays the same draws, so the strings match only if RandomBool draws
    // once per call over the same range.
    engine::Random::InitState(11);
    std::string expected;
    for (int i = 0; i < 50; ++i) expected += engine::Random::Range(1, 5) < chance ? 'y' : 'n';
    EXPECT_EQ(answers, expected) << "chance " << chance;
  }
  // Both answers do come up for a real chance.
  engine::Random::InitState(5);
  int yes = 0;
  for (int i = 0; i < 300; ++i) yes += Extension::RandomBool(2, 4) ? 1 : 0;  // one in three
  // One in three of 300 is about 100, and the bounds leave 40 on each side. The seed is fixed, so
  // the result does not vary from run to run.
  EXPECT_GT(yes, 60);
  EXPECT_LT(yes, 140);
}

TEST(ExtensionTest, FormatNumberIsTheSdkNumberText) {
  struct Case {
    int n;
    const char* text;
  };
  // Digits are cut, not rounded, to at most three: 1999 becomes 1.99K rather than 2K, and 99999
  // becomes 99.9K. Trailing zeros are dropped, so 1000 is 1K. The last case is the largest 32-bit
  // int.
  const Case cases[] = {{0, "0"},          {-12, "-12"},         {999, "999"},           {1000, "1K"},
                        {1999, "1.99K"},   {99999, "99.9K"},     {123456, "123K"},       {1234567, "1.23M"},
                        {999999999, "999M"}, {2147483647, "2.14B"}};
  for (const Case& c : cases) EXPECT_EQ(ExtensionString::FormatNumber(c.n), c.text) << c.n;
}

class ExtensionSceneTest : public engine::testing::EngineFixture {};

TEST_F(ExtensionSceneTest, SetAlphaReplacesOnlyTheAlpha) {
  // The colour form returns a new value, while the two component forms below change the component
  // in place.
  EXPECT_EQ(ExtensionSprite::SetAlpha(Color{0.1f, 0.2f, 0.3f, 1}, 0.25f), (Color{0.1f, 0.2f, 0.3f, 0.25f}));

  auto& go = GameObject::Create("pad");
  auto& sprite = go.AddComponent<engine::SpriteRenderer>();
  sprite.color = {0.5f, 0.6f, 0.7f, 0.8f};
  ExtensionSprite::SetAlpha(sprite, 0);
  EXPECT_EQ(sprite.color, (Color{0.5f, 0.6f, 0.7f, 0}));

  auto& image = GameObject::Create("icon").AddComponent<engine::Image>();
  image.SetColor({0.9f, 0.1f, 0.4f, 1});
  ExtensionSprite::SetAlpha(image, 0.5f);
  EXPECT_EQ(image.GetColor(), (Color{0.9f, 0.1f, 0.4f, 0.5f}));
}

// One point per degree plus a closing one makes 361. Point i sits at (r sin i, r cos i), so the
// ring starts at the top and runs clockwise: index 90 is (2, 0) and index 180 is (0, -2).
TEST_F(ExtensionSceneTest, DrawCircleAddsALocalRingOf361Points) {
  auto& zone = GameObject::Create("zone");
  LineRenderer& line = ExtensionDraw::DrawCircle(zone, 2, 0.05f, 0.1f);
  EXPECT_EQ(zone.GetComponent<LineRenderer>(), &line);
  EXPECT_FALSE(line.useWorldSpace);
  EXPECT_EQ(line.startWidth, 0.05f);
  EXPECT_EQ(line.endWidth, 0.05f);
  ASSERT_EQ(line.PositionCount(), 361u);
  EXPECT_EQ(line.GetPosition(0), (engine::Vector3{0, 2, 0.1f}));
  // Compared exactly: a last point that was merely near the first would leave a small gap or
  // overlap in the ring.
  EXPECT_EQ(line.GetPosition(360), line.GetPosition(0));  // the ring closes
  EXPECT_NEAR(line.GetPosition(90).x, 2, 1e-6f);
  EXPECT_NEAR(line.GetPosition(90).y, 0, 1e-6f);
  EXPECT_NEAR(line.GetPosition(180).y, -2, 1e-6f);
  EXPECT_NEAR(line.GetPosition(270).x, -2, 1e-6f);
  for (size_t i = 0; i < line.PositionCount(); ++i) {
    const auto p = line.GetPosition(i);
    EXPECT_NEAR(std::hypot(p.x, p.y), 2, 1e-5f) << i;
    EXPECT_EQ(p.z, 0.1f);
  }
  EXPECT_THROW(line.GetPosition(361), std::out_of_range);
}

TEST_F(ExtensionSceneTest, GetCopyOfCopiesTheNamedDataOfTheSameType) {
  auto& from = GameObject::Create("from").AddComponent<FenceProbe>();
  from.height = 3;
  from.paint = "red";
  from.SetSecret(42);
  auto& to = GameObject::Create("to").AddComponent<FenceProbe>();

  FenceProbe* copy = ExtensionComponent::GetCopyOf(to, from);
  // The result is the target itself, so null is free to mean that nothing was copied.
  ASSERT_EQ(copy, &to);
  EXPECT_EQ(to.height, 3);
  EXPECT_EQ(to.paint, "red");
  EXPECT_EQ(to.Secret(), 42);
  EXPECT_EQ(to.created, 1);  // not in the list: the target's own
  EXPECT_EQ(to.GetGameObject().Name(), "to");  // stays where it is

  auto& gateFrom = GameObject::Create("g1").AddComponent<GateProbe>();
  gateFrom.SetOpen(true);
  auto& gateTo = GameObject::Create("g2").AddComponent<GateProbe>();
  EXPECT_EQ(ExtensionComponent::GetCopyOf(gateTo, gateFrom), &gateTo);
  EXPECT_TRUE(gateTo.IsOpen());
}

TEST_F(ExtensionSceneTest, GetCopyOfDifferentRunTimeTypesCopiesNothing) {
  auto& tall = GameObject::Create("tall").AddComponent<TallFenceProbe>();
  tall.height = 9;
  auto& plain = GameObject::Create("plain").AddComponent<FenceProbe>();
  // Through this reference both arguments have the same static type, so the compiler sees a
  // matching pair and only the run-time type can tell them apart.
  const FenceProbe& tallAsFence = tall;
  EXPECT_EQ(ExtensionComponent::GetCopyOf(plain, tallAsFence), nullptr);
  EXPECT_EQ(plain.height, 1);

  auto& gate = GameObject::Create("gate").AddComponent<GateProbe>();
  // Unrelated types are accepted by the compiler too, and are refused at run time in the same way.
  EXPECT_EQ(ExtensionComponent::GetCopyOf(gate, plain), nullptr);
}

// Creates the component first and copies into it second. That order explains the mixed outcome
// below, where the copy is refused but the component is already there.
TEST_F(ExtensionSceneTest, AddComponentAddsACopy) {
  auto& from = GameObject::Create("from").AddComponent<FenceProbe>();
  from.height = 5;
  from.SetSecret(7);
  auto& go = GameObject::Create("target");
  FenceProbe* added = Extension::AddComponent(go, from);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(go.GetComponent<FenceProbe>(), added);
  EXPECT_EQ(added->height, 5);
  EXPECT_EQ(added->Secret(), 7);
  EXPECT_EQ(from.height, 5);

  // A derived source: the new FenceProbe stays, uncopied, and the result is nothing.
  auto& tall = GameObject::Create("tall").AddComponent<TallFenceProbe>();
  tall.height = 8;
  auto& other = GameObject::Create("other");
  // The type is given explicitly so that a FenceProbe is added; deduced from the argument it would
  // be a TallFenceProbe. A null result therefore does not mean the object is unchanged.
  EXPECT_EQ(Extension::AddComponent<FenceProbe>(other, tall), nullptr);
  ASSERT_NE(other.GetComponent<FenceProbe>(), nullptr);
  EXPECT_EQ(other.GetComponent<FenceProbe>()->height, 1);
}

}  // namespace
}  // namespace game::testing
