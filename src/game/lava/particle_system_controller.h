#pragma once

#include "engine/core/routine.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_value.h"
#include "engine/scene/component.h"

namespace cf::game {

class LavaFlowBoostData;

/// Wraps the particle system of its object for the volcano and its boosts. Created stopped: the
/// volcano's cycle plays it.
class ParticleSystemController : public Component {
 public:
  static void Describe(TypeBuilder<ParticleSystemController>& type);

  void Play() { particleSystem->Play(); }
  void Stop() { particleSystem->Stop(); }
  Ref<ParticleSystem> System() const { return particleSystem; }

  virtual void Init() = 0;
  /// What a boost of this system does.
  virtual void BoostPower() = 0;

  Ref<ParticleSystem> particleSystem;  ///< On the same object; gathered when authored.

 protected:
  void OnAuthor() override;
  void OnCreate() override;
};

/// The eruption's fountain of lava.
class EruptionController final : public ParticleSystemController {
 public:
  static void Describe(TypeBuilder<EruptionController>& type);

  void Init() override {}
  /// Replays the eruption from its start.
  void BoostPower() override;

 private:
  Routine Replay();
};

/// A lava flow, whose particles the player's finger pulls.
class LavaFlowController final : public ParticleSystemController {
 public:
  static void Describe(TypeBuilder<LavaFlowController>& type);

  void Init() override {}
  /// Swaps the flow's speed modifier for the boost's for the boost's duration; nothing without
  /// boost data. Boosts that overlap keep the boosted speed until the last of them ends, and then
  /// the flow goes back to its unboosted speed.
  void BoostPower() override;
  /// The constant start lifetime of its particles, in seconds.
  float LifeTime() const { return particleSystem->Main().startLifetime.constant; }
  bool IsBoosted() const { return activeBoosts > 0; }

  Ref<LavaFlowBoostData> boostData;  ///< Optional.

 protected:
  void OnDisable() override;

 private:
  Routine Boost(Ref<LavaFlowBoostData> data);
  void EndBoosts();

  int activeBoosts = 0;
  ParticleValue unboostedModifier;  ///< Saved by the first of overlapping boosts.
};

}  // namespace cf::game
