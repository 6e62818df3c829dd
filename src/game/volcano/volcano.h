#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/event.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/transform.h"
#include "startup/injection.h"

namespace cf {
class CamManager;
class UpgradeProfile;
}  // namespace cf

namespace cf::game {

class EarthquakeSystemController;
class EruptionController;
class ExplosionSystemController;
class LavaFlowController;
class LavaSystemController;
class VolcanoData;

/// The city's volcano. The level manager starts its eruption when play begins; the cycle runs
/// smoke, eruption, the lava rising in the crater, the lava flow until the city is won, then the
/// lava sinking and sleep, every wait in game time. A bought upgrade bumps the model and runs the
/// boost its buyable names. The player's finger pulls the main flow's lava through
/// ApplyVelocityToParticles.
class Volcano final : public IOCBehaviour {
 public:
  enum class VOLCANO_STATE : int32_t {
    SMOKE = 0,
    ERUPTION = 1,
    LAVA_ELEVATION = 2,
    LAVA_FLOW = 3,
    LAVA_DECREASE = 4,
    SLEEP = 5
  };
  using VolcanoStateDelegate = Event<VOLCANO_STATE>;

  static void Describe(TypeBuilder<Volcano>& type);

  /// Starts one more eruption cycle; a cycle already running goes on beside it.
  void StartEruption();
  VOLCANO_STATE State() const { return state; }
  Ref<game::VolcanoData> VolcanoData() const { return volcanoData; }

  /// Boosts of each kind run in this city.
  int32_t BoostLavaCount() const;
  int32_t BoostExplosionCount() const;
  int32_t BoostEarthquakeCount() const;

  /// Adds `force` to the velocity of each particle of the main flow within `radius` (world
  /// units, strictly) of `point`, toward it. Per frame, not per second. A particle exactly on
  /// the point has no way to go and gains nothing.
  void ApplyVelocityToParticles(float force, glm::vec3 point, float radius);

  /// For scene bindings: each runs its boost at once, with no bump or haptic.
  void EarthquakeBoost();
  void ExplosionBoost();
  void LavaFlowBoost();

  /// Stores `newState` when it differs, and raises stateChangedEvent.
  void UpdateVolcanoState(VOLCANO_STATE newState);

  VolcanoStateDelegate stateChangedEvent;
  Ref<CamManager> camManager;  ///< Injected.
  Ref<ParticleSystem> smokeSystem;
  Ref<EruptionController> eruption;
  Ref<LavaFlowController> lavaFlow;  ///< The main flow, which the finger pulls.
  Ref<Transform> lavaMesh;           ///< The lava's surface in the crater.
  Ref<Transform> lavaMeshStartTr;    ///< Its height is the lava's low level.
  Ref<Transform> lavalMeshEndTr;     ///< Its height is the lava's high level.
  Ref<Transform> volcanoAsset;       ///< The model, bumped on purchases.
  Ref<game::VolcanoData> volcanoData;
  bool autoStart = true;  ///< Start a cycle when created; cities leave it off.
  VOLCANO_STATE state = VOLCANO_STATE::SLEEP;
  glm::vec3 intialVolcanoScale{1};  ///< The model's scale when created.
  Ref<LavaSystemController> lavaSystemController;
  Ref<ExplosionSystemController> explosionSystemController;
  Ref<EarthquakeSystemController> earthquakeSystemController;
  /// Logs each particle the pull looks at; for tuning only, it costs a line a particle a frame.
  bool logPull = false;

  static constexpr float kBumpScale = 1.1f;
  /// Of the lava-elevation time: the flow starts before the lava has fully risen.
  static constexpr float kFlowStartShare = 0.8f;

 protected:
  void OnCreate() override;
  void DOInit() override {}
  void DoDestroy() override;

 private:
  Routine EruptionCycle();
  void MoveLavaTo(const Transform& level, float seconds);
  void OnUpgraded(int32_t buyableId);

  Ref<UpgradeProfile> wallet;           ///< Whose upgradedEvent it hears.
  std::vector<Particle> pullParticles;  ///< Kept for reuse.
};

}  // namespace cf::game
