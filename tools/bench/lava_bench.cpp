// Lava among a city: the particle world's own step against one plain Bullet sphere sweep per
// particle over the same motion.

#include <benchmark/benchmark.h>

#include "engine/particles/particle_world.h"
#include "engine/particles/register_types.h"
#include "engine/physics/bullet_sweep.h"
#include "engine/physics/register_types.h"
#include "support/lava_scene.h"
#include "whole_game.h"

namespace cf {
namespace {

constexpr float kFrame = 1.0f / 60;

/// An engine holding the lava scene with `particles` rolling particles.
struct LavaBench {
  explicit LavaBench(int particles) {
    RegisterPhysicsTypes(engine.Types());
    RegisterParticleTypes(engine.Types());
    scene = test::LavaScene::Build(World::Of(engine), {.particles = particles});
  }
  Engine engine{{.seed = 11, .echoLog = false}};
  test::LavaScene scene;
};

/// One frame of the particle world, events and notifications included. The lava rolls on from
/// frame to frame as in a game, and starts again from its first places every five seconds, so
/// that every run times the same kind of work.
void ParticleStep(benchmark::State& state, int particles) {
  bench::EndSharedGame();
  LavaBench bench(particles);
  ParticleWorld& world = ParticleWorld::Of(bench.engine);
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 300 == 0) {
      state.PauseTiming();
      bench.scene.lava->SetParticles(bench.scene.start);
      state.ResumeTiming();
    }
    world.Step(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * particles);  // particles a second
}

void LavaEngine(benchmark::State& state) { ParticleStep(state, 10'000); }

/// As lava/engine, while one building sinks into the ground each frame, as a burned one does:
/// the grid follows a moving collider.
void LavaEngineSinking(benchmark::State& state) {
  bench::EndSharedGame();
  LavaBench bench(10'000);
  ParticleWorld& world = ParticleWorld::Of(bench.engine);
  Transform& sinking = bench.scene.boxes.front()->GetTransform();
  const glm::vec3 start = sinking.Position();
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 300 == 0) {
      state.PauseTiming();
      bench.scene.lava->SetParticles(bench.scene.start);
      state.ResumeTiming();
    }
    sinking.SetPosition(start - glm::vec3(0, 0.01f * static_cast<float>(frame % 300), 0));
    world.Step(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * 10'000);  // particles a second
}
void LavaEngine40k(benchmark::State& state) { ParticleStep(state, 40'000); }

/// The same particles' motion over one frame, each swept as a ball through Bullet's world.
void LavaBulletSweep(benchmark::State& state) {
  bench::EndSharedGame();
  LavaBench bench(10'000);
  std::vector<glm::vec3> from, to;
  for (const Particle& particle : bench.scene.start) {
    from.push_back(particle.position);
    to.push_back(particle.position + particle.velocity * kFrame);
  }
  const float radius = bench.scene.start.front().startSize / 2;
  PhysicsWorld& physics = PhysicsWorld::Of(bench.engine);
  int met = 0;
  for (auto _ : state) met += SweepSpheresWithBullet(physics, from, to, radius, kAllLayers);
  benchmark::DoNotOptimize(met);
  state.SetItemsProcessed(state.iterations() * 10'000);  // particles a second
}

BENCHMARK(LavaEngine)->Name("lava/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(LavaEngineSinking)->Name("lava/engine_sinking")->Unit(benchmark::kMicrosecond);
BENCHMARK(LavaEngine40k)->Name("lava/engine_40k")->Unit(benchmark::kMicrosecond);
BENCHMARK(LavaBulletSweep)->Name("lava/bullet_sweep")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cf
