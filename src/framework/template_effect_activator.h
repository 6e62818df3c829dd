#pragma once

#include "framework/effect.h"
#include "framework/poolable_object.h"

namespace cf {

/// Shows a pooled copy of a template (a burst of particles, a debris model) at the activator for
/// `duration` seconds of real time, then gives it back to the pool. Each trigger takes its own
/// copy, up to `spawnLimit` copies of the template alive at once. The releases run on the
/// persistent callback helper, so a copy goes back also when the activator went first.
class TemplateEffectActivator final : public Effect {
 public:
  static void Describe(TypeBuilder<TemplateEffectActivator>& type);

  void Trigger() override;
  /// Moves the copy last taken, when there is one.
  void SetPosition(glm::vec3 position) override;
  /// Turns the copy last taken, when there is one.
  void SetRotation(glm::quat rotation) override;
  void SetAttachToTransform(bool attach) { attachToTransform = attach; }

  Ref<PoolableObject> templateToTrigger;
  float duration = 1;             ///< Seconds of real time each copy is shown.
  bool attachToTransform = true;  ///< Parent the copy under the activator, else only place it.
  bool randomRotation = false;
  int32_t spawnLimit = 50;       ///< Most copies of the template the pool makes.
  Ref<PoolableObject> pooled;    ///< The copy last taken.
  RoutineHandle releaseRoutine;  ///< The release of the copy last taken.
};

}  // namespace cf
