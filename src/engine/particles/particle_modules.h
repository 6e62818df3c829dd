#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/particles/particle_value.h"
#include "engine/physics/physics_world.h"

namespace cf {

// The settings of a particle system, one record a module. Content sets them by field name;
// code changes them through ParticleSystem's accessors, and they take effect at the next
// simulation step. Times in seconds, distances in metres, angles in degrees.

/// Where particles live: in the system's own space (they follow its transform) or in the world.
enum class SimulationSpace { Local, World };

struct MainModule {
  float duration = 5;  ///< Length of one emission cycle.
  bool looping = true;
  ParticleValue startLifetime = 5;  ///< Read at each particle's birth, over the cycle.
  ParticleValue startSpeed = 5;
  ParticleValue startSize = 1;  ///< Diameter.
  ParticleColor startColor;
  float gravityModifier = 0;  ///< Share of the physics world's gravity the particles feel.
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  bool playOnAwake = true;  ///< Plays whenever the component is enabled.

  static void Describe(TypeBuilder<MainModule>& type);
};

/// A number of particles at a time of the cycle, repeated `cycles` times `interval` apart.
struct ParticleBurst {
  float time = 0;
  ParticleValue count = 30;
  int cycles = 1;  ///< 0 repeats for the whole cycle.
  float interval = 0.01f;

  static void Describe(TypeBuilder<ParticleBurst>& type);
};

struct EmissionModule {
  bool enabled = true;
  ParticleValue rateOverTime = 10;  ///< Particles a second, over the cycle.
  std::vector<ParticleBurst> bursts;

  static void Describe(TypeBuilder<EmissionModule>& type);
};

/// Shapes emit in their own space, where a cone, a hemisphere, a box and a circle face +Z (a
/// circle lies in the XY plane and emits outward from its centre).
enum class ParticleShapeType { Sphere, Hemisphere, Cone, Box, Circle };

struct ShapeModule {
  bool enabled = true;
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float angle = 25;       ///< Cone: how far from its axis the particles may leave.
  float radius = 1;       ///< Sphere, hemisphere, cone base and circle.
  glm::vec3 position{0};  ///< Offset of the shape in the system's space.
  glm::vec3 rotation{0};  ///< Turn of the shape, Euler angles.
  glm::vec3 scale{1};     ///< Of the shape; a box's size.

  static void Describe(TypeBuilder<ShapeModule>& type);
};

struct SizeOverLifetimeModule {
  bool enabled = false;
  ParticleValue size = 1;  ///< Multiplies the start size, over the particle's age.

  static void Describe(TypeBuilder<SizeOverLifetimeModule>& type);
};

struct ColorOverLifetimeModule {
  bool enabled = false;
  ParticleColor color;  ///< Multiplies the start colour, over the particle's age.

  static void Describe(TypeBuilder<ColorOverLifetimeModule>& type);
};

struct VelocityOverLifetimeModule {
  bool enabled = false;
  /// Metres a second added to each particle's own motion, over its age.
  ParticleValue x = 0, y = 0, z = 0;
  SimulationSpace space = SimulationSpace::Local;
  /// Multiplies the whole motion (its own velocity and the above), over the particle's age.
  ParticleValue speedModifier = 1;

  static void Describe(TypeBuilder<VelocityOverLifetimeModule>& type);
};

struct LimitVelocityOverLifetimeModule {
  bool enabled = false;
  ParticleValue limit = 1;  ///< Metres a second, over the particle's age.
  float dampen = 1;         ///< Share of the speed above the limit taken off each frame, 0 to 1.

  static void Describe(TypeBuilder<LimitVelocityOverLifetimeModule>& type);
};

struct CollisionModule {
  bool enabled = false;
  uint32_t collidesWith = kAllLayers;  ///< Layers of the colliders that particles meet.
  float bounce = 1;                    ///< Share of the speed into the surface that comes back out.
  float dampen = 0;        ///< Share of the speed lost at each contact, 0 to 1: friction.
  float lifetimeLoss = 0;  ///< Share of the start lifetime lost at each contact.
  float minKillSpeed = 0;  ///< A particle slower than this after a contact dies.
  float radiusScale = 1;   ///< Of the particle's radius (half its size), for contacts.
  /// Tells the objects hit (ParticleCollisionReceiver) and keeps the events readable.
  bool sendCollisionMessages = false;

  static void Describe(TypeBuilder<CollisionModule>& type);
};

}  // namespace cf
