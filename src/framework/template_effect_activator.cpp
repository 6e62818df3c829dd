/*
 * Takes a copy of the template from the shared pool, places it, and schedules its return through a
 * delayed callback. A small record shared by that callback and a listener on the copy's state
 * tells whether this trigger still holds the copy. Position and rotation calls act on the copy
 * taken last, while each earlier copy keeps its own scheduled release.
 */
#include "framework/template_effect_activator.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>

#include "framework/coroutine_helper.h"
#include "framework/objects_pool.h"

namespace cf {

namespace {

/// A rotation drawn uniformly over all orientations (from three uniform numbers).
glm::quat UniformRotation(Random& random) {
  const float u = random.Value(), v = random.Value(), w = random.Value();
  // The squares of a and b add up to 1, so the quaternion already has unit length and normalising
  // removes only rounding. For u = 0.25, a is about 0.866 and b is 0.5. u must lie in [0, 1] for
  // both roots to be real.
  const float a = std::sqrt(1 - u), b = std::sqrt(u);
  const float tau = glm::two_pi<float>();
  return glm::normalize(glm::quat(b * std::cos(tau * w), a * std::sin(tau * v),
                                  a * std::cos(tau * v), b * std::sin(tau * w)));
}

/// One copy's scheduled release. The copy may come back to the pool sooner (its object switched
/// off, the pool emptied) and be handed to someone else before the release is due: the release
/// then leaves it alone.
struct PendingRelease {
  Ref<PoolableObject> copy;
  bool stillOut = true;  ///< In use since this trigger took it.
};

}  // namespace

void TemplateEffectActivator::Describe(TypeBuilder<TemplateEffectActivator>& type) {
  type.Named("Framework.Effects.TemplateEffectActivator")
      .Base<Effect>()
      .Field("templateToTrigger", &TemplateEffectActivator::templateToTrigger)
      .Field("duration", &TemplateEffectActivator::duration)
      .Field("attachToTransform", &TemplateEffectActivator::attachToTransform)
      .Field("randomRotation", &TemplateEffectActivator::randomRotation)
      .Field("spawnLimit", &TemplateEffectActivator::spawnLimit)
      .Field("pooled", &TemplateEffectActivator::pooled);
}

void TemplateEffectActivator::Trigger() {
  Engine& engine = Engine::Current();
  if (!templateToTrigger) {
    engine.Logger().Warning("Template to trigger is null", LogName());
    return;
  }
  Ref<ObjectsPool> pool = ObjectsPool::Instance();
  if (!pool) return;
  Ref<PoolableObject> copy = pool->GetAvailable(*templateToTrigger, true, spawnLimit);
  // With no copy to be had, the reference to the previous copy stays as it was.
  if (!copy) return;
  pooled = copy;
  Transform& placed = copy->GetTransform();
  if (attachToTransform) {
    placed.SetParent(GetTransform(), false);
    placed.SetLocalPosition(glm::vec3(0));
  } else {
    placed.SetPosition(GetTransform().Position());
  }
  // Set after parenting, so the drawn orientation is the copy's final world rotation.
  if (randomRotation) placed.SetRotation(UniformRotation(engine.Rand()));

  // The record's address also serves as the subscription key, so removing the listener leaves
  // those of other triggers in place. Both callbacks share ownership, which keeps that address
  // from being reused meanwhile.
  auto release = std::make_shared<PendingRelease>(PendingRelease{copy});
  copy->stateChangedEvent.Add(release.get(), [release](PoolableObject& item) {
    if (item.State() == PoolObjectState::IN_USE) return;
    release->stillOut = false;
    item.stateChangedEvent.RemoveAll(release.get());
  });
  const Ref<TemplateEffectActivator> self(this);
  releaseRoutine = CoroutineHelper::ExecuteAfter(
      [release, self] {
        if (PoolableObject* item = release->copy.Get()) {
          // Unsubscribed before the state change, so this release does not call its own listener.
          item->stateChangedEvent.RemoveAll(release.get());
          // With a duration of 1, a copy returned at 0.4 s and taken again at 0.6 s is not touched
          // by the first trigger's release at 1 s.
          if (release->stillOut) item->SetState(PoolObjectState::CAN_RESPAWN);
        }
        if (TemplateEffectActivator* activator = self.Get()) activator->releaseRoutine = {};
      },
      duration);
}

void TemplateEffectActivator::SetPosition(glm::vec3 position) {
  if (PoolableObject* copy = pooled.Get()) copy->GetTransform().SetPosition(position);
}

void TemplateEffectActivator::SetRotation(glm::quat rotation) {
  if (PoolableObject* copy = pooled.Get()) copy->GetTransform().SetRotation(rotation);
}

}  // namespace cf
