/*
 * Enters the particle types in the type registry: two enums with a text name for each choice, then
 * the module and event records, and the particle system component last.
 */
#include "engine/particles/register_types.h"

#include "engine/particles/particle_modules.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"

namespace cf {

void RegisterParticleTypes(TypeRegistry& types) {
  // The strings are separate from the C++ enumerators: renaming an enumerator leaves the
  // registered name as it is, while editing a string changes what the registry knows.
  types.Enum<SimulationSpace>("Engine.ParticleSimulationSpace")
      .Value("Local", SimulationSpace::Local)
      .Value("World", SimulationSpace::World);
  types.Enum<ParticleShapeType>("Engine.ParticleShapeType")
      .Value("Sphere", ParticleShapeType::Sphere)
      .Value("Hemisphere", ParticleShapeType::Hemisphere)
      .Value("Cone", ParticleShapeType::Cone)
      .Value("Box", ParticleShapeType::Box)
      .Value("Circle", ParticleShapeType::Circle);
  types.Register<MainModule>();
  types.Register<ParticleBurst>();
  types.Register<EmissionModule>();
  types.Register<ShapeModule>();
  types.Register<SizeOverLifetimeModule>();
  types.Register<ColorOverLifetimeModule>();
  types.Register<VelocityOverLifetimeModule>();
  types.Register<LimitVelocityOverLifetimeModule>();
  types.Register<CollisionModule>();
  types.Register<Particle>();
  types.Register<ParticleCollisionEvent>();
  types.Register<ParticleSystem>();
}

}  // namespace cf
