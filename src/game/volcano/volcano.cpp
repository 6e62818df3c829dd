/*
 * Plays a volcano's cycle from smoke to sleep as one routine, and runs a boost when a matching
 * upgrade is bought. The stages are timed by the volcano's data, except the lava flow, which lasts
 * until the game is won. Each stage is announced through UpdateVolcanoState, while the lava
 * surface is moved by a tween that runs beside the routine. Purchases arrive through the wallet's
 * event and are handled in whatever stage the cycle is.
 */
#include "game/volcano/volcano.h"

#include <fmt/format.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/animation/tween_manager.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "framework/buyable_data.h"
#include "framework/haptic_manager.h"
#include "framework/static_data_manager.h"
#include "framework/tween_helper.h"
#include "framework/upgrade_profile.h"
#include "game/camera/cam_manager.h"
#include "game/lava/particle_system_controller.h"
#include "game/volcano/system_controllers.h"
#include "game/volcano/volcano_data.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"

namespace cf::game {

namespace {

std::string VectorText(glm::vec3 v) {
  return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

/// The last part of an asset's path: the name content gives a buyable.
std::string AssetName(const Asset& asset) {
  const std::string& name = asset.Name();
  // The last slash counts: "a/b/LavaFlow" gives "LavaFlow". A name without a slash is returned
  // whole.
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Reads the flag anew at each call, which lets EruptionCycle use it as the condition it waits on.
bool HasWon() { return GameFlow::Instance()->GetBool(GameFlowParameters::HasWon); }

}  // namespace

void Volcano::Describe(TypeBuilder<Volcano>& type) {
  type.Named("Game.Volcano")
      .Base<IOCBehaviour>()
      .Field("camManager", &Volcano::camManager, Dependency{})
      .Field("smokeSystem", &Volcano::smokeSystem)
      .Field("eruption", &Volcano::eruption)
      .Field("lavaFlow", &Volcano::lavaFlow)
      .Field("lavaMesh", &Volcano::lavaMesh)
      .Field("lavaMeshStartTr", &Volcano::lavaMeshStartTr)
      .Field("lavalMeshEndTr", &Volcano::lavalMeshEndTr)
      .Field("volcanoAsset", &Volcano::volcanoAsset)
      .Field("volcanoData", &Volcano::volcanoData)
      .Field("autoStart", &Volcano::autoStart)
      .Field("state", &Volcano::state)
      .Field("intialVolcanoScale", &Volcano::intialVolcanoScale)
      .Field("lavaSystemController", &Volcano::lavaSystemController)
      .Field("explosionSystemController", &Volcano::explosionSystemController)
      .Field("earthquakeSystemController", &Volcano::earthquakeSystemController)
      .Field("logPull", &Volcano::logPull)
      .Method("StartEruption", &Volcano::StartEruption)
      .Method("EarthquakeBoost", &Volcano::EarthquakeBoost)
      .Method("ExplosionBoost", &Volcano::ExplosionBoost)
      .Method("LavaFlowBoost", &Volcano::LavaFlowBoost);
}

void Volcano::OnCreate() {
  IOCBehaviour::OnCreate();
  // Saved before any purchase can bump the volcano. Each bump is given this scale, not the current
  // one, so purchases in quick succession don't build on a half-finished bump.
  intialVolcanoScale = volcanoAsset->LocalScale();
  wallet = UpgradeProfile::Instance();
  if (wallet) wallet->upgradedEvent.Add(this, &Volcano::OnUpgraded);
  smokeSystem->Play();
  glm::vec3 surface = lavaMesh->Position();
  // Only the height changes; the surface keeps its place in x and z.
  surface.y = lavaMeshStartTr->Position().y;
  lavaMesh->SetPosition(surface);
  // Left to the end, so that the cycle starts with the lava already at its lower level.
  if (autoStart) StartEruption();
}

void Volcano::DoDestroy() {
  // Unsubscribes from the same wallet that OnCreate found, so that it can't call a volcano that is
  // gone.
  if (wallet) wallet->upgradedEvent.Remove(this, &Volcano::OnUpgraded);
}

void Volcano::StartEruption() { StartRoutine(EruptionCycle()); }

Routine Volcano::EruptionCycle() {
  // The routine holds its own reference, so assigning other data to the field mid-cycle doesn't
  // mix two sets of timings.
  const Ref<game::VolcanoData> data = volcanoData;
  UpdateVolcanoState(VOLCANO_STATE::SMOKE);
  co_await Seconds(data->smokeTime);

  UpdateVolcanoState(VOLCANO_STATE::ERUPTION);
  eruption->Play();
  camManager->ScreenShake(CamManager::SHAKE_INTENSITY::STRONG);
  HapticManager::Instance()->Haptic(HapticImpact::Heavy);
  co_await Seconds(data->eruptionTime);

  UpdateVolcanoState(VOLCANO_STATE::LAVA_ELEVATION);
  MoveLavaTo(*lavalMeshEndTr, data->lavaElevationTime);
  // Waits for a share of the rise only. With a share of 0.5 and a rise of 4 seconds, the flow
  // would start after 2 while the surface went on rising.
  co_await Seconds(data->lavaElevationTime * kFlowStartShare);

  UpdateVolcanoState(VOLCANO_STATE::LAVA_FLOW);
  lavaFlow->Play();
  // This stage has no time limit; without a win the volcano stays in LAVA_FLOW.
  Until won(&HasWon);
  co_await won;

  // The emitters stop first, and the state remains LAVA_FLOW until lavaDecreaseTime has passed.
  lavaFlow->Stop();
  eruption->Stop();
  lavaSystemController->StopSubLava();
  co_await Seconds(data->lavaDecreaseTime);

  UpdateVolcanoState(VOLCANO_STATE::LAVA_DECREASE);
  // The descent takes as long as the rise did; lavaDecreaseTime was the pause before it. The
  // routine then waits sleepTime, not the tween's length, so with 3 seconds against 4 the surface
  // would still be sinking when SLEEP is announced.
  MoveLavaTo(*lavaMeshStartTr, data->lavaElevationTime);
  co_await Seconds(data->sleepTime);

  smokeSystem->Stop();
  UpdateVolcanoState(VOLCANO_STATE::SLEEP);
}

void Volcano::MoveLavaTo(const Transform& level, float seconds) {
  // The tween outlives this call, so its functions capture a copy of the reference. The target
  // height is read once, below; moving the level's transform later doesn't alter a tween under
  // way.
  const Ref<Transform> surface = lavaMesh;
  Engine::Current().Static<TweenManager>().To<float>(
      surface.Id(), [surface] { return surface->Position().y; },
      [surface](float height) {
        glm::vec3 position = surface->Position();
        position.y = height;
        surface->SetPosition(position);
      },
      level.Position().y, seconds);
}

void Volcano::UpdateVolcanoState(VOLCANO_STATE newState) {
  // Repeating the current state raises no event: if it is already SMOKE when the cycle starts,
  // subscribers hear nothing until ERUPTION. The field is set before the event, so a subscriber
  // that reads it sees the new state.
  if (newState == state) return;
  state = newState;
  if (stateChangedEvent.HasSubscribers()) stateChangedEvent.Raise(newState);
}

int32_t Volcano::BoostLavaCount() const { return lavaSystemController->UsageCount(); }
int32_t Volcano::BoostExplosionCount() const { return explosionSystemController->UsageCount(); }
int32_t Volcano::BoostEarthquakeCount() const { return earthquakeSystemController->UsageCount(); }

// These three run a boost alone, without the bump and the haptic that go with a purchase.
void Volcano::EarthquakeBoost() { earthquakeSystemController->RunBoost(volcanoData); }
void Volcano::ExplosionBoost() { explosionSystemController->RunBoost(volcanoData); }
void Volcano::LavaFlowBoost() { lavaSystemController->RunBoost(volcanoData); }

void Volcano::OnUpgraded(int32_t buyableId) {
  // Any upgrade gets the bump and the haptic, even one that matches no boost below.
  TweenHelper::BumpTween(*volcanoAsset, intialVolcanoScale, kBumpScale);
  HapticManager::Instance()->Haptic(HapticImpact::Medium);
  const Ref<BuyableData> buyable =
      StaticDataManager::Instance()->GetAsset<BuyableData>(buyableId, "");
  const std::string name = AssetName(*buyable);
  // An exact, case-sensitive match on the asset's name, so renaming one of these buyables cuts it
  // off from its boost. Other names run nothing.
  if (name == "Earthquake")
    earthquakeSystemController->RunBoost(volcanoData);
  else if (name == "Explosion")
    explosionSystemController->RunBoost(volcanoData);
  else if (name == "LavaFlow")
    lavaSystemController->RunBoost(volcanoData);
}

void Volcano::ApplyVelocityToParticles(float force, glm::vec3 point, float radius) {
  ParticleSystem& system = *lavaFlow->System();
  // Sized to the particle count to give GetParticles room, then cut to the number it reports
  // having written.
  pullParticles.resize(static_cast<size_t>(system.ParticleCount()));
  pullParticles.resize(static_cast<size_t>(system.GetParticles(pullParticles)));
  // Positions and velocities are in the system's simulation space; the pull is in the world's.
  const bool local = system.Main().simulationSpace == SimulationSpace::Local;
  const glm::mat4& toWorld = system.GetTransform().LocalToWorld();
  // Only the 3x3 part is inverted, as a velocity has no position to shift. In a local system
  // scaled by 2, a world pull of 4 becomes 2. The scale must not be zero on any axis, or there is
  // no inverse.
  const glm::mat3 velocityFromWorld = local ? glm::inverse(glm::mat3(toWorld)) : glm::mat3(1);
  Log& log = Engine::Current().Logger();
  for (size_t i = 0; i < pullParticles.size(); ++i) {
    Particle& particle = pullParticles[i];
    const glm::vec3 position =
        local ? glm::vec3(toWorld * glm::vec4(particle.position, 1)) : particle.position;
    const float distance = glm::distance(position, point);
    if (logPull)
      log.Info(fmt::format("particle distance {} particles[{}].position {} hit point {} radius {}",
                           distance, i, VectorText(position), VectorText(point), radius));
    // A distance of 0 has no direction and would divide by zero. The strength doesn't fall off
    // within the radius: a particle 3 units away along x and a force of 6 gain (6, 0, 0). The
    // force is added whole at each call, with no regard to frame time, and a negative one pushes
    // away.
    if (distance < radius && distance > 0)
      particle.velocity += velocityFromWorld * ((point - position) / distance * force);
  }
  // The loop changed only the buffer; this hands the new velocities to the system.
  system.SetParticles(pullParticles);
}

}  // namespace cf::game
