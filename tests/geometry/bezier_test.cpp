/*
 * Checks Bezier curves against values worked out by hand, first the bare formulas and then the
 * spline component built on them. The spline tests make their splines from lists of control
 * points, where neighbouring curves share a joint: 4 points are one curve and 7 are two. They
 * sample points, directions and lengths, edit control points and read back what else moved, and
 * end with splines that have no direction or no points at all. Many shapes are straight with
 * evenly spaced points, so that the expected numbers stay easy to follow.
 */
#include "geometry/bezier.h"

#include <gtest/gtest.h>

#include <cmath>

#include "curves_test.h"
#include "engine/scene/transform.h"

namespace cf::test {
namespace {

// At t = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8, so x = (0 + 3 + 9 + 4) / 8 = 2 and y =
// (6 + 6) / 8 = 1.5.
TEST(BezierFormulas, MatchHandComputedPointsAndDerivatives) {
  const glm::vec3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 0), p3(4, 0, 0);
  const struct {
    float t;
    glm::vec3 point, derivative;
  } cubic[] = {
      {0, p0, {3, 6, 0}},
      {0.25f, {0.90625f, 1.125f, 0}, {4.125f, 3, 0}},
      {0.5f, {2, 1.5f, 0}, {4.5f, 0, 0}},
      {-1, p0, {3, 6, 0}},  // clamped
      {2, p3, {3, -6, 0}},  // clamped
  };
  for (const auto& [t, point, derivative] : cubic) {
    SCOPED_TRACE(t);
    ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, t), point);
    ExpectNear(Bezier::GetFirstDerivative(p0, p1, p2, p3, t), derivative);
  }
  // The three-point overloads clamp t for the point, so 3 gives the end, but not for the
  // derivative: at t = 2 it is -2 * (1, 2) + 4 * (1, -2) = (2, -12).
  const glm::vec3 q2(2, 0, 0);
  ExpectNear(Bezier::GetPoint(p0, p1, q2, 0.5f), {1, 1, 0});
  ExpectNear(Bezier::GetPoint(p0, p1, q2, 3), q2);
  ExpectNear(Bezier::GetFirstDerivative(p0, p1, q2, 0.5f), {2, 0, 0});
  ExpectNear(Bezier::GetFirstDerivative(p0, p1, q2, 2), {2, -12, 0});  // not clamped
}

using BezierSplineTest = CurveTest;

TEST_F(BezierSplineTest, PointsAlongTheCurvesLocalTruncatedAndInTheWorld) {
  // Along X for 30 m, then a quarter turn to run along Z for 30 m.
  Ref<BezierSpline> spline = Spline(
      {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {30, 0, 10}, {30, 0, 20}, {30, 0, 30}});
  // The two curves share t evenly: 0.25 is halfway along the first, at x = 15, and 0.75 halfway
  // along the second, at z = 15.
  const struct {
    float t;
    float widthOffset;
    glm::vec3 local;
  } cases[] = {
      {-1, 0, {0, 0, 0}},      {0.25f, 0, {15, 0, 0}}, {0.5f, 0, {30, 0, 0}},
      {0.75f, 0, {30, 0, 15}}, {1, 0, {30, 0, 30}},    {1.5f, 0, {30, 0, 30}},
      {0.25f, 2, {15, 0, -2}},  // right of travel along +X is -Z
      {0.75f, 2, {32, 0, 15}},  // right of travel along +Z is +X
  };
  // The sideways offset is scaled with the rest: the local point (15, 0, -2) lands at (130, 0,
  // -4), which is 4 m off the line.
  spline->GetTransform().SetPosition({100, 0, 0});
  spline->GetTransform().SetLocalScale(glm::vec3(2));
  for (const auto& [t, widthOffset, local] : cases) {
    SCOPED_TRACE(t);
    ExpectNear(spline->GetPoint(t, false, widthOffset), local);
    ExpectNear(spline->GetPoint(t, true, widthOffset), glm::vec3(100, 0, 0) + 2.0f * local);
  }
  // The derivative is per curve, and in the world only turned and scaled, never moved.
  ExpectNear(spline->GetVelocity(0.75f, false), {0, 0, 30});
  // Locally 3 * 10 = 30 along Z; the scale doubles it, and the shift of 100 along X must not show.
  ExpectNear(spline->GetVelocity(0.75f, true), {0, 0, 60});
  ExpectNear(spline->GetDirection(0.75f, true), {0, 0, 1});

  // One curve of the spline gives what the same four points give as a curve.
  Ref<BezierCurve> curve = Make<BezierCurve>("Curve", [](BezierCurve& c) {
    c.points = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0.333f, 0}};
  });
  // With a single curve, t means the same for the spline as for the curve.
  Ref<BezierSpline> same = Spline({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0.333f, 0}});
  for (float t : {0.1f, 0.5f, 0.9f})
    ExpectNear(same->GetPoint(t, false), curve->GetPoint(t, false));
}

// Truncation differs from both rounding, which would give 1.24, and flooring, which would turn
// -1.239 into -1.24.
TEST_F(BezierSplineTest, LocalResultsAreCutToTwoDecimalsTowardZero) {
  Ref<BezierSpline> spline =
      Spline({{1.239f, -0.5f, 2}, {-1.239f, 0, 0}, {-1.239f, 0, 0}, {-1.239f, 0, 0}});
  ExpectNear(spline->GetPoint(0, false), {1.23f, -0.5f, 2}, 1e-6f);
  ExpectNear(spline->GetPoint(1, false), {-1.23f, 0, 0}, 1e-6f);
}

TEST_F(BezierSplineTest, MovingAJointTakesItsHandlesAndEnforcesTheModeOfTheJoint) {
  Ref<BezierSpline> spline =
      Spline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}, {50, 0, 0}, {60, 0, 0}});
  int updates = 0;
  spline->updatedEvent.AddListener(this, [&] { ++updates; });
  // The joint moves by (0, 5, 0) and takes points 2 and 4 along. Three points change, yet the
  // event is raised once.
  spline->SetControlPoint(3, {30, 5, 0});
  EXPECT_EQ(updates, 1);
  ExpectNear(spline->GetControlPoint(2), {20, 5, 0});
  ExpectNear(spline->GetControlPoint(4), {40, 5, 0});
  ExpectNear(spline->GetControlPoint(1), {10, 0, 0});

  spline->SetControlPoint(3, {30, 0, 0});
  spline->SetControlPointMode(3, BezierControlPointMode::Aligned);
  // Aligned turns the opposite handle but keeps its own length of 10. Handle 2 now lies at (-10,
  // 0, 10) from the joint, so handle 4 goes 10 m along (1, 0, -1).
  spline->SetControlPoint(2, {20, 0, 10});
  ExpectNear(spline->GetControlPoint(4),
             glm::vec3(30, 0, 0) + 10.0f * glm::normalize(glm::vec3(1, 0, -1)));
  spline->SetControlPointMode(3, BezierControlPointMode::Mirrored);
  // Mirrored copies the length as well, so handle 4 ends exactly opposite, at (10, 0, -10) from
  // the joint.
  spline->SetControlPoint(2, {20, 0, 10});
  ExpectNear(spline->GetControlPoint(4), {40, 0, -10});
  // A joint and its handles share one mode, so asking at point 4 gives what was set at point 3.
  EXPECT_EQ(spline->GetControlPointMode(4), BezierControlPointMode::Mirrored);
  EXPECT_THROW(spline->SetControlPoint(7, {}), std::out_of_range);
}

TEST_F(BezierSplineTest, EditingLaysOutClosesAndMirrorsTheSpline) {
  Ref<BezierSpline> spline = Spline({});
  spline->Reset();
  spline->AddCurve();
  ASSERT_EQ(spline->ControlPointCount(), 7);
  EXPECT_EQ(spline->CurveCount(), 2);
  for (int i = 0; i < 7; ++i) ExpectNear(spline->GetControlPoint(i), {10.0f * i, 0, 0});
  // One mode for each joint, both ends included: points 0, 3 and 6.
  EXPECT_EQ(spline->modes.size(), 3u);

  spline->SetControlPoint(3, {30, 0, 20});
  // Flips the X of the control points and leaves the other axes alone.
  spline->Symetry({1, 0, 0});
  ExpectNear(spline->GetControlPoint(3), {-30, 0, 20});
  ExpectNear(spline->GetControlPoint(6), {-60, 0, 0});

  // Closing the loop moves the last point onto the first and gives both the same mode.
  spline->SetLoop(true);
  ExpectNear(spline->GetControlPoint(6), spline->GetControlPoint(0));
  EXPECT_EQ(spline->GetControlPointMode(6), spline->GetControlPointMode(0));
}

TEST_F(BezierSplineTest, MeasuresItsLengthAndTheLengthUpToAPoint) {
  Ref<BezierSpline> spline = Straight(30);
  EXPECT_FLOAT_EQ(spline->GetLength(4), 30);
  // Three steps sample x = 0, 10, 20 and 30. The sample at 10 is nearest, and the way across is
  // (2, 0, 5), of length sqrt(29).
  EXPECT_FLOAT_EQ(spline->GetLength(0), 0);
  // Nearest sample (10, 0, 0), 10 m along, then straight across to the point.
  EXPECT_FLOAT_EQ(spline->GetLengthFromPoint({12, 0, 5}, 3), 10 + std::sqrt(29.0f));
  EXPECT_FLOAT_EQ(spline->GetLengthFromPoint({3, 4, 0}, 0), 5) << "from the origin";
  spline->GetTransform().SetLocalScale(glm::vec3(2));
  // Length is measured in the world, so it follows the scale.
  EXPECT_FLOAT_EQ(spline->GetLength(4), 60);
}

TEST_F(BezierSplineTest, ASplineThatStandsStillOrHasNoCurveGivesNoNaN) {
  Ref<BezierSpline> still = Spline(std::vector<glm::vec3>(4, glm::vec3(5, 0, 5)));
  Ref<BezierSpline> empty = Spline({});
  for (const BezierSpline* spline : {still.Get(), empty.Get()}) {
    for (float t : {0.0f, 0.5f, 1.0f}) {
      // The offset of 3 matters here: stepping sideways needs a direction, and normalizing a zero
      // derivative would give NaN.
      const glm::vec3 point = spline->GetPoint(t, true, 3);
      const glm::vec3 direction = spline->GetDirection(t, true);
      for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(std::isnan(point[k]));
        EXPECT_EQ(direction[k], 0);
      }
    }
    EXPECT_EQ(spline->GetLength(10), 0);
  }
  // With no direction to step off from, the offset is dropped and the point stays put.
  ExpectNear(still->GetPoint(0.5f, true, 3), {5, 0, 5});
}

}  // namespace
}  // namespace cf::test
