/*
 * Resolves which clip plays in place of a base controller's clip, and edits the list of
 * replacements behind that. ClipFor is the lookup the reading methods rest on, while Set hands its
 * change to ApplyOverrides, which merges pairs into `overrides`. Lookups by name walk
 * AnimationClips() and match with ClipIsNamed.
 */
#include "engine/animation/animator_override_controller.h"

#include <algorithm>

namespace cf {

void AnimationClipOverride::Describe(TypeBuilder<AnimationClipOverride>& type) {
  type.Named("Engine.AnimationClipOverride")
      .Field("original", &AnimationClipOverride::original)
      .Field("replacement", &AnimationClipOverride::replacement);
}

void AnimatorOverrideController::Describe(TypeBuilder<AnimatorOverrideController>& type) {
  type.Named("Engine.AnimatorOverrideController")
      .Base<RuntimeAnimatorController>()
      .Field("controller", &AnimatorOverrideController::controller)
      .Field("overrides", &AnimatorOverrideController::overrides);
}

bool ClipIsNamed(const AnimationClip& clip, std::string_view name) {
  return clip.ClipName() == name || clip.Name() == name;
}

// Falls back to `original` itself, never to null in its place, so callers learn that a clip has no
// replacement by comparing the result with what they passed.
Ref<AnimationClip> AnimatorOverrideController::ClipFor(const Ref<AnimationClip>& original) const {
  for (const AnimationClipOverride& pair : overrides)
    if (pair.original == original && pair.replacement) return pair.replacement;
  return original;
}

std::vector<AnimationClipOverride> AnimatorOverrideController::GetOverrides() const {
  std::vector<AnimationClipOverride> pairs;
  for (const Ref<AnimationClip>& clip : AnimationClips()) {
    const Ref<AnimationClip> replacement = ClipFor(clip);
    pairs.push_back({clip, replacement == clip ? nullptr : replacement});
  }
  return pairs;
}

void AnimatorOverrideController::ApplyOverrides(const std::vector<AnimationClipOverride>& pairs) {
  for (const AnimationClipOverride& pair : pairs) {
    if (!pair.original) continue;
    // The search sees pairs added earlier in the same call, so the last one for a clip wins: {A,
    // B} then {A, C} leaves {A, C}.
    auto existing = std::find_if(overrides.begin(), overrides.end(), [&](const auto& known) {
      return known.original == pair.original;
    });
    if (existing == overrides.end())
      overrides.push_back(pair);
    else
      existing->replacement = pair.replacement;
  }
  // Runs after the merge, so a null replacement first overwrites the stored one and then drops the
  // entry.
  std::erase_if(overrides, [](const AnimationClipOverride& pair) { return !pair.replacement; });
}

Ref<AnimationClip> AnimatorOverrideController::operator[](std::string_view clipName) const {
  for (const Ref<AnimationClip>& clip : AnimationClips())
    if (ClipIsNamed(*clip, clipName)) {
      // The first clip of that name decides, even if it has no replacement and a later namesake
      // has one.
      const Ref<AnimationClip> replacement = ClipFor(clip);
      return replacement == clip ? nullptr : replacement;
    }
  return nullptr;
}

void AnimatorOverrideController::Set(std::string_view clipName, Ref<AnimationClip> replacement) {
  for (const Ref<AnimationClip>& clip : AnimationClips())
    if (ClipIsNamed(*clip, clipName)) {
      ApplyOverrides({{clip, replacement}});
      return;
    }
}

int AnimatorOverrideController::OverridesCount() const {
  return static_cast<int>(AnimationClips().size());
}

}  // namespace cf
