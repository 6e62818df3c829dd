#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/poolable_object.h"
#include "framework/template_effect_activator.h"
#include "game/destruction/burn_building_effect.h"
#include "game/destruction/destructible_data.h"
#include "game/lava/lava_data.h"
#include "startup/injection.h"

namespace cf {
class CamManager;
}

namespace cf::game {

class PropMask;

/// A building, car or prop that lava destroys. Each frame of lava contact costs it the lava's
/// power in hit points; at zero it is pushed away like a loose object or it explodes, burns while
/// a ring of fire spreads from it and hurts its neighbours, ends burned and may sink into the
/// ground. Every change of state is announced through `stateChangedEvent`.
///
/// The flash, the cooling fade and the fire spread run on the persistent callback helper, so they
/// go on when the destructible's object is switched off. Lava and fire hurt it only while the game
/// flow is in play. Main thread only.
class Destructible final : public IOCBehaviour, public ParticleCollisionReceiver {
 public:
  enum class DESTRUCTIBLE_STATE : int32_t {
    NONE = 0,
    ALIVE = 1,
    EXPLODE = 2,
    BURNING = 3,
    BURNED = 4,
    DESTROYED = 5,
    PUSHED = 6,
  };
  using DestructibleDelegate = Event<Destructible&, DESTRUCTIBLE_STATE>;

  static constexpr float MAX_VELOCITY = 3;   ///< Horizontal speed of a pushed one, units a second.
  static constexpr float REF_HEIGHT = 30;    ///< A sink this deep takes FALL_DURATION.
  static constexpr float FALL_DURATION = 5;  ///< Seconds.
  static constexpr float Y_BURNING_SHAPE_POS = -4;  ///< World height of the spreading fire.
  static constexpr std::string_view EMISSION_COLOR = "_EmissionColor";
  static constexpr int kHitCapacity = 100;  ///< Collision events and fire hits read at once.
  static constexpr int kFireDamage = 10;    ///< Hit points a spreading fire takes each frame.

  static void Describe(TypeBuilder<Destructible>& type);

  DESTRUCTIBLE_STATE State() const { return destructibleState; }
  const Ref<DestructibleData>& Data() const { return destructibleData; }
  int32_t CurrentHp() const { return currentHp; }
  bool IsInvulnerable() const { return isInvulnerable; }
  float ExtraHitRadius() const { return extraHitRadius; }

  /// Changes the state and plays what the new one starts; nothing when it is the current one.
  void UpdateState(DESTRUCTIBLE_STATE state);
  /// Explodes it at once, hit points to 0 unless invulnerable, and lets lava pass through it.
  void Earthquaked();
  /// Keeps its hit points for `duration` seconds of real time; each call ends on its own.
  void BecameInvulnerable(float duration);
  /// One frame inside a neighbour's spreading fire; only an ALIVE one is hit.
  void PropagationHit();

  DestructibleDelegate stateChangedEvent;

  Ref<CamManager> camManager;  ///< Injected.
  Ref<LavaData> lavaData;      ///< The city's lava, shared by all its destructibles.
  Ref<Material> aliveMat;
  Ref<Material> burnedMat;
  Ref<Template> burningShapeTemplate;  ///< A pool item that marks the spreading fire; optional.
  Ref<Transform> burningShapeTrPos;    ///< Where that mark goes; its own transform if unset.
  Ref<TemplateEffectActivator> explosionEffect;  ///< Optional.
  Ref<TemplateEffectActivator> destroyEffect;    ///< Optional.
  Ref<SceneObject> canvasTarget;                 ///< Hidden when a target starts burning; optional.
  bool IsTarget = false;                         ///< Counts toward the city's completion.
  Ref<DestructibleData> destructibleData;
  Ref<Transform> tr;
  std::vector<Ref<Renderer>> destructibleRenderers;  ///< Swapped and faded.
  std::vector<Ref<PropMask>> propMasks;
  Ref<BurnBuildingEffect> burnBuildingEffect;
  Ref<Collider> col;
  Ref<Rigidbody> rb;                              ///< Optional: without it, it is never pushed.
  std::vector<Ref<ParticleSystem>> aliveEffects;  ///< Stopped when it explodes.
  int32_t currentHp = 0;
  glm::vec3 burningShapeScale{1, 0.1f, 1};
  /// Squared speed above which a pushed one is set back to MAX_VELOCITY.
  float sqrVel = 1.7320508f;

 protected:
  /// Gathers its own transform, collider, flames and renderers where scene data left them unset.
  void OnAuthor() override;
  void OnCreate() override;
  void OnFixedStep() override;
  void OnParticleCollision(ParticleSystem& system) override;
  void DOInit() override {}
  void DoDestroy() override {}

 private:
  /// Whether the flow is in play: only then do lava and fire hurt.
  static bool InGame();
  /// Puts `material` in every slot of every renderer that still exists.
  void SwapMaterials(const Ref<Material>& material);
  /// Eases the emission colour of the renderers toward `target` over `time`, then `complete`.
  void ExplodeEmission(std::function<void()> complete, glm::vec4 target, float time);
  void ExplosionCompleted();
  void Propagation();
  void PropagationStep(float progress);
  void Sink();
  void Wobble();
  void SetIgnoreRaycast();

  int32_t Power() const;

  DESTRUCTIBLE_STATE destructibleState = DESTRUCTIBLE_STATE::NONE;
  bool propagationStarted = false;  ///< Set once; a destructible spreads fire once.
  RoutineHandle propagationRoutine;
  glm::vec3 initialPos{0};  ///< Where the fire's casts start.
  Ref<PoolableObject> burningShape;
  std::vector<BurnBuildingEffect::BurnFlame> propagationFlames;
  int propagationFrames = 1;
  float currentRadius = 0;
  float extraHitRadius = 0;
  bool isInvulnerable = false;
  std::vector<ParticleCollisionEvent> collisionEvents;
  std::vector<RaycastHit> raycastHits;
};

}  // namespace cf::game
