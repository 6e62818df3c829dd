/*
 * Steps a small engine with a fixed seed and checks how many particles a system holds, where they
 * are and how they look. System() hands out a silent system; a test then sets its modules, starts
 * it with Play or Emit, steps frames where time matters, and looks at the count or at a snapshot
 * from Read. A frame lasts 1/60 s, so the expected counts and distances follow from the number of
 * frames. The seed test builds its own engines instead, and the content test reads and writes
 * ParticleValue with no system at all.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include "engine/particles/particle_world.h"
#include "engine/particles/register_types.h"
#include "engine/physics/register_types.h"
#include "engine/scene/world.h"

namespace cf {
namespace {

// `world` is bound from `engine`, so the engine must stay declared before it. Types are registered
// in the constructor, before a test adds its first component.
struct EmissionTest : ::testing::Test {
  Engine engine{{.seed = 3, .echoLog = false}};
  World& world = World::Of(engine);

  EmissionTest() {
    RegisterPhysicsTypes(engine.Types());
    RegisterParticleTypes(engine.Types());
  }
  /// A system that emits nothing until told, with long-lived particles.
  Ref<ParticleSystem> System() {
    Ref<SceneObject> object = world.CreateObject("lava");
    World::Batch hold(world);  // settings before OnEnable
    Ref<ParticleSystem> system = object->AddComponent<ParticleSystem>();
    system->Main().playOnAwake = false;
    // A life of 100 s outlasts the steps of the tests that keep this value, so nothing expires
    // while they count.
    system->Main().startLifetime = 100;
    system->Emission().rateOverTime = 0;
    return system;
  }
  // Sizes the buffer from ParticleCount first, since GetParticles fills the span it is given. The
  // result is a copy and does not change as later frames run.
  static std::vector<Particle> Read(const ParticleSystem& system) {
    std::vector<Particle> out(static_cast<size_t>(system.ParticleCount()));
    system.GetParticles(out);
    return out;
  }
};

TEST_F(EmissionTest, RateAndBurstsFillOneCycle) {
  Ref<ParticleSystem> system = System();
  system->Main().duration = 1;
  system->Main().looping = false;
  system->Emission().rateOverTime = 10;
  // Three rounds of 5, at 0.5, 0.6 and 0.7 s, give the 15 added to the 10 from the rate.
  system->Emission().bursts.push_back({.time = 0.5f, .count = 5, .cycles = 3, .interval = 0.1f});
  system->Play();
  engine.StepFrames(27);  // 0.45 s, the first burst not yet due
  // 10 a second for 0.45 s is 4.5 particles, so either 4 or 5 passes.
  EXPECT_NEAR(system->ParticleCount(), 4.5, 0.5);
  engine.StepFrames(40);  // past the end of the cycle
  EXPECT_EQ(system->ParticleCount(), 10 + 15);
  EXPECT_FALSE(system->IsEmitting());
  EXPECT_TRUE(system->IsPlaying());  // its particles still live
  system->Clear();
  engine.StepFrames(1);
  EXPECT_FALSE(system->IsPlaying());
}

TEST_F(EmissionTest, ALoopingSystemFiresItsBurstsEveryCycle) {
  Ref<ParticleSystem> system = System();
  system->Main().duration = 0.5f;
  // Bursts fall at 0.1, 0.6 and 1.1 s; the next would come at 1.6 s, after the 1.55 s stepped, so
  // 3 x 4 = 12.
  system->Emission().bursts.push_back({.time = 0.1f, .count = 4});
  system->Play();
  engine.StepFrames(93);  // 1.55 s: three cycles begun, each past 0.1 s
  EXPECT_EQ(system->ParticleCount(), 12);
}

TEST_F(EmissionTest, StopPauseClearAndEmit) {
  Ref<ParticleSystem> system = System();
  system->Main().startSpeed = 6;
  system->Shape().shapeType = ParticleShapeType::Cone;
  // With no angle and no radius, all three start at the origin and fly straight along Z: 10 frames
  // at speed 6 cover 1 unit.
  system->Shape().angle = 0;
  system->Shape().radius = 0;
  system->Emit(3);
  EXPECT_EQ(system->ParticleCount(), 3);
  EXPECT_FALSE(system->IsPlaying());
  engine.StepFrames(10);
  for (const Particle& particle : Read(*system)) {
    EXPECT_EQ(particle.velocity, glm::vec3(0, 0, 6));  // along the cone's axis
    EXPECT_NEAR(particle.position.z, 1, 1e-4f);        // stopped, they still move
  }
  // Pause also holds the particles of a system that never played. Had they moved on, z would be 2
  // after these 10 frames.
  system->Pause();
  engine.StepFrames(10);
  EXPECT_NEAR(Read(*system)[0].position.z, 1, 1e-4f);
  system->Play();
  EXPECT_TRUE(system->IsPlaying());
  system->Stop(true);
  EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(EmissionTest, ParticlesDieAtTheEndOfTheirLifetime) {
  Ref<ParticleSystem> system = System();
  // Each particle draws its own lifetime. After 24 frames some must be gone and some left; after
  // 37 (0.617 s) even the longest, 0.6 s, is over.
  system->Main().startLifetime = ParticleValue::Between(0.2f, 0.6f);
  system->Emit(50);
  for (const Particle& particle : Read(*system)) {
    EXPECT_GE(particle.startLifetime, 0.2f);
    EXPECT_LE(particle.startLifetime, 0.6f);
  }
  engine.StepFrames(24);  // 0.4 s: about half have lived out their lives
  const int left = system->ParticleCount();
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 50);
  engine.StepFrames(13);
  EXPECT_EQ(system->ParticleCount(), 0);
}

TEST(ParticleSeeds, TheSameSeedGivesTheSameParticles) {
  // Builds a fresh engine for each run, so the seed is the one thing that differs between runs.
  // There is no Play call: the system has to start by its default settings.
  const auto run = [](uint64_t seed) {
    Engine engine{{.seed = seed, .echoLog = false}};
    RegisterParticleTypes(engine.Types());
    Ref<ParticleSystem> system =
        World::Of(engine).CreateObject("lava")->AddComponent<ParticleSystem>();
    system->Main().startSpeed = ParticleValue::Between(1, 5);
    system->Main().startSize = ParticleValue::Between(0.5f, 1);
    system->Main().gravityModifier = 1;
    system->Shape().shapeType = ParticleShapeType::Sphere;
    system->Emission().rateOverTime = 200;
    engine.StepFrames(20);
    std::vector<Particle> out(static_cast<size_t>(system->ParticleCount()));
    system->GetParticles(out);
    std::vector<float> values;
    for (const Particle& p : out)
      values.insert(values.end(), {p.position.x, p.position.y, p.velocity.z, p.startSize});
    return values;
  };
  const std::vector<float> first = run(42);
  // Two empty lists would be equal too, so the comparison below means something only once
  // particles exist.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, run(42));
  EXPECT_NE(first, run(43));
}

TEST_F(EmissionTest, ShapesPlaceParticlesWithinThem) {
  const struct {
    ParticleShapeType type;
    // The table holds plain function pointers, so the checks must stay lambdas without captures.
    // They run before a frame is stepped and judge particles as they were born.
    bool (*inside)(const Particle&);
  } cases[] = {
      {ParticleShapeType::Sphere,
       [](const Particle& p) { return glm::length(p.position) <= 2.0f + 1e-4f; }},
      {ParticleShapeType::Hemisphere,
       [](const Particle& p) {
         return glm::length(p.position) <= 2.0f + 1e-4f && p.velocity.z >= 0;
       }},
      {ParticleShapeType::Box,
       [](const Particle& p) {
         return glm::all(glm::lessThanEqual(glm::abs(p.position), glm::vec3(0.5f)));
       }},
      {ParticleShapeType::Circle,
       [](const Particle& p) {
         return p.position.z == 0 && glm::length(p.position) <= 2.0f + 1e-4f;
       }},
      {ParticleShapeType::Cone,
       [](const Particle& p) {
         // The direction may lean at most 30 degrees from Z, so the Z part is at least cos 30,
         // about 0.866, of the speed.
         return p.position.z == 0 && glm::length(p.position) <= 2.0f + 1e-4f &&
                p.velocity.z >= std::cos(glm::radians(30.0f)) * glm::length(p.velocity) - 1e-4f;
       }},
  };
  for (const auto& c : cases) {
    Ref<ParticleSystem> system = System();
    system->Shape().shapeType = c.type;
    system->Shape().radius = 2;
    system->Shape().angle = 30;
    system->Emit(200);
    for (const Particle& particle : Read(*system))
      ASSERT_TRUE(c.inside(particle)) << static_cast<int>(c.type);
  }
}

// Starting at speed 2 for 60 frames, or one second: adding 3 travels 5, a modifier of 10 travels
// 20, and a limit of 1 travels 1.
TEST_F(EmissionTest, VelocityModulesAddScaleAndLimitTheMotion) {
  const struct {
    const char* name;
    void (*set)(ParticleSystem&);
    float travelled;  ///< Along Z in one second, from a start speed of 2.
  } cases[] = {
      {"plain", [](ParticleSystem&) {}, 2},
      {"added",
       [](ParticleSystem& s) {
         s.VelocityOverLifetime().enabled = true;
         s.VelocityOverLifetime().z = 3;
       },
       5},
      {"boosted",
       [](ParticleSystem& s) {
         s.VelocityOverLifetime().enabled = true;
         s.VelocityOverLifetime().speedModifier = 10;
       },
       20},
      {"limited",
       [](ParticleSystem& s) {
         s.LimitVelocityOverLifetime().enabled = true;
         s.LimitVelocityOverLifetime().limit = 1;
       },
       1},
  };
  for (const auto& c : cases) {
    Ref<ParticleSystem> system = System();
    system->Main().startSpeed = 2;
    system->Shape().angle = 0;
    system->Shape().radius = 0;
    c.set(*system);
    system->Emit(1);
    engine.StepFrames(60);
    EXPECT_NEAR(Read(*system).at(0).position.z, c.travelled, 0.05f) << c.name;
  }
}

TEST_F(EmissionTest, LocalParticlesFollowTheirSystemAndWorldOnesStay) {
  for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
    Ref<ParticleSystem> system = System();
    system->Main().simulationSpace = space;
    system->Main().startSpeed = 0;
    // Without a shape or speed the particle is born at the object's origin and stays put, so any
    // shift in X comes from moving the object after Emit.
    system->Shape().enabled = false;
    system->Emit(1);
    system->GetTransform().SetPosition({10, 0, 0});
    engine.StepFrames(2);
    const glm::vec3 where = Read(*system).at(0).position;
    // A local particle's position is relative to the system, so it goes through the transform
    // before the two spaces can be compared.
    const glm::vec3 inWorld =
        space == SimulationSpace::Local ? system->GetTransform().TransformPoint(where) : where;
    EXPECT_NEAR(inWorld.x, space == SimulationSpace::Local ? 10.0f : 0.0f, 1e-4f);
  }
}

TEST_F(EmissionTest, SizeAndColourFollowTheirCurvesOverLifetime) {
  Ref<ParticleSystem> system = System();
  system->Main().startLifetime = 1;
  system->Main().startSize = 2;
  system->SizeOverLifetime().enabled = true;
  // Falls from 1 to 0 over the life: at a quarter it is 0.75, which scales the start size of 2 to
  // 1.5. Green fades along the same line to 0.75.
  system->SizeOverLifetime().size = ParticleValue::OverTime(AnimationCurve::Linear(0, 1, 1, 0));
  system->ColorOverLifetime().enabled = true;
  system->ColorOverLifetime().color =
      ParticleColor::OverTime(Gradient::Blend({1, 1, 1, 1}, {1, 0, 0, 0}));
  system->Emit(1);
  engine.StepFrames(15);  // a quarter of its life
  const Particle particle = Read(*system).at(0);
  EXPECT_NEAR(system->CurrentSize(particle), 1.5f, 0.02f);
  EXPECT_NEAR(system->CurrentColor(particle).g, 0.75f, 0.02f);
}

// A number ignores the random input, a pair uses it to pick between its ends, and a curve is read
// at t: halfway from 0 to 4 is 2, times the multiplier 2 gives 4.
TEST_F(EmissionTest, ContentWritesValuesAsNumbersPairsOrCurves) {
  ReadContext context(engine.Types());
  const struct {
    const char* json;
    float low, high;  ///< Of Evaluate at t = 0.5 with random 0 and 1.
  } cases[] = {
      {"7", 7, 7}, {"[1, 3]", 1, 3}, {R"({"curve": [[0, 0], [1, 4]], "multiplier": 2})", 4, 4}};
  for (const auto& c : cases) {
    ParticleValue value;
    ValueCodec<ParticleValue>::Read(value, *JSONNode::Parse(c.json), context);
    EXPECT_NEAR(value.Evaluate(0.5f, 0), c.low, 1e-4f) << c.json;
    EXPECT_NEAR(value.Evaluate(0.5f, 1), c.high, 1e-4f) << c.json;
    // What Write produces must read back as an equal value, whichever of the three forms it came
    // from.
    ParticleValue again;
    WriteContext writing;
    ValueCodec<ParticleValue>::Read(again, *ValueCodec<ParticleValue>::Write(value, writing),
                                    context);
    EXPECT_EQ(again, value) << c.json;
  }
  ParticleValue value;
  // A misspelt key has to throw rather than leave the value silently at its default.
  EXPECT_THROW(ValueCodec<ParticleValue>::Read(value, *JSONNode::Parse(R"({"curv": []})"), context),
               ContentError);
}

}  // namespace
}  // namespace cf
