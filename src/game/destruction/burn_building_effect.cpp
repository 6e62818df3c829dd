/*
 * Takes flames from the shared pool, sets them either at random on top of the collider's bounds or
 * evenly on a ring, and passes both kinds to Show for growing, waiting and shrinking. The ring's
 * records go back to the caller, which widens the ring through UpdatePosition while each flame's
 * timer runs on independently.
 */
#include "game/destruction/burn_building_effect.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "engine/animation/tween_manager.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "framework/coroutine_helper.h"
#include "framework/objects_pool.h"
#include "game/destruction/destructible.h"

namespace cf::game {

namespace {

constexpr float kIntroShare = 0.2f;  ///< Of a flame's time, to grow in and to shrink away.

TweenHandle ScaleTo(const Ref<Transform>& target, glm::vec3 scale, float seconds) {
  return Engine::Current().Static<TweenManager>().To<glm::vec3>(
      target.Id(), [target] { return target->LocalScale(); },
      [target](glm::vec3 value) { target->SetLocalScale(value); }, scale, seconds);
}

}  // namespace

void BurnBuildingEffect::BurnFlame::UpdatePosition(float radius) const {
  PoolableObject* flame = flameEffect.Get();
  if (!flame) return;
  Transform& transform = flame->GetTransform();
  // Angle 0 lies on +x and a quarter turn on +z. The height is the bottom of the bounds: a centre
  // at 4 with a height of 8 gives 0.
  transform.SetLocalPosition({center.x + std::cos(angle) * radius, center.y - 0.5f * size.y,
                              center.z + std::sin(angle) * radius});
  const glm::vec3 position = transform.Position();
  const glm::vec3 toCenter(center.x - position.x, 0, center.z - position.z);
  // On the centre itself there is no direction to normalize, so the old rotation stays.
  if (toCenter == glm::vec3(0)) return;
  // First looks at the centre, level because the y difference was zeroed, then turns a quarter
  // about its own vertical to face along the ring.
  transform.SetLocalRotation(glm::quatLookAtLH(glm::normalize(toCenter), kUp) *
                             glm::angleAxis(glm::radians(90.0f), kUp));
}

void BurnBuildingEffect::Describe(TypeBuilder<BurnBuildingEffect>& type) {
  type.Named("Game.BurnBuildingEffect")
      .Base<Component>()
      .Field("destructible", &BurnBuildingEffect::destructible)
      .Field("col", &BurnBuildingEffect::col);
}

void BurnBuildingEffect::OnAuthor() {
  // Only empty references are filled, so ones set beforehand are kept. OnCreate runs the same
  // lookup.
  if (!destructible) destructible = GetComponent<Destructible>();
  if (!col) col = GetComponent<Collider>();
}

void BurnBuildingEffect::OnCreate() { OnAuthor(); }

Ref<PoolableObject> BurnBuildingEffect::TakeFlame() const {
  const Ref<PoolableObject> effect = destructible->Data()->GetRandomBurnEffect();
  Ref<ObjectsPool> pool = effect ? ObjectsPool::Instance() : nullptr;
  return pool ? pool->GetAvailable(*effect, true, -1) : nullptr;
}

void BurnBuildingEffect::Show(const Ref<PoolableObject>& flame, float introTime, float stay) {
  const Ref<Transform> transform = flame->OwnerRef()->TransformRef();
  // Starts from nothing, whatever scale the pooled flame was left with.
  transform->SetLocalScale(glm::vec3(0));
  ScaleTo(transform, glm::vec3(1), introTime);
  CoroutineHelper::ExecuteAfter(
      [flame, transform, introTime] {
        // A flame that went back to the pool sooner may already burn for someone else.
        if (!flame || flame->State() != PoolObjectState::IN_USE) return;
        ScaleTo(transform, glm::vec3(0), introTime).OnComplete([flame] {
          if (flame) flame->SetState(PoolObjectState::CAN_RESPAWN);
        });
      },
      stay);
}

void BurnBuildingEffect::StartBurnEffect(float time, int32_t count) {
  const Bounds bounds = col->Bounds();
  const glm::vec3 half = bounds.extents;
  const float introTime = time * kIntroShare;
  Random& random = Engine::Current().Rand();
  for (int32_t i = 0; i < count; ++i) {
    const Ref<PoolableObject> flame = TakeFlame();
    if (!flame) continue;
    // The x range leans toward -x, as the flames always have.
    flame->GetTransform().SetPosition({bounds.center.x + random.Range(-half.x, half.x * 0.5f),
                                       bounds.center.y + half.y,
                                       bounds.center.z + random.Range(-half.z, half.z)});
    // Show counts the stay from its call, so growing falls inside it. For a time of 5 the intro is
    // 1 and the stay 3: the flame is full at 1, starts to shrink at 3 and is gone at 4.
    Show(flame, introTime, time - 2 * introTime);
  }
}

std::vector<BurnBuildingEffect::BurnFlame> BurnBuildingEffect::StartPropagationEffect(
    float time, int32_t count, float radius) {
  const float introTime = time * kIntroShare;
  const Bounds bounds = col->Bounds();
  std::vector<BurnFlame> flames;
  for (int32_t i = 0; i < count; ++i) {
    // The angle follows the loop index, so a flame the pool could not give leaves a gap and the
    // others keep their places. A count of 4 gives quarter turns, and a count of 0 never reaches
    // the division.
    const float angle =
        static_cast<float>(i) * 2 * std::numbers::pi_v<float> / static_cast<float>(count);
    const Ref<PoolableObject> flame = TakeFlame();
    if (!flame) continue;
    BurnFlame burnFlame{angle, flame, bounds.center, bounds.Size()};
    burnFlame.UpdatePosition(radius);
    flames.push_back(burnFlame);
    // The stay is the whole time here, so the ring stays up for all of it and shrinks afterwards.
    Show(flame, introTime, time);
  }
  return flames;
}

}  // namespace cf::game
