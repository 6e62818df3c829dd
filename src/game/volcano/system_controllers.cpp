/*
 * Carries out the volcano's three boosts behind a common RunBoost, which counts each use as it
 * starts. The lava boost is a routine that raises a shared power and colour and puts them back;
 * the explosion is done within the call; the earthquake is a routine that waits, then blows up
 * buildings over several frames. DOInit has to come before the first boost, since it records the
 * lava's resting values and finds the map.
 */
#include "game/volcano/system_controllers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/camera/cam_manager.h"
#include "game/destruction/destructible.h"
#include "game/destruction/map_manager.h"
#include "game/lava/lava_data.h"
#include "game/lava/particle_system_controller.h"
#include "game/lava/trigger_system.h"
#include "game/volcano/boost_data.h"
#include "game/volcano/volcano_data.h"
#include "toolkit/collection_extensions.h"
#include "toolkit/generator.h"

namespace cf::game {

void SystemController::Describe(TypeBuilder<SystemController>& type) {
  type.Named("Game.SystemController").Base<IOCBehaviour>();
}

// The lava-flow boost
// -------------------------------------------------------------------------------------------

void LavaSystemController::Describe(TypeBuilder<LavaSystemController>& type) {
  type.Named("Game.LavaSystemController")
      .Base<SystemController>()
      .Field("lavaData", &LavaSystemController::lavaData)
      .Field("boostData", &LavaSystemController::boostData)
      .Field("lavaMaterial", &LavaSystemController::lavaMaterial)
      .Field("braisesParticleSystem", &LavaSystemController::braisesParticleSystem)
      .Field("subLavaSystems", &LavaSystemController::subLavaSystems)
      .Field("lavaFlowControllers", &LavaSystemController::lavaFlowControllers)
      .Field("colorEvolutionCurve", &LavaSystemController::colorEvolutionCurve)
      .Field("savedPower", &LavaSystemController::savedPower)
      .Field("savedColor", &LavaSystemController::savedColor)
      .Method("StopSubLava", &LavaSystemController::StopSubLava);
}

void LavaSystemController::OnAuthor() {
  // Lists already filled are left alone, so a selection made by hand survives. The flows are
  // copied one by one because they are found as LavaFlowController but stored as
  // ParticleSystemController.
  if (subLavaSystems.empty()) subLavaSystems = Owner().GetComponentsInChildren<TriggerSystem>(true);
  if (lavaFlowControllers.empty())
    for (const Ref<LavaFlowController>& flow :
         Owner().GetComponentsInChildren<LavaFlowController>(true))
      lavaFlowControllers.push_back(flow);
}

void LavaSystemController::DOInit() {
  // Reset before it is saved, so savedPower is 1 whatever the shared asset held. The colour is
  // saved as found, so the material must show its resting colour at this point.
  lavaData->power = 1;
  usageCount = 0;
  savedPower = lavaData->power;
  savedColor = lavaMaterial->GetColor(kStrokeColor);
}

void LavaSystemController::RunBoost(Ref<VolcanoData>) {
  ++usageCount;
  for (const Ref<ParticleSystemController>& flow : lavaFlowControllers) flow->BoostPower();
  StartRoutine(Boost());
}

Routine LavaSystemController::Boost() {
  ++boostsRunning;
  braisesParticleSystem->Play();
  // Assigned, not added: overlapping boosts don't stack their power.
  lavaData->power = boostData->power;
  const float duration = boostData->duration;
  float t = 0;
  while (t < duration) {
    // The colour is set before the time moves on. With a duration of 1, frames of 0.25 and the
    // default curve, the blends are 0, 0.25, 0.5 and 0.75; then the loop ends and the resting
    // colour returns. A duration of 0 skips the loop.
    const float blend = colorEvolutionCurve.Evaluate(std::min(t / duration, 1.0f));
    lavaMaterial->SetColor(kStrokeColor, glm::mix(savedColor, glm::vec4(1), blend));
    t += Engine::Current().Time().DeltaTime();
    co_await NextFrame();
  }
  // Taken off the count on a normal finish, so that a later disable finds nothing left to undo.
  --boostsRunning;
  braisesParticleSystem->Stop();
  Restore();
}

void LavaSystemController::Restore() {
  // Teardown reaches this too, so each reference is tested before use.
  if (lavaData) lavaData->power = savedPower;
  if (lavaMaterial) lavaMaterial->SetColor(kStrokeColor, savedColor);
}

void LavaSystemController::EndBoosts() {
  // With no boost running, the shared power and colour are not touched. This also makes a second
  // call, from destruction after a disable, do nothing.
  if (boostsRunning == 0) return;
  boostsRunning = 0;
  Restore();
}

void LavaSystemController::StopSubLava() {
  for (const Ref<TriggerSystem>& system : subLavaSystems) system->StopSytem();
}

// The explosion boost
// -------------------------------------------------------------------------------------------

void ExplosionSystemController::Describe(TypeBuilder<ExplosionSystemController>& type) {
  type.Named("Game.ExplosionSystemController")
      .Base<SystemController>()
      .Field("eruptionPower", &ExplosionSystemController::eruptionPower)
      .Field("camManager", &ExplosionSystemController::camManager, Dependency{})
      .Field("blastEffects", &ExplosionSystemController::blastEffects);
}

void ExplosionSystemController::RunBoost(Ref<VolcanoData>) {
  ++usageCount;
  // The camera manager and the eruption must be set, whereas an empty slot among the blast effects
  // is passed over.
  camManager->ScreenShake(CamManager::SHAKE_INTENSITY::STRONG);
  eruptionPower->BoostPower();
  for (const Ref<ParticleSystem>& effect : blastEffects) {
    if (!effect) continue;
    // From the start of its cycle, so that its bursts fire again; the last blast's particles
    // live on.
    effect->Stop();
    effect->Play();
  }
}

// The earthquake boost
// -------------------------------------------------------------------------------------------

void EarthquakeSystemController::Describe(TypeBuilder<EarthquakeSystemController>& type) {
  type.Named("Game.EarthquakeSystemController")
      .Base<SystemController>()
      .Field("boostData", &EarthquakeSystemController::boostData)
      .Field("camManager", &EarthquakeSystemController::camManager, Dependency{})
      .Field("mapManager", &EarthquakeSystemController::mapManager)
      .Field("earthquakeParticleSystem", &EarthquakeSystemController::earthquakeParticleSystem);
}

void EarthquakeSystemController::DOInit() {
  mapManager = World::Of(Engine::Current()).FindObjectOfType<MapManager>();
}

void EarthquakeSystemController::RunBoost(Ref<VolcanoData>) {
  ++usageCount;
  StartRoutine(Earthquake(boostData));
}

// The reference is taken by value, so the routine keeps its own copy across the waits after
// RunBoost has returned.
Routine EarthquakeSystemController::Earthquake(Ref<EarthquakeBoostData> data) {
  camManager->ScreenShake(data->screenShakeCount, data->screenShakeStrength,
                          data->screenShakeSpeed);
  // Locked only after the boost's own shake has been requested; the other way round, the lock
  // would come ahead of that shake too.
  camManager->LockScreenShake();
  earthquakeParticleSystem->Play();
  co_await Seconds(data->destructionOffsetTime);

  std::vector<Ref<Destructible>> destructibles;
  // Read after the wait, so the list reflects the city as it is when the explosions begin. Targets
  // are protected in this pass, before the first building goes.
  for (const Ref<Destructible>& destructible : mapManager->Destructibles()) {
    if (!destructible) continue;  // already burned down and gone
    if (destructible->IsTarget)
      destructible->BecameInvulnerable(data->targetInvulnerabilityDuration);
    else
      destructibles.push_back(destructible);
  }
  // Drawn from the engine's generator, so that one seed shakes down the same buildings.
  Generator order(
      static_cast<uint64_t>(Engine::Current().Rand().Range(0, std::numeric_limits<int>::max())));
  // Taking the first entries of a shuffled list gives a random pick without repeats.
  Tools::Extensions::ListExtension::Shuffle(destructibles, &order);
  // Halves round to even: a quarter of 10 is 2, of 14 is 4.
  const auto share = static_cast<int>(
      std::nearbyint(data->destructionPercent * static_cast<float>(destructibles.size())));
  // For 10 buildings, a share of 0.25 and 3 additional, this is 2 + 3 = 5. The total may exceed
  // the list, as with 4 buildings, a share of 1 and 3 additional, so the loop is bounded by the
  // list's size too.
  const int count = share + data->additionalDestruction;
  // One that is no longer standing still takes up its place in the count.
  for (int i = 0; i < count && i < static_cast<int>(destructibles.size()); ++i) {
    const Ref<Destructible>& destructible = destructibles[static_cast<size_t>(i)];
    // Tested here because frames pass between explosions, and a building collected earlier may
    // have gone or changed state since. A skipped one costs no frame.
    if (!destructible || destructible->State() != Destructible::DESTRUCTIBLE_STATE::ALIVE) continue;
    destructible->Earthquaked();
    co_await NextFrame();
  }
  // Each explosion is followed by a frame's wait, so the lock outlasts the last one by at least a
  // frame. A count of 0 comes straight here.
  camManager->UnlockScreenShake();
}

}  // namespace cf::game
