#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/animation/animator_system.h"
#include "engine/animation/register_types.h"
#include "engine/assets/asset.h"
#include "engine/core/engine.h"
#include "engine/scene/world.h"

namespace cf::test {

/// Lines that state behaviours write, kept on the animator's object so that each animator has
/// its own.
class Journal : public Component {
 public:
  static void Describe(TypeBuilder<Journal>& type) { type.Named("Test.Journal").Base<Component>(); }
  std::vector<std::string> lines;
};

/// A component with animatable fields.
class Lamp : public Component {
 public:
  static void Describe(TypeBuilder<Lamp>& type) {
    type.Named("Test.Lamp")
        .Base<Component>()
        .Field("glow", &Lamp::glow)
        .Field("color", &Lamp::color);
  }
  float glow = 0;
  glm::vec4 color{1};
};

/// A real engine with a world and assets, stepped at 60 frames a second, and builders of clips
/// and controllers.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    animation::RegisterTypes(engine.Types());
    engine.Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level != LogLevel::Info) logged.push_back(entry);
    });
  }

  /// A clip named `name` of `length` seconds; bind its curves with Bind.
  AnimationClip& Clip(const std::string& name, float length = 1, bool loop = false) {
    Ref<AnimationClip> clip = assets.Create<AnimationClip>();
    clip->SetName(name);
    clip->length = length;
    clip->loop = loop;
    return *clip;
  }

  /// A controller of one layer with states of these names and clips (null: no clip).
  AnimatorController& Controller(std::vector<std::pair<std::string, AnimationClip*>> states) {
    Ref<AnimatorController> controller = assets.Create<AnimatorController>();
    controller->SetName("controller");
    AnimatorControllerLayer& layer = controller->layers.emplace_back();
    for (auto& [name, clip] : states) layer.states.push_back({.name = name, .clip = clip});
    return *controller;
  }

  static AnimatorState& State(AnimatorController& controller, const std::string& name) {
    AnimatorControllerLayer& layer = controller.layers.front();
    return layer.states[static_cast<size_t>(layer.FindState(name))];
  }

  static AnimatorStateTransition& When(AnimatorState& from, std::string to, std::string parameter,
                                       AnimatorConditionMode mode = AnimatorConditionMode::If,
                                       float threshold = 0) {
    return from.transitions.emplace_back(
        AnimatorStateTransition{.to = std::move(to), .conditions = {{parameter, mode, threshold}}});
  }

  /// An object named "Panel" with a child "Icon", and an animator on the panel playing
  /// `controller`.
  Animator& Animated(RuntimeAnimatorController& controller, const std::string& name = "Panel") {
    Ref<SceneObject> panel = world.CreateObject(name);
    world.CreateObject("Icon", panel->TransformRef());
    panel->AddComponent<Journal>();
    Ref<Animator> animator = panel->AddComponent<Animator>();
    animator->SetController(&controller);
    return *animator;
  }

  static Transform& Icon(Animator& animator) { return *animator.GetTransform().Find("Icon"); }
  static std::vector<std::string>& Lines(Animator& animator) {
    return animator.GetComponent<Journal>()->lines;
  }

  /// Whether two vectors agree to within the rounding of curve evaluation.
  static ::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected) {
    for (int axis = 0; axis < 3; ++axis)
      if (std::abs(actual[axis] - expected[axis]) > 1e-4f)
        return ::testing::AssertionFailure()
               << fmt::format("({}, {}, {}) is not ({}, {}, {})", actual.x, actual.y, actual.z,
                              expected.x, expected.y, expected.z);
    return ::testing::AssertionSuccess();
  }

  bool InState(Animator& animator, const char* state, int layer = 0) {
    return animator.GetCurrentAnimatorStateInfo(layer).IsName(state);
  }

  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  Assets& assets = engine.Static<Assets>();
  std::vector<LogEntry> logged;  ///< Warnings and errors.
};

}  // namespace cf::test
