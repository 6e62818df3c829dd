/*
 * Runs a destructible's life as a chain of states. Lava, a neighbour's fire or an earthquake takes
 * it from ALIVE to EXPLODE, and timed callbacks carry it on through BURNING to BURNED and, where
 * its data allows, DESTROYED; PUSHED is a side branch for objects with a rigid body. UpdateState
 * makes the changes, and the effects it starts on entering one state call it again for the next. A
 * burning object widens a circle of fire and hits living destructibles inside it, so fire passes
 * from one to another. Delayed callbacks hold a Ref and test it, since the object may be gone by
 * then.
 */
#include "game/destruction/destructible.h"

#include <cmath>
#include <stdexcept>

#include "engine/animation/tween_manager.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "framework/coroutine_helper.h"
#include "framework/haptic_manager.h"
#include "framework/layers_and_tags.h"
#include "framework/objects_pool.h"
#include "game/camera/cam_manager.h"
#include "game/destruction/prop_mask.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"

namespace cf::game {

namespace {

constexpr float kCollapseDelay = 0.5f;  ///< Real seconds between burned and collapsing.
constexpr float kWobble = 0.5f;         ///< World units of the collapse's shaking.
constexpr float kWobbleSeconds = 0.1f;  ///< Each way.
constexpr float kFireCastDistance = 0.1f;
// The radius before the first step of the spread; the steps add to it.
constexpr float kFireStartRadius = 0.2f;

TweenManager& Tweens() { return Engine::Current().Static<TweenManager>(); }

/// Drops a renderer's own emission colour, so that a new material shows its own.
void DropOwnEmission(Renderer& renderer) {
  // Without an override of its own the renderer is left untouched.
  if (!renderer.Overrides().Find(Destructible::EMISSION_COLOR)) return;
  // Works on a copy, because ClearOverrides drops every override at once. Those other than the
  // emission are then set again, each by the kind of value it holds.
  MaterialProperties kept = renderer.Overrides();
  kept.Remove(Destructible::EMISSION_COLOR);
  renderer.ClearOverrides();
  for (const auto& [name, value] : kept.All()) {
    if (const glm::vec4* vector = value.Vector())
      renderer.SetColor(name, *vector);
    else if (const float* number = value.Float())
      renderer.SetFloat(name, *number);
    else if (const Ref<Texture>* texture = value.TextureRef())
      renderer.SetTexture(name, *texture);
  }
}

/// Moves one axis of a transform's world position to `value` over `seconds`.
TweenHandle MoveAxis(const Ref<Transform>& target, int axis, float value, float seconds) {
  return Tweens().To<float>(
      target.Id(), [target, axis] { return target->Position()[axis]; },
      [target, axis](float at) {
        // Reading the position afresh and writing one axis lets tweens on different axes run
        // together, as the sinking on y and the shaking on x and z do.
        glm::vec3 position = target->Position();
        position[axis] = at;
        target->SetPosition(position);
      },
      value, seconds);
}

}  // namespace

void Destructible::Describe(TypeBuilder<Destructible>& type) {
  type.Named("Game.Destructible")
      .Base<IOCBehaviour>()
      .Field("camManager", &Destructible::camManager, Dependency{})
      .Field("lavaData", &Destructible::lavaData)
      .Field("aliveMat", &Destructible::aliveMat)
      .Field("burnedMat", &Destructible::burnedMat)
      .Field("burningShapeTemplate", &Destructible::burningShapeTemplate)
      .Field("burningShapeTrPos", &Destructible::burningShapeTrPos)
      .Field("explosionEffect", &Destructible::explosionEffect)
      .Field("destroyEffect", &Destructible::destroyEffect)
      .Field("canvasTarget", &Destructible::canvasTarget)
      .Field("IsTarget", &Destructible::IsTarget)
      .Field("destructibleData", &Destructible::destructibleData)
      .Field("tr", &Destructible::tr)
      .Field("destructibleRenderers", &Destructible::destructibleRenderers)
      .Field("propMasks", &Destructible::propMasks)
      .Field("burnBuildingEffect", &Destructible::burnBuildingEffect)
      .Field("col", &Destructible::col)
      .Field("rb", &Destructible::rb)
      .Field("aliveEffects", &Destructible::aliveEffects)
      .Field("currentHp", &Destructible::currentHp)
      .Field("burningShapeScale", &Destructible::burningShapeScale)
      .Field("sqrVel", &Destructible::sqrVel)
      .Method("Earthquaked", &Destructible::Earthquaked)
      .Method("BecameInvulnerable", &Destructible::BecameInvulnerable);
}

void Destructible::OnAuthor() {
  if (!tr) tr = GetTransform();
  if (!col) col = GetComponent<Collider>();
  if (!burnBuildingEffect) burnBuildingEffect = GetComponent<BurnBuildingEffect>();
  if (destructibleRenderers.empty())
    destructibleRenderers = Owner().GetComponentsInChildren<Renderer>(true);
  if (propMasks.empty()) propMasks = Owner().GetComponentsInChildren<PropMask>(true);
}

void Destructible::OnCreate() {
  IOCBehaviour::OnCreate();
  // Sized once here and reused by every collision query and fire cast.
  collisionEvents.resize(kHitCapacity);
  raycastHits.resize(kHitCapacity);
  sqrVel = 1.7320508f;
  if (!destructibleData)
    throw std::logic_error(LogName() + " has no destructibleData: point it at its tuning");
  currentHp = destructibleData->hp;
  if (!tr) tr = GetTransform();
  // The fallback depends on tr, which is therefore filled just before.
  if (!burningShapeTrPos) burningShapeTrPos = tr;
  UpdateState(DESTRUCTIBLE_STATE::ALIVE);
}

bool Destructible::InGame() {
  Ref<GameFlow> flow = GameFlow::Instance();
  // No flow or no current state counts as not being in the game, and hits are then ignored.
  const GameState* state = flow ? flow->CurrentState() : nullptr;
  return state && state->id == GameStates::InGame;
}

int32_t Destructible::Power() const {
  if (!lavaData)
    throw std::logic_error(LogName() + " has no lavaData: point it at the city's lava");
  return lavaData->power;
}

void Destructible::SetIgnoreRaycast() { Owner().SetLayer(LayerTagConstants::IgnoreRaycastLayer); }

void Destructible::UpdateState(DESTRUCTIBLE_STATE state) {
  // Entering the present state again does nothing, so repeated hits do not restart its effects.
  // Any other change is accepted as given: the order of states is the callers' duty.
  if (state == destructibleState) return;
  // Stored before the events go out, so a listener that asks for the state gets the new one.
  destructibleState = state;
  const Ref<Destructible> self(this);
  switch (state) {
    case DESTRUCTIBLE_STATE::NONE:
      break;
    case DESTRUCTIBLE_STATE::ALIVE:
      stateChangedEvent.Raise(*this, state);
      SwapMaterials(aliveMat);
      break;
    case DESTRUCTIBLE_STATE::EXPLODE:
      for (const Ref<ParticleSystem>& effect : aliveEffects)
        if (effect) effect->Stop();
      stateChangedEvent.Raise(*this, state);
      // The glow climbs to white over explosionTime, and its end leads to BURNING through
      // ExplosionCompleted.
      ExplodeEmission(
          [self] {
            if (self) self->ExplosionCompleted();
          },
          glm::vec4(1), destructibleData->explosionTime);
      // These flames are timed over the explosion and the burning together; BURNING adds a second
      // batch for its own time.
      if (burnBuildingEffect)
        burnBuildingEffect->StartBurnEffect(
            destructibleData->burnTime + destructibleData->explosionTime,
            destructibleData->flamesCount);
      break;
    case DESTRUCTIBLE_STATE::BURNING: {
      if (IsTarget && canvasTarget) canvasTarget->SetActive(false);
      stateChangedEvent.Raise(*this, state);
      // The glow falls back to the living material's emission, or stays at white when there is no
      // such material.
      const glm::vec4 cooled = aliveMat ? aliveMat->GetColor(EMISSION_COLOR) : glm::vec4(1);
      ExplodeEmission(
          [self] {
            if (self) self->SwapMaterials(self->burnedMat);
          },
          cooled, destructibleData->burnTime);
      if (burnBuildingEffect)
        burnBuildingEffect->StartBurnEffect(destructibleData->burnTime,
                                            destructibleData->flamesCount);
      // The spread has its own clock and is what leads to BURNED. The fade above lasts burnTime
      // and the spread propagationTime, so either may finish first; both put on the burned
      // material, and doing it twice changes nothing.
      Propagation();
      break;
    }
    case DESTRUCTIBLE_STATE::BURNED:
      SwapMaterials(burnedMat);
      stateChangedEvent.Raise(*this, state);
      // Where the data does not allow destruction, BURNED is where the chain ends.
      if (destructibleData->CanDestroy())
        CoroutineHelper::ExecuteAfter(
            [self] {
              if (self) self->UpdateState(DESTRUCTIBLE_STATE::DESTROYED);
            },
            kCollapseDelay);
      break;
    case DESTRUCTIBLE_STATE::DESTROYED:
      if (destroyEffect) destroyEffect->Trigger();
      stateChangedEvent.Raise(*this, state);
      Sink();
      Wobble();
      break;
    case DESTRUCTIBLE_STATE::PUSHED:
      stateChangedEvent.Raise(*this, state);
      // A pushed object burns and looks burned at once, but this branch starts neither the
      // explosion nor the spread of fire.
      if (burnBuildingEffect)
        burnBuildingEffect->StartBurnEffect(
            destructibleData->burnTime + destructibleData->explosionTime,
            destructibleData->flamesCount);
      SwapMaterials(burnedMat);
      break;
  }
}

void Destructible::ExplosionCompleted() {
  // The shake and the haptic tap belong to the effect and are left out without it. The state moves
  // on in either case.
  if (explosionEffect) {
    explosionEffect->Trigger();
    if (camManager) camManager->ScreenShake(CamManager::SHAKE_INTENSITY::LIGHT);
    if (Ref<HapticManager> haptics = HapticManager::Instance())
      haptics->Haptic(HapticImpact::Light);
  }
  UpdateState(DESTRUCTIBLE_STATE::BURNING);
}

void Destructible::SwapMaterials(const Ref<Material>& material) {
  if (!material) return;
  for (const Ref<Renderer>& renderer : destructibleRenderers) {
    Renderer* live = renderer.Get();
    if (!live) continue;
    // Every slot gets the same material: a renderer with 3 slots ends up with it 3 times.
    std::vector<Ref<Material>> slots(live->Materials().size(), material);
    live->SetMaterials(std::move(slots));
    // ExplodeEmission leaves an emission override on the renderer, which would otherwise hide the
    // new material's own.
    DropOwnEmission(*live);
  }
}

void Destructible::ExplodeEmission(std::function<void()> complete, glm::vec4 target, float time) {
  const Ref<Destructible> self(this);
  CoroutineHelper::RepeatUntil(
      [self, complete = std::move(complete), target](float progress) {
        if (!self) return;
        for (const Ref<Renderer>& renderer : self->destructibleRenderers) {
          Renderer* live = renderer.Get();
          if (!live || !live->HasProperty(EMISSION_COLOR)) continue;
          const glm::vec4 current = live->GetColor(EMISSION_COLOR);
          // Each step starts from the colour already reached, so the change runs ahead of a
          // straight line. From 0 to 1 with progress 0.25, 0.5 and 1 the values are 0.25, 0.625
          // and 1.
          live->SetColor(EMISSION_COLOR, current + (target - current) * progress);
        }
        // Completion hangs on progress being exactly 1 at the last step. If the object has gone by
        // then, it is not called.
        if (progress == 1 && complete) complete();
      },
      time);
}

void Destructible::Earthquaked() {
  if (!isInvulnerable) currentHp = 0;
  UpdateState(DESTRUCTIBLE_STATE::EXPLODE);
  SetIgnoreRaycast();
}

void Destructible::BecameInvulnerable(float duration) {
  isInvulnerable = true;
  const Ref<Destructible> self(this);
  CoroutineHelper::ExecuteAfter(
      [self] {
        if (self) self->isInvulnerable = false;
      },
      duration);
}

void Destructible::OnParticleCollision(ParticleSystem& system) {
  if (!InGame()) return;
  if (!isInvulnerable) currentHp -= Power();
  // Hit points stay at or below zero once spent, so later particles get past this line too and can
  // shove an object already sliding or feed a fire already burning.
  if (currentHp > 0) return;

  const int events = system.GetCollisionEvents(Owner(), collisionEvents);
  if (events > 0 && rb) {
    // pushProba works as a percentage: 30 beats the rolls 0 to 29.
    const int roll = Engine::Current().Rand().Range(0, 100);
    // A standing object is pushed only by particles whose start size exceeds its height. One
    // already sliding skips this test and takes the new velocity.
    const bool bigEnough = system.Main().startSize.constant > col->Bounds().Size().y;
    if (destructibleData->pushProba > static_cast<float>(roll) &&
        ((destructibleState == DESTRUCTIBLE_STATE::ALIVE && bigEnough) ||
         destructibleState == DESTRUCTIBLE_STATE::PUSHED)) {
      rb->SetFreezeRotation(true);
      // The first event is there to read because the count was checked above.
      rb->SetVelocity(collisionEvents[0].velocity);
      SetIgnoreRaycast();
      UpdateState(DESTRUCTIBLE_STATE::PUSHED);
      return;
    }
  }
  if (destructibleState == DESTRUCTIBLE_STATE::ALIVE) {
    UpdateState(DESTRUCTIBLE_STATE::EXPLODE);
    if (destructibleData->traverseAfterDie) SetIgnoreRaycast();
  }
  // Lava falling on a burning object widens its fire. The sum may grow without limit here;
  // PropagationStep caps it.
  if (destructibleState == DESTRUCTIBLE_STATE::BURNING)
    extraHitRadius += destructibleData->extraHitRadiusStep;
}

void Destructible::OnFixedStep() {
  if (!rb || destructibleState != DESTRUCTIBLE_STATE::PUSHED) return;
  const glm::vec3 velocity = rb->Velocity();
  // sqrVel is compared with the squared speed, so no root is needed. Slower bodies are left alone
  // to come to rest, and a zero velocity does not reach the normalization while sqrVel is not
  // negative.
  if (glm::dot(velocity, velocity) <= sqrVel) return;
  const glm::vec3 direction = glm::normalize(velocity);
  // The direction is normalized before its y is dropped, so a falling body slides slower: (3, -4,
  // 0) keeps 0.6 of MAX_VELOCITY along x.
  rb->SetVelocity(glm::vec3(direction.x, 0, direction.z) * MAX_VELOCITY);
}

void Destructible::PropagationHit() {
  if (!InGame()) return;
  // A neighbour's PropagationStep calls this at every step while this object is alive and in
  // reach, so fire wears the hit points down gradually.
  if (!isInvulnerable) currentHp -= kFireDamage;
  if (currentHp > 0) return;
  if (rb) {
    const int roll = Engine::Current().Rand().Range(0, 100);
    if (destructibleData->pushProba > static_cast<float>(roll)) {
      SetIgnoreRaycast();
      // Unlike lava, fire gives the body no velocity; it only changes the state.
      UpdateState(DESTRUCTIBLE_STATE::PUSHED);
      return;
    }
  }
  UpdateState(DESTRUCTIBLE_STATE::EXPLODE);
  if (destructibleData->traverseAfterDie) SetIgnoreRaycast();
}

void Destructible::Propagation() {
  for (const Ref<PropMask>& mask : propMasks)
    if (mask && mask->Mask()) mask->Mask()->SetActive(true);
  // The masks above are switched on at every call, but the spread itself runs once in the object's
  // life.
  if (propagationStarted) return;
  propagationStarted = true;

  const DestructibleData& data = *destructibleData;
  // A spread shorter than a frame still takes one, rather than dividing by no frames.
  propagationFrames = std::max(1, CoroutineHelper::GetFramesCount(data.propagationTime));
  currentRadius = kFireStartRadius;

  if (const Ref<PoolableObject> shape = PooledItem(burningShapeTemplate))
    if (Ref<ObjectsPool> pool = ObjectsPool::Instance())
      burningShape = pool->GetAvailable(*shape, true, -1);
  if (burningShape) {
    Transform& shape = burningShape->GetTransform();
    glm::vec3 at = burningShapeTrPos->Position();
    at.y = Y_BURNING_SHAPE_POS;
    shape.SetPosition(at);
    shape.SetLocalScale(burningShapeScale * currentRadius);
  }
  const glm::vec3 own = tr->Position();
  // The centre of the fire casts, fixed for the whole spread even if the object moves.
  initialPos = {own.x, Y_BURNING_SHAPE_POS, own.z};

  const int count = Engine::Current().Rand().Range(data.minPropagationFlamesCount,
                                                   data.maxPropagationFlamesCount);
  propagationFlames.clear();
  if (burnBuildingEffect)
    propagationFlames =
        burnBuildingEffect->StartPropagationEffect(data.propagationTime, count, currentRadius);

  const Ref<Destructible> self(this);
  propagationRoutine = CoroutineHelper::RepeatUntil(
      [self](float progress) {
        if (self) self->PropagationStep(progress);
      },
      data.propagationTime);
}

void Destructible::PropagationStep(float progress) {
  const DestructibleData& data = *destructibleData;
  // The extra radius is read at each step, so it affects only the steps still to come. With a
  // propagationRadius of 6 over 60 steps each adds 0.1, taking 0.2 to 6.2; an extra 3 arriving
  // halfway makes the last 30 steps 0.15 each, ending at 7.7.
  const float radiusStep =
      (std::min(extraHitRadius, data.maxExtraHitRadius) + data.propagationRadius) /
      static_cast<float>(propagationFrames);
  currentRadius += radiusStep;

  if (burningShape)
    burningShape->GetTransform().SetLocalScale(burningShapeScale * (2 * currentRadius));
  for (const BurnBuildingEffect::BurnFlame& flame : propagationFlames)
    flame.UpdatePosition(currentRadius);

  // The whole disc is tested again at each step, so an object that comes into reach later is
  // caught as well. The buffer's size was fixed in OnCreate.
  const int hits =
      PhysicsWorld::Current().SphereCast(initialPos, currentRadius, {0, -1, 0}, raycastHits,
                                         kFireCastDistance, LayerTagConstants::DefaultMask);
  for (int i = 0; i < hits; ++i) {
    const Collider* hit = raycastHits[static_cast<size_t>(i)].collider.Get();
    if (!hit) continue;
    Ref<Destructible> other = hit->Owner().GetComponent<Destructible>();
    // Skips this object's own collider and neighbours that have already left ALIVE, so a burning
    // one is not hit again.
    if (other && other.Get() != this && other->State() == DESTRUCTIBLE_STATE::ALIVE)
      other->PropagationHit();
  }

  if (progress == 1) {
    UpdateState(DESTRUCTIBLE_STATE::BURNED);
    if (burningShape) burningShape->SetState(PoolObjectState::CAN_RESPAWN);
    // Once handed back, the shape may serve another fire, so the reference is dropped and later
    // code cannot move it.
    burningShape = nullptr;
  }
}

void Destructible::Sink() {
  // The goal is a world height ten times the object's own below zero: a height of 6 gives -60. The
  // time grows with that depth, so an object twice as tall takes twice as long.
  const float target = -10 * col->Bounds().Size().y;
  const Ref<Transform> transform = tr;
  const Ref<SceneObject> object = OwnerRef();
  MoveAxis(transform, 1, target, std::abs(target) / REF_HEIGHT * FALL_DURATION)
      .OnComplete([object] {
        if (object) World::Current().Destroy(object);
      });
}

void Destructible::Wobble() {
  const glm::vec3 from = tr->Position();
  // Axes 0 and 2 are x and z; y is left to Sink. Both goals are measured from the starting
  // position, so the shaking does not drift: from x at 10 it swings between 9.5 and 10.5.
  for (const int axis : {0, 2}) {
    SequenceHandle sequence = Tweens().Sequence(tr.Id());
    sequence.Append(MoveAxis(tr, axis, from[axis] - kWobble, kWobbleSeconds));
    sequence.Append(MoveAxis(tr, axis, from[axis] + kWobble, kWobbleSeconds));
    sequence.SetLoops(-1);
  }
}

}  // namespace cf::game
