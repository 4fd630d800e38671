/*
 * Checks the layer mask helpers in two forms side by side, plain int masks and engine LayerMask
 * values, which must agree bit for bit. A layer number or a name is turned into one bit position,
 * and the mask is tested for that bit. The name tests write to the shared layer name table, so
 * they reset it before and after use. The list forms and the bitwise forms are checked on masks
 * that include the sign bit where it matters.
 */
#include "game/core/layer_mask_extension.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace game::testing {
namespace {

using engine::LayerMask;

// The sign bit alone, which as an int is the lowest negative value. Going through the unsigned
// literal avoids shifting a signed 1 into the sign position.
constexpr int kBit31 = static_cast<int>(0x80000000u);

TEST(LayerMaskExtensionTest, IncludesTestsTheLowFiveBitsOfTheLayer) {
  struct Case {
    int mask;
    int layer;
    bool expected;
  };
  // Only layer & 31 counts: -1 gives 31, -2 gives 30 and 32 gives 0, so no layer number is out of
  // range.
  const Case cases[] = {
      {1 << 4, 4, true},     {1 << 4, 3, false},     {0, 0, false},
      {kBit31, -1, true},    {~kBit31, -1, false},   // -1: the unknown-name layer, bit 31
      {kBit31, 31, true},    {1, 32, true},          // 32 wraps to bit 0
      {-1, 17, true},        {1 << 30, -2, true},    // -2 is bit 30
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << c.mask << " layer " << c.layer);
    EXPECT_EQ(LayerMaskExtension::Includes(c.mask, c.layer), c.expected);
    EXPECT_EQ(LayerMaskExtension::Includes(LayerMask(static_cast<uint32_t>(c.mask)), c.layer), c.expected);
  }
}

TEST(LayerMaskExtensionTest, IncludesByNameLooksTheLayerUpAndAnUnknownNameTestsBit31) {
  LayerMask::ResetLayerNames();
  LayerMask::SetLayerName(9, "Pad");
  EXPECT_TRUE(LayerMaskExtension::Includes(1 << 9, "Pad"));
  EXPECT_FALSE(LayerMaskExtension::Includes(1 << 8, "Pad"));
  EXPECT_TRUE(LayerMaskExtension::Includes(LayerMask(1u << 4), "Water"));
  EXPECT_FALSE(LayerMaskExtension::Includes(LayerMask(1u << 9), "Water"));

  // A failed name lookup yields layer -1, so an unknown name matches a mask that has bit 31 set
  // instead of matching nothing.
  EXPECT_TRUE(LayerMaskExtension::Includes(kBit31, "NoSuchLayer"));
  EXPECT_FALSE(LayerMaskExtension::Includes(~kBit31, "NoSuchLayer"));
  EXPECT_TRUE(LayerMaskExtension::Includes(LayerMask(0x80000000u), "NoSuchLayer"));
  LayerMask::ResetLayerNames();
}

TEST(LayerMaskExtensionTest, IncludesAllAndAnyOverLists) {
  const int mask = (1 << 2) | (1 << 5) | kBit31;
  const LayerMask layerMask(static_cast<uint32_t>(mask));

  // With no layers to check, "all" holds and "any" does not, whatever the mask contains.
  EXPECT_TRUE(LayerMaskExtension::IncludesAll(mask, {}));
  EXPECT_FALSE(LayerMaskExtension::IncludesAny(mask, {}));
  EXPECT_TRUE(LayerMaskExtension::IncludesAll(layerMask, {}));
  EXPECT_FALSE(LayerMaskExtension::IncludesAny(layerMask, {}));

  EXPECT_TRUE(LayerMaskExtension::IncludesAll(mask, {2, 5, -1}));
  EXPECT_FALSE(LayerMaskExtension::IncludesAll(mask, {2, 3, 5}));
  EXPECT_TRUE(LayerMaskExtension::IncludesAny(mask, {0, 1, 5}));
  EXPECT_FALSE(LayerMaskExtension::IncludesAny(mask, {0, 1, 3}));

  const std::vector<int> layers{5, 31};
  EXPECT_TRUE(LayerMaskExtension::IncludesAll(layerMask, layers));
  // Layer 7 is missing and layer 2 is present, so the same list passes "any" here and fails "all"
  // below.
  EXPECT_TRUE(LayerMaskExtension::IncludesAny(layerMask, std::vector<int>{7, 2}));
  EXPECT_FALSE(LayerMaskExtension::IncludesAll(layerMask, std::vector<int>{7, 2}));
}

TEST(LayerMaskExtensionTest, InverseAndCombined) {
  EXPECT_EQ(LayerMaskExtension::Inverse(0), -1);
  EXPECT_EQ(LayerMaskExtension::Inverse(1 << 3), ~(1 << 3));
  EXPECT_EQ(LayerMaskExtension::Inverse(LayerMask(0x0000FFFFu)), LayerMask(0xFFFF0000u));
  EXPECT_EQ(LayerMaskExtension::Combined(1 << 1, 1 << 6), (1 << 1) | (1 << 6));
  EXPECT_EQ(LayerMaskExtension::Combined(LayerMask(0b0011u), LayerMask(0b0110u)), LayerMask(0b0111u));
}

}  // namespace
}  // namespace game::testing
