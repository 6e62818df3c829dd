#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/object.h"

namespace cf {

class Animator;
class Engine;

/// Runs the enabled animators of one engine (`AnimatorSystem::Of(engine)`) in the animation
/// phase of every frame, after the tweens, in the order in which they were enabled. An animator
/// enabled during the phase first runs on the next frame; one that is disabled or destroyed is
/// skipped from then on. An exception that leaves an animator is logged with its path, and the
/// others go on.
class AnimatorSystem {
 public:
  /// Where the animators run within the animation phase: after the tweens (0).
  static constexpr int kPhaseOrder = 10;

  explicit AnimatorSystem(Engine& engine);
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  static AnimatorSystem& Of(Engine& engine);

  /// Called by an animator when it is enabled and disabled.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  /// Animators that are enabled.
  size_t Count() const;

 private:
  void Frame();

  Engine& engine;
  std::vector<Ref<Animator>> animators;  ///< Null where one left during a frame.
  bool walking = false;
};

}  // namespace cf
