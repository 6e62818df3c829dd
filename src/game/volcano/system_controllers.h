#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/curve.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "startup/injection.h"

namespace cf {
class CamManager;
}

namespace cf::game {

class Destructible;
class EarthquakeBoostData;
class LavaData;
class LavaFlowBoostData;
class MapManager;
class ParticleSystemController;
class TriggerSystem;
class VolcanoData;

/// A boost that the volcano runs when its upgrade is bought. Each counts the boosts it ran in
/// this city.
class SystemController : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<SystemController>& type);

  /// Runs one boost. `volcanoData` is the volcano's tuning.
  virtual void RunBoost(Ref<VolcanoData> volcanoData) = 0;
  int32_t UsageCount() const { return usageCount; }

 protected:
  int32_t usageCount = 0;
};

/// The lava-flow boost: the flows run faster, every lava hit removes more hit points, embers fly
/// and the lava's rim glows toward white, for the boost's duration. It also stops the sub-lava
/// systems when the flow ends.
///
/// The lava's material and power are shared by the whole city and outlive it: a boost that ends
/// early (its city unloaded, its object switched off) still puts both back. Boosts that overlap
/// each put them back when they end, so the first to end ends the higher power for both.
class LavaSystemController final : public SystemController {
 public:
  static void Describe(TypeBuilder<LavaSystemController>& type);

  void RunBoost(Ref<VolcanoData> volcanoData) override;
  /// Stops every sub-lava system for good.
  void StopSubLava();
  bool IsBoosting() const { return boostsRunning > 0; }

  static constexpr const char* kStrokeColor = "_StrokeColor";

  Ref<LavaData> lavaData;  ///< The city's lava, whose power the boost raises.
  Ref<LavaFlowBoostData> boostData;
  Ref<Material> lavaMaterial;  ///< Its "_StrokeColor" glows during the boost.
  Ref<ParticleSystem> braisesParticleSystem;
  std::vector<Ref<TriggerSystem>> subLavaSystems;  ///< Those below it; gathered when authored.
  /// The plain lava flows below it; gathered when authored.
  std::vector<Ref<ParticleSystemController>> lavaFlowControllers;
  /// Elapsed share of the boost (0..1) to the blend toward white (0..1).
  AnimationCurve colorEvolutionCurve = AnimationCurve::Linear(0, 0, 1, 1);
  int32_t savedPower = 1;
  glm::vec4 savedColor{1};

 protected:
  void OnAuthor() override;
  void DOInit() override;
  void DoDestroy() override { EndBoosts(); }
  void OnDisable() override { EndBoosts(); }

 private:
  Routine Boost();
  /// Puts the power and the colour back when a boost routine was cut short.
  void EndBoosts();
  void Restore();

  int boostsRunning = 0;
};

/// The explosion boost: a strong screen shake and the eruption replayed, with a blast that
/// shows it is more than an eruption.
class ExplosionSystemController final : public SystemController {
 public:
  static void Describe(TypeBuilder<ExplosionSystemController>& type);

  void RunBoost(Ref<VolcanoData> volcanoData) override;

  Ref<ParticleSystemController> eruptionPower;
  Ref<CamManager> camManager;  ///< Injected: the city's rig.
  /// Started afresh at each boost (a flash, a burst, a ring of dust): looks alone, they touch
  /// nothing in the city.
  std::vector<Ref<ParticleSystem>> blastEffects;

 protected:
  void DOInit() override {}
  void DoDestroy() override {}
};

/// The earthquake boost: a screen shake, then a share of the city's ordinary buildings explode,
/// one a frame, while the targets are protected. The shakes of those explosions are locked out
/// until the last of them.
class EarthquakeSystemController final : public SystemController {
 public:
  static void Describe(TypeBuilder<EarthquakeSystemController>& type);

  void RunBoost(Ref<VolcanoData> volcanoData) override;

  Ref<EarthquakeBoostData> boostData;
  Ref<CamManager> camManager;  ///< Injected: the city's rig.
  Ref<MapManager> mapManager;  ///< The loaded city's map, found when set up.
  Ref<ParticleSystem> earthquakeParticleSystem;

 protected:
  void DOInit() override;
  void DoDestroy() override {}

 private:
  Routine Earthquake(Ref<EarthquakeBoostData> data);
};

}  // namespace cf::game
