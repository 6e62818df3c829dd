#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_override_controller.h"

/// Callbacks at the end of what an animator plays, and clip replacements in override sets. Main
/// thread.
namespace cf::AnimatorControllerExtensions {

/// The (base clip, replacement) pairs of an override set, read with `GetOverrides` and written
/// back with `ApplyOverrides`, looked up by the base clip's name.
class AnimationClipOverrides {
 public:
  /// An empty list with room for `capacity` pairs (an override set's OverridesCount).
  explicit AnimationClipOverrides(int capacity);

  /// The replacement of the first pair whose base clip has that name; null when there is none.
  Ref<AnimationClip> operator[](std::string_view name) const;
  /// Replaces the replacement of the first pair whose base clip has that name; nothing when
  /// there is none.
  void Set(std::string_view name, Ref<AnimationClip> clip);

  std::vector<AnimationClipOverride> pairs;
};

/// The first clip that `layer` plays now, with its weight; none when its state has no clip or
/// there is no such layer.
std::optional<AnimatorClipInfo> GetCurrentClipInfo(Animator& animator, int layer);

/// When the layer (0 by default) plays a clip now, runs `action` once, that clip's length later
/// in game time, through a sequence of one step on the main-thread executor; otherwise nothing.
/// Throws ArgumentNullError("action") when it is empty.
void OnClipFinished(Animator& animator, std::function<void()> action);
void OnClipFinished(Animator& animator, int layer, std::function<void()> action);

/// Notes the clip that the layer (0 by default) plays now, then watches it once a frame from a
/// routine on the main-thread executor (made when there is none): when another clip plays there,
/// it runs OnClipFinished for it, so `action` runs at that clip's end. Nothing happens when the
/// layer plays no clip now, or the animator goes first. Throws ArgumentNullError("action") when
/// it is empty.
void OnNextClipFinished(Animator& animator, std::function<void()> action);
void OnNextClipFinished(Animator& animator, int layer, std::function<void()> action);

/// A new override set over `controller`, with no replacement; over an override set, a new one on
/// the same base with the same replacements. Null for a null controller, or one with no base.
Ref<AnimatorOverrideController> GetOverrideController(
    const Ref<RuntimeAnimatorController>& controller);

/// Gives the first base clip named `name` the replacement `clip`.
void ReplaceAnimationBy(AnimatorOverrideController& overrides, std::string_view name,
                        Ref<AnimationClip> clip);
/// Gives every base clip the replacement `clip`.
void ReplaceAllAnimationsBy(AnimatorOverrideController& overrides, Ref<AnimationClip> clip);
/// For each (name, clip) in order, gives the base clip of that name the replacement; names that
/// no base clip has are ignored.
void ReplaceAllAnimationsBy(AnimatorOverrideController& overrides,
                            const std::vector<std::pair<std::string, Ref<AnimationClip>>>& clips);

}  // namespace cf::AnimatorControllerExtensions
