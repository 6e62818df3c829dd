// The bot's street map: the way to a goal goes round walls, and through them only when going
// round costs more.

#include "playtest/street_map.h"

#include <gtest/gtest.h>

namespace cf::playtest {
namespace {

/// A ground of 20 × 20 with a wall across it from the left edge to x = 16, the goal above it on
/// the left and the start below it on the left: round the wall's open end is about 36 units,
/// straight through it 15.
struct Walled {
  static constexpr GroundBox kGround{{0, 0}, {20, 20}};
  static constexpr GroundBox kWall{{0, 9}, {16, 11}};
  static constexpr GroundBox kGoal{{1, 17}, {3, 19}};
  static constexpr glm::vec2 kStart{2.5f, 2.5f};

  explicit Walled(float wallCost) : map(kGround, 1, std::span(&kWall, 1), 0, wallCost) {
    map.MeasureTo(kGoal);
  }
  StreetMap map;
};

TEST(StreetMap, GoesRoundAWallUnlessGoingThroughCostsLess) {
  const Walled dear(100);
  ASSERT_TRUE(dear.map.DistanceToGoal(Walled::kStart));
  EXPECT_GT(*dear.map.DistanceToGoal(Walled::kStart), 30);
  // The first steps head for the open end, on the right.
  EXPECT_GT(dear.map.Toward(Walled::kStart, 6).x, Walled::kStart.x + 4);
  EXPECT_EQ(dear.map.DistanceToGoal({2, 18}), 0.0f) << "on the goal";

  const Walled cheap(1);
  EXPECT_NEAR(*cheap.map.DistanceToGoal(Walled::kStart), 15, 1);
  EXPECT_NEAR(cheap.map.Toward(Walled::kStart, 6).x, Walled::kStart.x, 1);
}

TEST(StreetMap, KnowsNoWayOffTheGroundAndStaysPutWithoutOne) {
  const Walled walled(100);
  EXPECT_FALSE(walled.map.DistanceToGoal({-1, 5}));
  EXPECT_FALSE(walled.map.DistanceToGoal({5, 20.5f}));
  const glm::vec2 outside(-3, 4);
  EXPECT_EQ(walled.map.Toward(outside, 5), outside);
  // Walking farther than the way is long ends on the goal.
  const glm::vec2 end = walled.map.Toward(Walled::kStart, 1000);
  EXPECT_EQ(walled.map.DistanceToGoal(end), 0.0f);
}

}  // namespace
}  // namespace cf::playtest
