#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace cf {

/// A clip of a controller and the clip played in its place (null: the clip itself).
struct AnimationClipOverride {
  static void Describe(TypeBuilder<AnimationClipOverride>& type);

  Ref<AnimationClip> original;
  Ref<AnimationClip> replacement;

  friend bool operator==(const AnimationClipOverride&, const AnimationClipOverride&) = default;
};

/// An override set: the states, parameters and transitions of a base controller, with some of
/// its clips replaced. Animators that play it pick up changed overrides on their next frame.
///
/// Content form:
///
///     {"type": "Engine.AnimatorOverrideController", "controller": "animators/panel",
///      "overrides": [{"original": "animations/panel_intro",
///                     "replacement": "animations/popup_intro"}]}
class AnimatorOverrideController : public RuntimeAnimatorController {
 public:
  static void Describe(TypeBuilder<AnimatorOverrideController>& type);

  const AnimatorController* Definition() const override { return controller.Get(); }
  Ref<AnimationClip> ClipFor(const Ref<AnimationClip>& original) const override;

  /// One pair for each clip of the base controller, in state order, with its replacement or null.
  std::vector<AnimationClipOverride> GetOverrides() const;
  /// Sets the replacement of each pair's clip (null takes a replacement away). Pairs whose clip is
  /// not one of the base controller's are kept too, and apply should the base gain that clip.
  void ApplyOverrides(const std::vector<AnimationClipOverride>& pairs);
  /// The replacement of the base clip whose name (AnimationClip::ClipName, or its whole name) is
  /// `clipName`; null when there is none or that clip has no replacement.
  Ref<AnimationClip> operator[](std::string_view clipName) const;
  /// Replaces the base clip named `clipName`; does nothing when the base has no clip of that name.
  void Set(std::string_view clipName, Ref<AnimationClip> replacement);
  /// The number of clips of the base controller, each of which may be replaced.
  int OverridesCount() const;

  Ref<AnimatorController> controller;  ///< The base.
  std::vector<AnimationClipOverride> overrides;
};

/// Whether `clip` goes by `name`: its ClipName or its whole name.
bool ClipIsNamed(const AnimationClip& clip, std::string_view name);

}  // namespace cf
