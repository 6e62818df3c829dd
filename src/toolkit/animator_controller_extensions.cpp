/*
 * Runs callbacks when an animator's clips end and edits the clip replacements of override
 * controllers. OnNextClipFinished starts AwaitNextClip on the main-thread executor; that routine
 * polls the layer until its clip changes, then hands over to OnClipFinished, where a Sequence
 * delays the action by the clip's length. The replacement functions share one path: ReadPairs
 * fetches the pairs, the list is edited, and ApplyOverrides writes it back.
 */
#include "toolkit/animator_controller_extensions.h"

#include <algorithm>
#include <memory>

#include "engine/core/adopt.h"
#include "engine/core/engine.h"
#include "toolkit/argument_null_error.h"
#include "toolkit/main_thread_executor.h"
#include "toolkit/sequence.h"

namespace cf::AnimatorControllerExtensions {

namespace {

/// The first pair whose base clip has that name, or null.
template <class Pairs>
auto FindPair(Pairs& pairs, std::string_view name) -> decltype(pairs.data()) {
  auto found = std::find_if(pairs.begin(), pairs.end(), [&](const AnimationClipOverride& pair) {
    // A pair without a base clip is skipped, since its name cannot be read.
    return pair.original && ClipIsNamed(*pair.original, name);
  });
  // The pointer is const or mutable as Pairs is, which lets operator[] and Set share this search.
  // It points into the list, so it must not be kept once the list changes.
  return found == pairs.end() ? nullptr : &*found;
}

AnimationClipOverrides ReadPairs(const AnimatorOverrideController& overrides) {
  AnimationClipOverrides pairs(overrides.OverridesCount());
  pairs.pairs = overrides.GetOverrides();
  return pairs;
}

/// Waits for `layer` to play a clip other than the one it plays now, then hands over to
/// OnClipFinished.
Routine AwaitNextClip(Ref<Animator> animator, int layer, std::function<void()> action) {
  const std::optional<AnimatorClipInfo> first = GetCurrentClipInfo(*animator, layer);
  if (!first) co_return;
  for (;;) {
    co_await NextFrame();
    // The animator may have gone while the routine was suspended, so the Ref is tested after each
    // wait, before it is used again.
    if (!animator) co_return;
    const std::optional<AnimatorClipInfo> now = GetCurrentClipInfo(*animator, layer);
    // A layer that plays nothing for a while keeps the routine waiting. Clips are compared by
    // identity, so the first clip starting over does not count as the next one.
    if (now && now->clip != first->clip) {
      OnClipFinished(*animator, layer, std::move(action));
      co_return;
    }
  }
}

}  // namespace

AnimationClipOverrides::AnimationClipOverrides(int capacity) {
  // A negative capacity cast to size_t would become a huge number and make reserve throw.
  pairs.reserve(static_cast<size_t>(std::max(capacity, 0)));
}

Ref<AnimationClip> AnimationClipOverrides::operator[](std::string_view name) const {
  const AnimationClipOverride* pair = FindPair(pairs, name);
  return pair ? pair->replacement : nullptr;
}

void AnimationClipOverrides::Set(std::string_view name, Ref<AnimationClip> clip) {
  if (AnimationClipOverride* pair = FindPair(pairs, name)) pair->replacement = std::move(clip);
}

std::optional<AnimatorClipInfo> GetCurrentClipInfo(Animator& animator, int layer) {
  std::vector<AnimatorClipInfo> clips = animator.GetCurrentAnimatorClipInfo(layer);
  if (clips.empty()) return std::nullopt;
  return clips.front();
}

void OnClipFinished(Animator& animator, std::function<void()> action) {
  OnClipFinished(animator, 0, std::move(action));
}

void OnClipFinished(Animator& animator, int layer, std::function<void()> action) {
  if (!action) throw ArgumentNullError("action");
  const std::optional<AnimatorClipInfo> current = GetCurrentClipInfo(animator, layer);
  if (!current || !current->clip) return;
  // The delay is the clip's full length counted from this call, wherever playback stands: a 2
  // second clip means 2 seconds from now.
  Sequence::Run(std::move(action), current->clip->length);
}

void OnNextClipFinished(Animator& animator, std::function<void()> action) {
  OnNextClipFinished(animator, 0, std::move(action));
}

void OnNextClipFinished(Animator& animator, int layer, std::function<void()> action) {
  // Checked before the routine starts, so the exception reaches the caller; the check in
  // OnClipFinished would come only frames later, inside the routine.
  if (!action) throw ArgumentNullError("action");
  if (!MainThreadExecutor::Instance()) MainThreadExecutor::InitEngineThread(true);
  if (Ref<MainThreadExecutor> executor = MainThreadExecutor::Instance())
    executor->StartRoutine(AwaitNextClip(Ref<Animator>(&animator), layer, std::move(action)));
}

Ref<AnimatorOverrideController> GetOverrideController(
    const Ref<RuntimeAnimatorController>& controller) {
  const RuntimeAnimatorController* source = controller.Get();
  if (!source) return nullptr;
  auto made = std::make_unique<AnimatorOverrideController>();
  // For an override controller, its base and pairs are taken over rather than the controller
  // itself, so override sets are not stacked on one another.
  if (const auto* over = dynamic_cast<const AnimatorOverrideController*>(source)) {
    made->controller = over->controller;
    made->overrides = over->overrides;
  } else {
    made->controller = controller.As<AnimatorController>();
  }
  // Reached with null when the source is of neither kind or has no base; the unique_ptr then frees
  // the unfinished object.
  if (!made->controller) return nullptr;
  made->SetName(source->Name());
  return Adopt(Engine::Current(), std::move(made));
}

void ReplaceAnimationBy(AnimatorOverrideController& overrides, std::string_view name,
                        Ref<AnimationClip> clip) {
  AnimationClipOverrides pairs = ReadPairs(overrides);
  pairs.Set(name, std::move(clip));
  overrides.ApplyOverrides(pairs.pairs);
}

void ReplaceAllAnimationsBy(AnimatorOverrideController& overrides, Ref<AnimationClip> clip) {
  AnimationClipOverrides pairs = ReadPairs(overrides);
  for (AnimationClipOverride& pair : pairs.pairs) pair.replacement = clip;
  overrides.ApplyOverrides(pairs.pairs);
}

void ReplaceAllAnimationsBy(AnimatorOverrideController& overrides,
                            const std::vector<std::pair<std::string, Ref<AnimationClip>>>& clips) {
  AnimationClipOverrides pairs = ReadPairs(overrides);
  // The pairs are set in list order, so for a name given twice the later clip wins. ApplyOverrides
  // runs once, after all of them.
  for (const auto& [name, clip] : clips) pairs.Set(name, clip);
  overrides.ApplyOverrides(pairs.pairs);
}

}  // namespace cf::AnimatorControllerExtensions
