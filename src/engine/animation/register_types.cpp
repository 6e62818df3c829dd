/*
 * Fills a type registry with the animation names that content may use: eases first, then the enums
 * value by value, then the record types, whose names and fields come from their own Describe
 * functions where these are defined.
 */
#include "engine/animation/register_types.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/easing.h"

namespace cf::animation {

void RegisterTypes(TypeRegistry& types) {
  DescribeEase(types);
  // Content refers to the strings, not the enumerators, so changing a string changes what content
  // has to say.
  types.Enum<AnimatorParameterType>("Engine.AnimatorParameterType")
      .Value("Float", AnimatorParameterType::Float)
      .Value("Int", AnimatorParameterType::Int)
      .Value("Bool", AnimatorParameterType::Bool)
      .Value("Trigger", AnimatorParameterType::Trigger);
  types.Enum<AnimatorConditionMode>("Engine.AnimatorConditionMode")
      .Value("If", AnimatorConditionMode::If)
      .Value("IfNot", AnimatorConditionMode::IfNot)
      .Value("Greater", AnimatorConditionMode::Greater)
      .Value("Less", AnimatorConditionMode::Less)
      .Value("Equals", AnimatorConditionMode::Equals)
      .Value("NotEquals", AnimatorConditionMode::NotEquals);
  types.Enum<AnimatorUpdateMode>("Engine.AnimatorUpdateMode")
      .Value("Normal", AnimatorUpdateMode::Normal)
      .Value("UnscaledTime", AnimatorUpdateMode::UnscaledTime);
  types.Register<AnimationClipBinding>();
  types.Register<AnimationClip>();
  // The behaviour codec asks the registry for this type to check and upcast what content names.
  // Subclasses need a registration of their own.
  types.Register<StateMachineBehaviour>();
  types.Register<AnimatorControllerParameter>();
  types.Register<AnimatorCondition>();
  types.Register<AnimatorStateTransition>();
  types.Register<AnimatorState>();
  types.Register<AnimatorControllerLayer>();
  types.Register<RuntimeAnimatorController>();
  types.Register<AnimatorController>();
  types.Register<AnimationClipOverride>();
  types.Register<AnimatorOverrideController>();
  types.Register<Animator>();
}

}  // namespace cf::animation
