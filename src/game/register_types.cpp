/*
 * Fills a type registry with the game's enums, assets, records and components, through one
 * file-local function per area, which RegisterTypes calls in a fixed order. Enums are spelled out
 * here value by value, save those that Data::LevelCondition describes itself. A class is passed
 * only as a template argument; its name and fields stand in its own Describe, as with TrailEffect
 * and the boosts. Bases such as BoostData and SystemController are entered ahead of the types
 * derived from them.
 */
#include "game/register_types.h"

#include "game/abilities/abilities_holder.h"
#include "game/abilities/ability_data.h"
#include "game/analytics/analytics_manager.h"
#include "game/camera/billboard.h"
#include "game/camera/burn_effect.h"
#include "game/camera/cam_manager.h"
#include "game/camera/camera_data.h"
#include "game/camera/follow.h"
#include "game/camera/ortho_cam_manager.h"
#include "game/camera/orthographic_cam_zoomer.h"
#include "game/chunks/endless_level_manager.h"
#include "game/chunks/level_chunk.h"
#include "game/chunks/level_descriptor.h"
#include "game/destruction/burn_building_effect.h"
#include "game/destruction/coins_pop_effect.h"
#include "game/destruction/destructible.h"
#include "game/destruction/destructible_data.h"
#include "game/destruction/map_manager.h"
#include "game/destruction/prop_mask.h"
#include "game/energy/energy_data.h"
#include "game/energy/energy_manager.h"
#include "game/game_over/game_over_manager.h"
#include "game/game_over/game_over_ui_data.h"
#include "game/lava/lava_data.h"
#include "game/lava/lava_input_manager.h"
#include "game/lava/lava_spawner.h"
#include "game/lava/lava_surface.h"
#include "game/lava/particle_system_controller.h"
#include "game/lava/trigger_system.h"
#include "game/levels/city_data.h"
#include "game/levels/level_manager.h"
#include "game/levels/tap_to_continue.h"
#include "game/levels/volcano_profile_manager.h"
#include "game/props/car.h"
#include "game/props/cross_road.h"
#include "game/props/scene_animations.h"
#include "game/props/trail_effect.h"
#include "game/volcano/boost_data.h"
#include "game/volcano/system_controllers.h"
#include "game/volcano/volcano.h"
#include "game/volcano/volcano_data.h"
#include "game/worlds/ability_xp_level_manager.h"
#include "game/worlds/roguelike_system.h"
#include "game/worlds/world_data.h"
#include "game/worlds/world_profile.h"

namespace cf::game {

namespace {

void RegisterCamera(TypeRegistry& types) {
  // Each pair ties a text name to an enumerator, and the compiler doesn't check that the two
  // agree. Renaming an enumerator in C++ leaves the registered text as it was, so both must be
  // kept in step by hand.
  types.Enum<CamManager::SHAKE_INTENSITY>("Game.CamManager.SHAKE_INTENSITY")
      .Value("LIGHT", CamManager::SHAKE_INTENSITY::LIGHT)
      .Value("MEDIUM", CamManager::SHAKE_INTENSITY::MEDIUM)
      .Value("STRONG", CamManager::SHAKE_INTENSITY::STRONG);
  // The registered name is free of the C++ scope: Follow is used here from cf::game, yet its enums
  // are entered under "Framework.Utils". Moving the class to another namespace therefore doesn't
  // change the name.
  types.Enum<Follow::ROTATION_TYPE>("Framework.Utils.Follow.ROTATION_TYPE")
      .Value("ROTATION", Follow::ROTATION_TYPE::ROTATION)
      .Value("LOOK_AT", Follow::ROTATION_TYPE::LOOK_AT);
  types.Enum<Follow::UPDATE_TYPE>("Framework.Utils.Follow.UPDATE_TYPE")
      .Value("LATE_UPDATE", Follow::UPDATE_TYPE::LATE_UPDATE)
      .Value("UPDATE", Follow::UPDATE_TYPE::UPDATE)
      .Value("FIXED_UPDATE", Follow::UPDATE_TYPE::FIXED_UPDATE);
  types.Register<OrthographicCamZoomer>();
  types.Register<Follow>();
  types.Register<Billboard>();
  types.Register<CamManager>();
  // The nested record goes in ahead of the class that encloses it.
  types.Register<CameraData::ShakeValue>();
  types.Register<CameraData>();
  types.Register<BurnEffect>();
  types.Register<OrthoCamManager>();
}

void RegisterProgress(TypeRegistry& types) {
  // Same order as for CameraData: the nested profile first, then its manager.
  types.Register<VolcanoProfileManager::VolcanoProfile>();
  types.Register<VolcanoProfileManager>();
  types.Register<GameOverUIData>();
}

/// The run layer beside the volcano loop: energy, waves and experience, abilities, worlds and
/// endless chunks.
void RegisterRunLayer(TypeRegistry& types) {
  types.Register<EnergyProfileData>();
  types.Register<EnergyData>();
  types.Register<EnergyManager>();
  types.Register<LevelData>();
  types.Register<LevelGroupData>();
  types.Register<WorldData>();
  types.Register<WaveData>();
  types.Register<AbilityXpLevelData>();
  types.Register<WorldDesc>();
  types.Register<WorldProfileData>();
  types.Register<WorldProfile>();
  types.Register<RoguelikeSystem>();
  // Another nested type entered before its enclosing class.
  types.Register<AbilityXpLevelManager::CoinsLevelUp>();
  types.Register<AbilityXpLevelManager>();
  // Entered ahead of the ability types that follow, with NONE registered as a value like the
  // others.
  types.Enum<AbilityType>("Game.AbilityType")
      .Value("NONE", AbilityType::NONE)
      .Value("HEALTH", AbilityType::HEALTH)
      .Value("AMMO", AbilityType::AMMO)
      .Value("WEAPON", AbilityType::WEAPON)
      .Value("DAMAGE", AbilityType::DAMAGE);
  types.Register<AbilityData>();
  types.Register<TemplateAbilityData>();
  types.Register<AbilityBehavior>();
  types.Register<WeightedAbility>();
  types.Register<AbilitiesHolder>();
  // Named through Levels, while RegisterLevels enters a LevelCondition named through Data; take
  // care to edit the right one of the two.
  types.Register<Levels::LevelCondition>();
  types.Register<LevelDescriptor>();
  types.Register<AbstractLevelChunk>();
  types.Register<LevelChunk>();
  types.Register<EndlessLevelManager>();
}

void RegisterVolcano(TypeRegistry& types) {
  // The values stand in the order in which Volcano::EruptionCycle passes through them, from SMOKE
  // to SLEEP. Volcano, at the end of this group, exposes a field of this enum, so a new state
  // needs an entry here as well as a step in the cycle.
  types.Enum<Volcano::VOLCANO_STATE>("Game.Volcano.VOLCANO_STATE")
      .Value("SMOKE", Volcano::VOLCANO_STATE::SMOKE)
      .Value("ERUPTION", Volcano::VOLCANO_STATE::ERUPTION)
      .Value("LAVA_ELEVATION", Volcano::VOLCANO_STATE::LAVA_ELEVATION)
      .Value("LAVA_FLOW", Volcano::VOLCANO_STATE::LAVA_FLOW)
      .Value("LAVA_DECREASE", Volcano::VOLCANO_STATE::LAVA_DECREASE)
      .Value("SLEEP", Volcano::VOLCANO_STATE::SLEEP);
  types.Register<VolcanoData>();
  // LavaSystemController stores its LavaFlowController references as references to this more
  // general type, which is entered before the specific controllers.
  types.Register<ParticleSystemController>();
  types.Register<EruptionController>();
  types.Register<LavaFlowController>();
  types.Register<TriggerSystem>();
  types.Register<LavaSpawner>();
  // The common base of the three boost assets below, each of which names it in its Describe.
  types.Register<BoostData>();
  types.Register<LavaFlowBoostData>();
  types.Register<ExplosionBoostData>();
  types.Register<EarthquakeBoostData>();
  // Abstract, since RunBoost is pure virtual, but registered all the same because the three
  // controllers below name it as their base.
  types.Register<SystemController>();
  types.Register<LavaSystemController>();
  types.Register<ExplosionSystemController>();
  types.Register<EarthquakeSystemController>();
  types.Register<Volcano>();
  types.Register<LavaInputManager>();
  types.Register<LavaSurface>();
}

void RegisterDestruction(TypeRegistry& types) {
  using State = Destructible::DESTRUCTIBLE_STATE;
  // The alias only shortens the C++ side; the registered name is still written out in full. ALIVE
  // is the state that the earthquake boost looks for before it makes a building explode.
  types.Enum<State>("Game.Destructible.DESTRUCTIBLE_STATE")
      .Value("NONE", State::NONE)
      .Value("ALIVE", State::ALIVE)
      .Value("EXPLODE", State::EXPLODE)
      .Value("BURNING", State::BURNING)
      .Value("BURNED", State::BURNED)
      .Value("DESTROYED", State::DESTROYED)
      .Value("PUSHED", State::PUSHED);
  // LavaSystemController, entered earlier with the volcano group, already has a field that refers
  // to LavaData. The order of the groups thus doesn't put every referenced type ahead of the types
  // that refer to it.
  types.Register<LavaData>();
  types.Register<DestructibleData>();
  types.Register<Destructible>();
  types.Register<BurnBuildingEffect>();
  types.Register<PropMask>();
  types.Register<CoinsPopEffect>();
  types.Register<MapManager>();
}

void RegisterStreets(TypeRegistry& types) {
  // Entered under "Props", without the "Game" prefix that the rotation enum below carries.
  types.Enum<Props::Car::STATE>("Props.Car.STATE")
      .Value("FORWARD", Props::Car::STATE::FORWARD)
      .Value("TURNING", Props::Car::STATE::TURNING)
      .Value("STOPPED", Props::Car::STATE::STOPPED);
  types.Enum<SimpleRotation::RotationAxis>("Game.SimpleRotation.RotationAxis")
      .Value("UP", SimpleRotation::RotationAxis::UP)
      .Value("RIGHT", SimpleRotation::RotationAxis::RIGHT)
      .Value("FORWARD", SimpleRotation::RotationAxis::FORWARD);
  types.Register<Props::Car>();
  types.Register<Props::CrossRoad>();
  types.Register<TrailEffect>();
  types.Register<PingPongRotation>();
  types.Register<SimpleRotation>();
  types.Register<AnimCompleter>();
}

void RegisterLevels(TypeRegistry& types) {
  // The condition supplies its own enums, and they go in just before the type itself. A change to
  // those enums belongs in that class and not in this list.
  Data::LevelCondition::DescribeEnums(types);
  types.Register<Data::LevelCondition>();
  types.Register<LevelConditions>();
  types.Register<CityData>();
  types.Register<BiomeData>();
  types.Register<LevelManager>();
  types.Register<AdditiveScenesLoader>();
  types.Register<GameOverManager>();
  types.Register<TapToContinue>();
}

void RegisterAnalytics(TypeRegistry& types) { types.Register<AnalyticsManager>(); }

}  // namespace

// The group functions are local to this file, so a new group has an effect only once it is called
// from here.
void RegisterTypes(TypeRegistry& types) {
  RegisterCamera(types);
  RegisterProgress(types);
  RegisterLevels(types);  // before the run layer, whose level descriptors test levels alike
  RegisterRunLayer(types);
  RegisterVolcano(types);
  RegisterDestruction(types);
  RegisterStreets(types);
  RegisterAnalytics(types);
}

}  // namespace cf::game
