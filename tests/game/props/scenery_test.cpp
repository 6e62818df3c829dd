#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/render/trail_renderer.h"
#include "game/destruction/destruction_fixture.h"
#include "game/props/scene_animations.h"
#include "game/props/trail_effect.h"

namespace cf::game::test {
namespace {

TEST_F(DestructionTest, TrailsComeOnAMomentAfterTheirObjectAndAreWipedFarFromWhereItWasMade) {
  Ref<SceneObject> spark = world.CreateObject("Spark");
  Ref<SceneObject> tail = world.CreateObject("Tail", spark->TransformRef());
  tail->SetActive(false);
  Ref<TrailRenderer> trail = tail->AddComponent<TrailRenderer>();
  trail->SetTime(10);
  trail->SetMinVertexDistance(0.1f);
  spark->AddComponent<TrailEffect>();
  tail->SetActive(true);
  EXPECT_FALSE(trail->IsEnabled());
  Frames(6);  // 0.094 s
  EXPECT_FALSE(trail->IsEnabled());
  Frames(1);
  EXPECT_TRUE(trail->IsEnabled());

  auto travel = [&](float to) {
    for (int frame = 0; frame < 20; ++frame) {
      spark->GetTransform().SetPosition({to * static_cast<float>(frame + 1) / 20, 0, 0});
      Frames(1);
    }
  };
  travel(15);
  EXPECT_GT(trail->PositionCount(), 10u);
  travel(30);  // beyond 20 units from its first place for the last third of the way
  EXPECT_LE(trail->PositionCount(), 1u);  // wiped each frame before it adds where it is now

  spark->SetActive(false);  // switched off, it is off and empty; back on, on again shortly
  EXPECT_FALSE(trail->IsEnabled());
  spark->SetActive(true);
  Frames(7);
  EXPECT_TRUE(trail->IsEnabled());
}

TEST_F(DestructionTest, APingPongRotationSwingsBetweenItsAnglesAndBack) {
  Ref<SceneObject> sign = world.CreateObject("Sign");
  sign->SetActive(false);
  Ref<PingPongRotation> swing = sign->AddComponent<PingPongRotation>();
  swing->anglesMax = {-30, 30};
  sign->SetActive(true);
  // The clock stood at 1/64 s after the fixture's frame; these are the frames at 2.5 s steps.
  const struct {
    int frame;
    float yaw;
  } cases[] = {{159, 0}, {160, 30}, {160, 0}, {160, -30}, {160, 0}};
  for (auto [frames, yaw] : cases) {
    Frames(frames);
    const float seen = sign->GetTransform().EulerAngles().y;
    EXPECT_NEAR(std::remainder(seen - yaw, 360.0f), 0, 0.01f) << engine.Time().Time();
  }
}

TEST_F(DestructionTest, ASimpleRotationTurnsAboutItsAxisAtItsSpeedUntilSetStill) {
  // A windmill tipped 90 degrees forward turns about the world's up taken in its own space: its
  // own up, which now lies along the world's forward.
  Ref<SceneObject> mill = world.CreateObject("Mill");
  mill->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(90, 0, 0))));
  Ref<SimpleRotation> spin = mill->AddComponent<SimpleRotation>();
  spin->rotationSpeed = 45;
  const glm::vec3 up = mill->GetTransform().Up();
  const glm::vec3 right = mill->GetTransform().Right();
  Frames(128);  // 2 s
  EXPECT_NEAR(glm::dot(mill->GetTransform().Up(), up), 1, 1e-4f) << "the axis itself holds";
  EXPECT_NEAR(glm::dot(mill->GetTransform().Right(), right), 0, 1e-3f) << "90 degrees about it";

  spin->SetSpeed(0);
  const glm::quat still = mill->GetTransform().Rotation();
  Frames(30);
  EXPECT_NEAR(std::abs(glm::dot(mill->GetTransform().Rotation(), still)), 1, 1e-6f);
}

TEST_F(DestructionTest, AnAnimCompleterRelaysTheStateItsAnimatorIsIn) {
  Ref<AnimationClip> clip = assets.Create<AnimationClip>();
  clip->length = 0.5f;
  Ref<AnimatorController> controller = assets.Create<AnimatorController>();
  AnimatorControllerLayer& layer = controller->layers.emplace_back();
  layer.states.push_back({.name = "Idle", .clip = clip});
  layer.states.push_back({.name = "Wave", .clip = clip});
  Ref<SceneObject> flag = world.CreateObject("Flag");
  flag->AddComponent<Animator>()->SetController(controller);
  Ref<AnimCompleter> completer = flag->AddComponent<AnimCompleter>();

  std::vector<bool> waving;
  completer->animCompletedEvent.Add(
      this, [&](const AnimatorStateInfo& info) { waving.push_back(info.IsName("Wave")); });
  Frames(1);
  completer->AnimCompleted();
  flag->GetComponent<Animator>()->Play("Wave");
  Frames(1);
  completer->AnimCompleted();
  EXPECT_EQ(waving, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace cf::game::test
