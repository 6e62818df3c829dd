#pragma once

// A city's worth of lava: a hilly ground, boxes for buildings and rolling particles, built from
// the engine's random generator. The particle tests check against it and the benchmarks time it.

#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/math.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"

namespace cf::test {

/// Counts the particle notifications of its object and reads their events, as a building does.
class LavaTarget : public Component, public ParticleCollisionReceiver {
 public:
  static void Describe(TypeBuilder<LavaTarget>& type) {
    type.Named("Test.LavaTarget").Base<Component>();
  }
  void OnParticleCollision(ParticleSystem& system) override {
    ++notifications;
    events += system.GetCollisionEvents(Owner(), buffer);
  }
  int notifications = 0;
  int events = 0;
  std::vector<ParticleCollisionEvent> buffer = std::vector<ParticleCollisionEvent>(100);
};

struct LavaSceneOptions {
  int boxes = 600;
  int particles = 10'000;
  float area = 240;  ///< Side of the square city, metres.
  float particleSize = 0.6f;
  int groundLayer = 12;
};

struct LavaScene {
  Ref<MeshCollider> ground;
  std::vector<Ref<BoxCollider>> boxes;
  Ref<ParticleSystem> lava;
  std::vector<Particle> start;  ///< The particles as first placed.

  static float GroundHeight(float x, float z) {
    return 1.5f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
  }

  /// Builds the scene in `world` with the engine's random generator.
  static LavaScene Build(World& world, const LavaSceneOptions& options = {}) {
    Engine& engine = world.GetEngine();
    Random& random = engine.Rand();
    LavaScene scene;
    const float half = options.area / 2;

    // The ground: a grid of 5 m quads over the whole area.
    const int quads = static_cast<int>(options.area / 5);
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    for (int j = 0; j <= quads; ++j)
      for (int i = 0; i <= quads; ++i) {
        const float x = -half + 5.0f * static_cast<float>(i),
                    z = -half + 5.0f * static_cast<float>(j);
        vertices.push_back({x, GroundHeight(x, z), z});
      }
    const auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (quads + 1) + i); };
    for (int j = 0; j < quads; ++j)
      for (int i = 0; i < quads; ++i)
        indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j),
                                       at(i, j + 1), at(i + 1, j + 1)});
    Ref<SceneObject> groundObject = world.CreateObject("ground");
    groundObject->SetLayer(options.groundLayer);
    scene.ground = groundObject->AddComponent<MeshCollider>();
    scene.ground->SetTriangles(vertices, indices);
    scene.ground->SetGround(true);
    groundObject->AddComponent<LavaTarget>();

    for (int b = 0; b < options.boxes; ++b) {
      const float x = random.Range(-half, half), z = random.Range(-half, half);
      const glm::vec3 size(random.Range(3.0f, 8.0f), random.Range(4.0f, 20.0f),
                           random.Range(3.0f, 8.0f));
      Ref<SceneObject> object = world.CreateObject("building");
      object->GetTransform().SetPosition({x, GroundHeight(x, z) + size.y / 2 - 0.5f, z});
      object->GetTransform().SetEulerAngles({0, random.Range(0.0f, 90.0f), 0});
      Ref<BoxCollider> box = object->AddComponent<BoxCollider>();
      box->SetSize(size);
      object->AddComponent<LavaTarget>();
      scene.boxes.push_back(box);
    }

    Ref<SceneObject> lavaObject = world.CreateObject("lava");
    scene.lava = lavaObject->AddComponent<ParticleSystem>();
    MainModule& main = scene.lava->Main();
    main.simulationSpace = SimulationSpace::World;
    main.gravityModifier = 1;
    main.maxParticles = options.particles;
    main.playOnAwake = false;
    scene.lava->Emission().enabled = false;
    CollisionModule& collision = scene.lava->Collision();
    collision.enabled = true;
    collision.bounce = 0.1f;
    collision.dampen = 0.02f;
    collision.sendCollisionMessages = true;

    const float radius = options.particleSize / 2;
    // Lava flows in the streets: no particle starts inside a building.
    const auto inside = [&](float x, float z) {
      for (const Ref<BoxCollider>& box : scene.boxes) {
        const Transform& transform = box->GetTransform();
        const glm::vec3 local = glm::inverse(transform.Rotation()) *
                                (glm::vec3(x, transform.Position().y, z) - transform.Position());
        if (std::abs(local.x) < box->Size().x / 2 + radius &&
            std::abs(local.z) < box->Size().z / 2 + radius)
          return true;
      }
      return false;
    };
    for (int p = 0; p < options.particles; ++p) {
      Particle particle;
      float x, z;
      do {
        x = random.Range(-half, half);
        z = random.Range(-half, half);
      } while (inside(x, z));
      const float heading = random.Range(0.0f, 6.2831853f), speed = random.Range(2.0f, 6.0f);
      particle.position = {x, GroundHeight(x, z) + radius + 0.01f, z};
      particle.velocity = {std::cos(heading) * speed, 0, std::sin(heading) * speed};
      particle.startLifetime = particle.remainingLifetime = 1000;
      particle.startSize = options.particleSize;
      particle.randomSeed = static_cast<uint32_t>(p);
      scene.start.push_back(particle);
    }
    scene.lava->SetParticles(scene.start);
    // Every collider into the particle grid now, so that the first step is a plain one.
    PhysicsWorld::Of(engine).SyncTransforms();
    ParticleWorld::Of(engine).FollowColliders();
    return scene;
  }
};

}  // namespace cf::test
