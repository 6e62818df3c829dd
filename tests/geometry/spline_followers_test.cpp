/*
 * Moves followers and walkers along splines in simulated time and lays copies of objects along
 * curves, comparing the results with positions worked out by hand. The fixtures build on
 * CurveTest, whose helpers make the splines and objects and step the engine. A test sets a
 * component's fields in the callback handed to Make, lets time pass or calls Generate, and then
 * reads the transforms. The follower fixture also gathers the reported ends in a list, so that
 * both their sign and their number can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "curves_test.h"
#include "engine/scene/transform.h"
#include "geometry/spline_decorators.h"
#include "geometry/spline_follower.h"
#include "geometry/spline_walker.h"

namespace cf::test {
namespace {

/// Spline points are cut to two decimals: a point computed as 19.999998 reads 19.99.
constexpr float kCut = 0.011f;

struct SplineFollowerTest : CurveTest {
  /// A follower of `spline` that counts the ends it reports.
  Ref<SplineFollower> Follower(Ref<BezierSpline> spline, float speed) {
    Ref<SplineFollower> follower = Make<SplineFollower>("Car", [&](SplineFollower& f) {
      f.spline = spline;
      f.speed = speed;
      f.lookForward = true;
    });
    // A report of 1 means the far end and -1 the start. Followers made by this helper share one
    // list, so comparing it whole also catches a repeated report.
    follower->splineCompletedEvent.AddListener(this, [this](int32_t end) { ends.push_back(end); });
    return follower;
  }
  std::vector<int32_t> ends;
};

TEST_F(SplineFollowerTest, RunsTheSplineAtItsSpeedThenReportsTheEndOnceAndStops) {
  // Along this curve z is 120t - 60t^2 + 40t^3, which changes at a rate of 120 at both ends but 90
  // in the middle. The length is 100 m, so at 10 m/s the run takes about 10 s.
  Ref<BezierSpline> road = Spline({{0, 0, 0}, {0, 0, 40}, {0, 0, 60}, {0, 0, 100}});
  Ref<SplineFollower> car = Follower(road, 10);
  Transform& transform = car->GetTransform();
  ExpectNear(transform.Position(), {0, 0, 0});
  StepSeconds(5);
  EXPECT_NEAR(transform.Position().z, 50, 0.2f);
  ExpectNear(transform.Forward(), {0, 0, 1}, 1e-3f);
  EXPECT_TRUE(ends.empty());
  StepSeconds(4.9f);
  EXPECT_TRUE(ends.empty()) << "not there before about 10 s";
  // The steps now add up to 5 + 4.9 + 1.1 = 11 s, enough to pass the end whatever the rounding of
  // the frames.
  StepSeconds(1.1f);
  EXPECT_EQ(ends, std::vector<int32_t>{1});
  ExpectNear(transform.Position(), {0, 0, 100});
  // Time goes on after the end to show that the follower neither reports again nor leaves the last
  // point.
  StepSeconds(2);
  EXPECT_EQ(ends.size(), 1u);
  ExpectNear(transform.Position(), {0, 0, 100});
}

TEST_F(SplineFollowerTest, BackwardReachesTheStartOnceAndStaysOnTheFirstSample) {
  Ref<SplineFollower> car = Follower(Straight(30), -10);
  // After this call the follower stands at the far end, 30 m out, which gives the negative speed a
  // way to go. At 10 m/s the start is 3 s away, so the 4 s below run past it.
  car->SetSpline(car->Spline(), true, true);
  ExpectNear(car->GetTransform().Position(), {30, 0, 0});
  StepSeconds(4);
  EXPECT_EQ(ends, std::vector<int32_t>{-1});
  EXPECT_EQ(car->currentIndex, 0);
  ExpectNear(car->GetTransform().Position(), {0, 0, 0});
}

TEST_F(SplineFollowerTest, LoopingWrapsRoundAndTurningBackAimsAtTheSampleBehind) {
  Ref<SplineFollower> car = Follower(Straight(20), 10);
  car->looping = true;
  // In 2.5 s the follower covers 25 m on a 20 m line. Without looping it would have stopped at x =
  // 20 and reported an end.
  StepSeconds(2.5f);
  EXPECT_TRUE(ends.empty());
  EXPECT_LT(car->GetTransform().Position().x, 20)
      << "wrapped round: heading back to the first sample";
  // Half way is sample 10, at x = 10. Reversing the speed must move the target to sample 9 at
  // once, or the follower would first go on to the sample ahead. Half a second at 10 m/s then
  // leads from 10 back to 5.
  car->TeleportAtProgress(0.5f);
  EXPECT_EQ(car->currentIndex, 10);
  car->SetSpeed(-10);
  EXPECT_EQ(car->currentIndex, 9);
  StepSeconds(0.5f);
  EXPECT_NEAR(car->GetTransform().Position().x, 5, 0.2f);
}

TEST_F(SplineFollowerTest, NoResolutionOrNoLengthNeitherHangsNorGivesNaN) {
  // A resolution of 0 leaves the sample cache empty and logs one warning; the component still has
  // to live through the steps below.
  Ref<SplineFollower> unsampled = Make<SplineFollower>("Unsampled", [&](SplineFollower& f) {
    f.spline = Straight(10);
    f.resolution = 0;
  });
  EXPECT_TRUE(unsampled->bezierCache.empty());
  EXPECT_EQ(engine.Logger().WarningCount(), 1);
  // Four equal control points make a spline of length zero, where no distance can be used up by
  // moving. The follower must still come to its end and report it once.
  Ref<SplineFollower> still = Follower(Spline(std::vector<glm::vec3>(4, glm::vec3(2, 0, 2))), 10);
  StepSeconds(1);
  EXPECT_EQ(ends, std::vector<int32_t>{1}) << "one sample a frame, then done";
  // A division by a zero count or length would show up here as NaN in a coordinate.
  for (const SplineFollower* follower : {unsampled.Get(), still.Get()})
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(std::isnan(follower->GetTransform().Position()[k]));
}

using SplineWalkerTest = CurveTest;

TEST_F(SplineWalkerTest, WalksOnceLoopsOrGoesBackAndForth) {
  Ref<BezierSpline> path = Straight(10);
  // All four walkers share one path and differ only in mode and duration, so their progress can be
  // compared at the same moments.
  auto walker = [&](SplineWalkerMode mode, float duration) {
    return Make<SplineWalker>("Walker", [&](SplineWalker& w) {
      w.spline = path;
      w.mode = mode;
      w.duration = duration;
    });
  };
  Ref<SplineWalker> once = walker(SplineWalkerMode::Once, 2);
  Ref<SplineWalker> loop = walker(SplineWalkerMode::Loop, 2);
  Ref<SplineWalker> pingPong = walker(SplineWalkerMode::PingPong, 2);
  Ref<SplineWalker> stuck = walker(SplineWalkerMode::Loop, 0);
  // After 1 s of a 2 s trip the progress is 0.5, which is x = 5 on the 10 m line.
  StepSeconds(1);
  EXPECT_NEAR(pingPong->GetTransform().Position().x, 5, 0.1f);
  // At 3 s, 1.5 trips have gone by: Once stays at 1, Loop is at 0.5 of its second trip, and
  // PingPong is at 0.5 on its way back.
  StepSeconds(2);
  EXPECT_FLOAT_EQ(once->progress, 1);
  EXPECT_NEAR(loop->progress, 0.5f, 0.01f);
  EXPECT_NEAR(pingPong->progress, 0.5f, 0.01f);
  EXPECT_FALSE(pingPong->goingForward);
  StepSeconds(1);
  EXPECT_NEAR(pingPong->progress, 0, 0.01f) << "back at the start after 4 s";
  ExpectNear(once->GetTransform().Position(), {10, 0, 0});
  EXPECT_EQ(stuck->progress, 0) << "a duration of 0 holds the walker still";
  ExpectNear(stuck->GetTransform().Position(), {0, 0, 0});
}

struct SplineDecoratorTest : CurveTest {
  /// An inactive holder of originals, as scene content keeps them.
  Ref<Transform> Original(const std::string& name) {
    // The holder is made on first use and switched off, so the originals under it are inactive in
    // the hierarchy while copies placed elsewhere can be active.
    if (!holder) {
      holder = world.CreateObject("Templates");
      holder->SetActive(false);
    }
    return world.CreateObject(name, holder->TransformRef())->TransformRef();
  }
  // Lists the names in child order. The tests compare copies with one another, so they do not
  // depend on how a copy is named.
  static std::vector<std::string> Names(const Transform& parent) {
    std::vector<std::string> names;
    for (const Ref<Transform>& child : parent.Children()) names.push_back(child->Owner().Name());
    return names;
  }
  Ref<SceneObject> holder;
};

TEST_F(SplineDecoratorTest, PlacesRoundsOfItsItemsEvenlyUnderItself) {
  Ref<BezierSpline> open = Straight(100);
  const std::vector<Ref<Transform>> items = {Original("A"), Original("B"), Original("C")};
  Ref<SplineDecorator> decorator = Make<SplineDecorator>("Props", [&](SplineDecorator& d) {
    d.spline = open;
    // Two rounds of three items give 6 copies. With both ends of the 100 m line used there are 5
    // gaps of 20 m.
    d.frequency = 2;
    d.items = items;
  });
  const Transform& props = decorator->GetTransform();
  // This has to be an ASSERT, since the loop below indexes the children up to this count.
  ASSERT_EQ(props.ChildCount(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    ExpectNear(props.Child(k)->Position(), {20.0f * static_cast<float>(k), 0, 0}, kCut);
    EXPECT_TRUE(props.Child(k)->Owner().IsActiveInHierarchy());
  }
  EXPECT_EQ(Names(props)[3], Names(props)[0]) << "each round goes through the items in order";
  EXPECT_NE(Names(props)[1], Names(props)[0]);
}

TEST_F(SplineDecoratorTest, TheRepeatorTakesItsTemplatesInTurnFacingAlongTheCurve) {
  Ref<BezierSpline> road = Spline({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
  const std::vector<Ref<Transform>> templates = {Original("Lamp"), Original("Bench")};
  Ref<BezierTemplateRepeator> repeator =
      Make<BezierTemplateRepeator>("Street", [&](BezierTemplateRepeator& r) {
        r.curve = road;
        r.templates = templates;
        // Three steps make 4 copies. A range starting at 0.5 covers z from 15 to 30, so they stand
        // at 15, 20, 25 and 30, moved 2 m sideways by the offset.
        r.resolution = 3;
        r.offset = {2, 0, 0};
        r.minRange = 0.5f;
        r.lookForward = true;
        r.generateAtStartup = true;
      });
  const Transform& street = repeator->GetTransform();
  ASSERT_EQ(street.ChildCount(), 4u);
  EXPECT_EQ(Names(street), (std::vector<std::string>{Names(street)[0], Names(street)[1],
                                                     Names(street)[0], Names(street)[1]}));
  for (size_t i = 0; i < 4; ++i) {
    ExpectNear(street.Child(i)->Position(), {2, 0, 15 + 5.0f * static_cast<float>(i)}, kCut);
    ExpectNear(street.Child(i)->Forward(), {0, 0, 1}, 1e-4f);
  }
  repeator->Generate();
  // The old copies are destroyed only when the frame ends, so the count is read after a step;
  // before it they may still be among the children.
  engine.Step(1.0 / 60);
  EXPECT_EQ(street.ChildCount(), 4u) << "the earlier copies went at the end of the frame";
}

TEST_F(SplineDecoratorTest, ThePopulatorMakesACopyAStepWithinItsOffsets) {
  Ref<BezierSpline> line = Straight(10);
  line->GetTransform().SetPosition({0, 3, 0});
  const std::vector<Ref<Transform>> templates = {Original("Bush"), Original("Rock")};
  Ref<BezierRandomTemplatePopulator> populator =
      Make<BezierRandomTemplatePopulator>("Verge", [&](BezierRandomTemplatePopulator& p) {
        p.curve = line;
        p.templates = templates;
        // Only z has a spread, so x must match the curve and z may lie anywhere from -1 to 1. The
        // line itself is raised to 3, which makes a y of 0 proof that the height was left out.
        p.minOffset = {0, 0, -1};
        p.maxOffset = {0, 0, 1};
        p.y = false;
      });
  populator->Generate();
  const Transform& verge = populator->GetTransform();
  // Ten steps along 10 m, both ends included, give 11 copies with copy b at x = b.
  ASSERT_EQ(verge.ChildCount(), 11u);
  for (size_t b = 0; b < 11; ++b) {
    const glm::vec3 at = verge.Child(b)->Position();
    EXPECT_NEAR(at.x, static_cast<float>(b), kCut);
    EXPECT_EQ(at.y, 0) << "y switched off";
    EXPECT_LE(std::abs(at.z), 1);
  }
  populator->resolution = 0;
  populator->Generate();
  engine.Step(1.0 / 60);
  ASSERT_EQ(verge.ChildCount(), 1u);
  EXPECT_NEAR(verge.Child(0)->Position().x, 0, 1e-4f) << "no steps: one copy at the start";
}

}  // namespace
}  // namespace cf::test
