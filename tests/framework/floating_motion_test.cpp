/*
 * Steps an engine frame by frame with a floating component and follows the position of its object.
 * One test bounds the distance covered per frame and shows that disabling pauses the drift but
 * keeps the target; the other gives the component a box with no extent.
 */
#include "framework/floating_motion.h"

#include <gtest/gtest.h>

#include "framework/register_types.h"

namespace cf {
namespace {

struct FloatingMotionTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);

  FloatingMotionTest() { framework::RegisterTypes(engine.Types()); }
};

TEST_F(FloatingMotionTest, DriftsWithinItsBoxAtItsSpeedAndResumesTowardItsTarget) {
  Ref<SceneObject> object = world.CreateObject("Balloon");
  Ref<FloatingMotion> motion = object->AddComponent<FloatingMotion>();
  motion->floatingSpeed = 3;
  motion->xAxisRange = {-2, 2};
  motion->yAxisRange = {1, 4};
  motion->zAxisRange = {0, 0};
  motion->SetEnabled(false);
  motion->SetEnabled(true);
  glm::vec3 last = object->GetTransform().LocalPosition();
  for (int frame = 0; frame < 300; ++frame) {
    engine.StepFrames(1);
    const glm::vec3 at = object->GetTransform().LocalPosition();
    // At 60 frames a second, speed 3 allows 3/60 = 0.05 units per frame; the extra 1e-4 absorbs
    // float rounding.
    EXPECT_LE(glm::distance(at, last), 3.0f / 60 + 1e-4f) << frame;
    last = at;
  }
  EXPECT_GE(last.y, 0.9f);  // arrived inside the box, within reach of a point of it
  EXPECT_EQ(last.z, 0);

  const std::optional<glm::vec3> target = motion->TargetPosition();
  ASSERT_TRUE(target);
  motion->SetEnabled(false);
  engine.StepFrames(5);
  // Compared exactly, since a disabled component must not move the object at all, not even by a
  // rounding error.
  EXPECT_EQ(object->GetTransform().LocalPosition(), last);
  EXPECT_EQ(motion->TargetPosition(), target);
  motion->SetEnabled(true);
  EXPECT_EQ(motion->TargetPosition(), target);
}

TEST_F(FloatingMotionTest, ABoxWithinReachDoesNotHoldUpTheFrame) {
  Ref<SceneObject> object = world.CreateObject("Still");
  Ref<FloatingMotion> motion = object->AddComponent<FloatingMotion>();
  motion->floatingSpeed = 1;  // its box is the point where it stands: every draw is reached at once
  engine.StepFrames(3);
  EXPECT_EQ(object->GetTransform().LocalPosition(), glm::vec3(0));
}

}  // namespace
}  // namespace cf
