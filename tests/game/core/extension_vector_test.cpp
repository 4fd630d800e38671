/*
 * Checks plane geometry helpers: angles, where two lines meet, and whether points or segments lie
 * across each other. The 3-D forms work on the ground plane, with x and z as the two axes and y
 * ignored. Meeting points are those of endless lines, while the segment test also asks that the
 * crossing lie inside both segments. Touching or overlapping does not count as crossing, and lines
 * without a single common point give an empty optional.
 */
#include "game/core/extension_vector.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace game::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

// Angles are signed and measured from +x, so straight down is -90 and not 270.
TEST(ExtensionVectorTest, AnglesInDegreesFromTheArcTangent) {
  struct Case {
    Vector2 direction;
    float degrees;
  };
  const Case cases[] = {
      {{1, 0}, 0}, {{0, 1}, 90}, {{-1, 0}, 180}, {{0, -1}, -90}, {{1, 1}, 45}, {{-1, -1}, -135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.direction.x << ", " << c.direction.y << ")");
    EXPECT_NEAR(ExtensionVector::Angle(c.direction), c.degrees, 1e-4f);
    // The 3-D form reads (x, z); y plays no part.
    EXPECT_NEAR(ExtensionVector::Angle(Vector3{c.direction.x, 7, c.direction.y}), c.degrees, 1e-4f);
  }
  // Direction is the angle of start - target.
  EXPECT_NEAR(ExtensionVector::Direction({3, 3}, {2, 2}), 45, 1e-4f);
  // The order of the arguments matters: swapping them turns the direction by 180 degrees, here
  // from 45 to -135.
  EXPECT_NEAR(ExtensionVector::Direction({2, 2}, {3, 3}), -135, 1e-4f);
}

TEST(ExtensionVectorTest, CrossGivesTheMeetingPointOfTwoLines) {
  struct Case {
    Vector2 a, b, c, d;
    Vector2 expected;
  };
  // The last row shows that the ends do not limit the result: the lines y = x and y = 4 - x meet
  // at (2, 2), past B and short of C. The small whole numbers allow the exact comparison below.
  const Case cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 1}},      // the diagonals of a square
      {{0, 1}, {4, 1}, {2, -3}, {2, 5}, {2, 1}},     // level AB (the other branch)
      {{0, 0}, {0, 4}, {-1, 3}, {1, 3}, {0, 3}},     // upright AB
      {{0, 0}, {1, 1}, {4, 0}, {5, -1}, {2, 2}},     // beyond both segments: lines, not segments
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "expected (" << c.expected.x << ", " << c.expected.y << ")");
    const std::optional<Vector2> point = ExtensionVector::Cross(c.a, c.b, c.c, c.d);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(*point, c.expected);

    // The four heights differ on purpose. They must not influence the point, whose own y is 0.
    const auto point3 = ExtensionVector::Cross(Vector3{c.a.x, 1, c.a.y}, Vector3{c.b.x, 2, c.b.y},
                                               Vector3{c.c.x, 3, c.c.y}, Vector3{c.d.x, 4, c.d.y});
    ASSERT_TRUE(point3.has_value());
    EXPECT_EQ(*point3, (Vector3{c.expected.x, 0, c.expected.y}));
  }
}

TEST(ExtensionVectorTest, CrossOfLinesThatDoNotMeetInOnePointIsNothing) {
  struct Case {
    const char* what;
    Vector2 a, b, c, d;
  };
  // Collinear lines share endless points and so have no single answer. When two defining points
  // coincide there is no line at all, even if that point lies off the other line.
  const Case cases[] = {
      {"parallel", {0, 0}, {2, 2}, {0, 1}, {2, 3}},
      {"parallel level", {0, 0}, {2, 0}, {0, 1}, {5, 1}},
      {"collinear", {0, 0}, {2, 2}, {3, 3}, {5, 5}},
      {"collinear level", {0, 0}, {2, 0}, {3, 0}, {5, 0}},
      {"C equals D", {0, 0}, {2, 2}, {1, 0}, {1, 0}},
      {"A equals B", {1, 1}, {1, 1}, {0, 0}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ExtensionVector::Cross(c.a, c.b, c.c, c.d).has_value());
    EXPECT_FALSE(ExtensionVector::Cross(Vector3{c.a.x, 0, c.a.y}, Vector3{c.b.x, 0, c.b.y},
                                        Vector3{c.c.x, 0, c.c.y}, Vector3{c.d.x, 0, c.d.y})
                     .has_value());
  }
}

// The points count as separated only when their offsets from the line have strictly opposite
// signs; an offset of zero, on the line, is not enough. In the last check the offsets are about
// 4e-30, and their product, near 1.6e-59, is below the smallest float and would become zero.
TEST(ExtensionVectorTest, SideTestIsStrict) {
  const Vector3 p1{0, 0, 0};
  const Vector3 p2{4, 0, 0};
  EXPECT_TRUE(ExtensionVector::IsPointsOnDifferentSides(p1, p2, {1, 0, 1}, {2, 0, -1}));
  EXPECT_FALSE(ExtensionVector::IsPointsOnDifferentSides(p1, p2, {1, 0, 1}, {2, 0, 3}));
  EXPECT_FALSE(ExtensionVector::IsPointsOnDifferentSides(p1, p2, {1, 0, 0}, {2, 0, -1}));  // on the line
  // Far beyond the ends of p1 p2 still counts: it is a line.
  EXPECT_TRUE(ExtensionVector::IsPointsOnDifferentSides(p1, p2, {50, 0, 1}, {50, 0, -1}));
  // Tiny offsets whose product would vanish in float still have opposite signs.
  EXPECT_TRUE(ExtensionVector::IsPointsOnDifferentSides(p1, p2, {1, 0, 1e-30f}, {1, 0, -1e-30f}));
}

TEST(ExtensionVectorTest, SegmentsCrossOnlyWhenEachStraddlesTheOther) {
  struct Case {
    const char* what;
    Vector3 p1, p2, p3, p4;
    bool crossing;
  };
  // In the second row the vertical segment passes through (2, 0), on the line of the first segment
  // but beyond its end at (1, 0). Testing one segment against the other's line would wrongly
  // accept it, so both directions are needed.
  const Case cases[] = {
      {"X", {0, 0, 0}, {2, 0, 2}, {0, 0, 2}, {2, 0, 0}, true},
      {"apart", {0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {2, 0, -1}, false},  // p3 p4 straddles the line only
      {"touch at an end", {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 0, 2}, false},
      {"T, end on the other", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 2}, false},
      {"parallel", {0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 0, 1}, false},
      {"collinear overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ExtensionVector::AreLineSegmentsIntersectingDotProduct(c.p1, c.p2, c.p3, c.p4), c.crossing);
    // Swapping the two segments must not change the answer.
    EXPECT_EQ(ExtensionVector::AreLineSegmentsIntersectingDotProduct(c.p3, c.p4, c.p1, c.p2), c.crossing);
  }
}

}  // namespace
}  // namespace game::testing
