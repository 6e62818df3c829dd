/*
 * Tells a TypeBuilder the name and fields of each particle settings type, one Describe per type.
 * Each call to Field pairs a text name with a pointer to a member, which picks out a field without
 * needing an object, so no settings are read or changed here. The builder passed in carries the
 * result, and a member left out of its type's chain is not handed to it.
 */
#include "engine/particles/particle_modules.h"

namespace cf {

// This type has no "enabled" field, unlike the modules from EmissionModule on, which list theirs
// first.
void MainModule::Describe(TypeBuilder<MainModule>& type) {
  type.Named("Engine.ParticleMainModule")
      .Field("duration", &MainModule::duration)
      .Field("looping", &MainModule::looping)
      .Field("startLifetime", &MainModule::startLifetime)
      .Field("startSpeed", &MainModule::startSpeed)
      .Field("startSize", &MainModule::startSize)
      .Field("startColor", &MainModule::startColor)
      .Field("gravityModifier", &MainModule::gravityModifier)
      .Field("simulationSpace", &MainModule::simulationSpace)
      .Field("maxParticles", &MainModule::maxParticles)
      .Field("playOnAwake", &MainModule::playOnAwake);
}

// Described as a type of its own, apart from the "bursts" field of EmissionModule.
void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& type) {
  type.Named("Engine.ParticleBurst")
      .Field("time", &ParticleBurst::time)
      .Field("count", &ParticleBurst::count)
      .Field("cycles", &ParticleBurst::cycles)
      .Field("interval", &ParticleBurst::interval);
}

// The compiler checks the member pointers but not the strings: renaming a member forces a change
// to its pointer, while the text name stays as it was unless edited too.
void EmissionModule::Describe(TypeBuilder<EmissionModule>& type) {
  type.Named("Engine.ParticleEmissionModule")
      .Field("enabled", &EmissionModule::enabled)
      .Field("rateOverTime", &EmissionModule::rateOverTime)
      .Field("bursts", &EmissionModule::bursts);
}

// The fields are listed whatever shapeType holds, since the description belongs to the type and
// not to one object's values.
void ShapeModule::Describe(TypeBuilder<ShapeModule>& type) {
  type.Named("Engine.ParticleShapeModule")
      .Field("enabled", &ShapeModule::enabled)
      .Field("shapeType", &ShapeModule::shapeType)
      .Field("angle", &ShapeModule::angle)
      .Field("radius", &ShapeModule::radius)
      .Field("position", &ShapeModule::position)
      .Field("rotation", &ShapeModule::rotation)
      .Field("scale", &ShapeModule::scale);
}

void SizeOverLifetimeModule::Describe(TypeBuilder<SizeOverLifetimeModule>& type) {
  type.Named("Engine.ParticleSizeOverLifetimeModule")
      .Field("enabled", &SizeOverLifetimeModule::enabled)
      .Field("size", &SizeOverLifetimeModule::size);
}

void ColorOverLifetimeModule::Describe(TypeBuilder<ColorOverLifetimeModule>& type) {
  type.Named("Engine.ParticleColorOverLifetimeModule")
      .Field("enabled", &ColorOverLifetimeModule::enabled)
      .Field("color", &ColorOverLifetimeModule::color);
}

// The three axes go in as separate fields, x, y and z, each with its own name and pointer.
void VelocityOverLifetimeModule::Describe(TypeBuilder<VelocityOverLifetimeModule>& type) {
  type.Named("Engine.ParticleVelocityOverLifetimeModule")
      .Field("enabled", &VelocityOverLifetimeModule::enabled)
      .Field("x", &VelocityOverLifetimeModule::x)
      .Field("y", &VelocityOverLifetimeModule::y)
      .Field("z", &VelocityOverLifetimeModule::z)
      .Field("space", &VelocityOverLifetimeModule::space)
      .Field("speedModifier", &VelocityOverLifetimeModule::speedModifier);
}

// The name "dampen" appears in CollisionModule too; the two stay apart because each goes to the
// builder of its own type.
void LimitVelocityOverLifetimeModule::Describe(TypeBuilder<LimitVelocityOverLifetimeModule>& type) {
  type.Named("Engine.ParticleLimitVelocityOverLifetimeModule")
      .Field("enabled", &LimitVelocityOverLifetimeModule::enabled)
      .Field("limit", &LimitVelocityOverLifetimeModule::limit)
      .Field("dampen", &LimitVelocityOverLifetimeModule::dampen);
}

void CollisionModule::Describe(TypeBuilder<CollisionModule>& type) {
  type.Named("Engine.ParticleCollisionModule")
      .Field("enabled", &CollisionModule::enabled)
      .Field("collidesWith", &CollisionModule::collidesWith)
      .Field("bounce", &CollisionModule::bounce)
      .Field("dampen", &CollisionModule::dampen)
      .Field("lifetimeLoss", &CollisionModule::lifetimeLoss)
      .Field("minKillSpeed", &CollisionModule::minKillSpeed)
      .Field("radiusScale", &CollisionModule::radiusScale)
      .Field("sendCollisionMessages", &CollisionModule::sendCollisionMessages);
}

}  // namespace cf
