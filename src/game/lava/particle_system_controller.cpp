/*
 * Controls the volcano's particle systems and what a boost does to each. The eruption is stopped
 * and replayed, while the flow gets a temporary speed modifier, both as routines spread over
 * frames. Overlapping flow boosts share one counter and one saved modifier.
 */
#include "game/lava/particle_system_controller.h"

#include "engine/scene/scene_object.h"
#include "game/volcano/boost_data.h"

namespace cf::game {

void ParticleSystemController::Describe(TypeBuilder<ParticleSystemController>& type) {
  type.Named("Game.ParticleSystemController")
      .Base<Component>()
      .Field("particleSystem", &ParticleSystemController::particleSystem)
      .Method("Play", &ParticleSystemController::Play)
      .Method("Stop", &ParticleSystemController::Stop)
      .Method("BoostPower", &ParticleSystemController::BoostPower);
}

void ParticleSystemController::OnAuthor() { particleSystem = GetComponent<ParticleSystem>(); }

void ParticleSystemController::OnCreate() {
  particleSystem->Stop();
  Init();
}

void EruptionController::Describe(TypeBuilder<EruptionController>& type) {
  type.Named("Game.EruptionController").Base<ParticleSystemController>();
}

void EruptionController::BoostPower() { StartRoutine(Replay()); }

// Play waits until the system no longer reports itself as playing, so the replay begins from a
// finished run.
Routine EruptionController::Replay() {
  particleSystem->Stop();
  while (particleSystem->IsPlaying()) co_await NextFrame();
  particleSystem->Play();
}

void LavaFlowController::Describe(TypeBuilder<LavaFlowController>& type) {
  type.Named("Game.LavaFlowController")
      .Base<ParticleSystemController>()
      .Field("boostData", &LavaFlowController::boostData);
}

void LavaFlowController::BoostPower() {
  if (boostData) StartRoutine(Boost(boostData));
}

Routine LavaFlowController::Boost(Ref<LavaFlowBoostData> data) {
  VelocityOverLifetimeModule& velocity = particleSystem->VelocityOverLifetime();
  // Only the first boost saves the modifier; a later one would save the boosted value as the
  // normal one. With 3 s boosts started at 0 s and 1 s, the count goes 1, 2, back to 1 at 3 s and
  // to 0 at 4 s, when the saved value returns.
  if (activeBoosts++ == 0) unboostedModifier = velocity.speedModifier;
  velocity.speedModifier = data->speedModifier;
  co_await Seconds(data->duration);
  if (--activeBoosts == 0) particleSystem->VelocityOverLifetime().speedModifier = unboostedModifier;
}

void LavaFlowController::OnDisable() { EndBoosts(); }

void LavaFlowController::EndBoosts() {
  // Switching the object off ends the boost routines without their last step.
  if (activeBoosts == 0) return;
  // Back to zero, so that the next boost saves the modifier afresh.
  activeBoosts = 0;
  if (particleSystem) particleSystem->VelocityOverLifetime().speedModifier = unboostedModifier;
}

}  // namespace cf::game
