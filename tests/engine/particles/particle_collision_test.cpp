/*
 * Checks how particles meet colliders, on two levels. The first tests query CollisionGrid directly
 * over a random city and compare it with Bullet, with its own slower walk over the shapes, and
 * with a whole particle step. The others place a few particles by hand through SetParticles, step
 * frames and compare positions, velocities and contact events with values worked out from the
 * geometry. Those values rest on a frame of 1/60 s and on a particle's radius being half its size,
 * so that a particle of size 0.2 stops with its centre 0.1 from a surface.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/particles/collision_grid.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_world.h"
#include "engine/particles/register_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_types.h"
#include "engine/scene/world.h"
#include "support/lava_scene.h"

namespace cf {
namespace {

using test::LavaScene;
using test::LavaTarget;

struct ParticleTest : ::testing::Test {
  // The fixed seed makes the random cities and segments the same on every run. The engine comes
  // first among the members because the references below are taken from it.
  Engine engine{{.seed = 7, .echoLog = false}};
  World& world = World::Of(engine);
  PhysicsWorld& physics = PhysicsWorld::Of(engine);
  ParticleWorld& particles = ParticleWorld::Of(engine);

  // The component types are registered here, before a test body adds its first component.
  ParticleTest() {
    RegisterPhysicsTypes(engine.Types());
    RegisterParticleTypes(engine.Types());
  }

  Ref<BoxCollider> Box(glm::vec3 position, glm::vec3 size, int layer = 0) {
    Ref<SceneObject> object = world.CreateObject("box");
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    Ref<BoxCollider> box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }
  /// A flat ground at height 0 from -50 to 50.
  Ref<MeshCollider> Ground() {
    Ref<SceneObject> object = world.CreateObject("ground");
    Ref<MeshCollider> ground = object->AddComponent<MeshCollider>();
    const glm::vec3 corners[] = {{-50, 0, -50}, {50, 0, -50}, {-50, 0, 50}, {50, 0, 50}};
    // Both triangles are wound to face up. For 0, 2, 1 the edges from the first corner are (0, 0,
    // 100) and (100, 0, 0), whose cross product points along +Y.
    const uint32_t triangles[] = {0, 2, 1, 1, 2, 3};
    ground->SetTriangles(corners, triangles);
    ground->SetGround(true);
    return ground;
  }
  /// A system in world space that emits nothing by itself and collides.
  Ref<ParticleSystem> System(float size = 0.2f) {
    Ref<ParticleSystem> system = world.CreateObject("lava")->AddComponent<ParticleSystem>();
    system->Main().simulationSpace = SimulationSpace::World;
    system->Main().startSize = size;
    system->Main().playOnAwake = false;
    // With emission off, the particles are just those a test sets, so index 0 is the one it
    // placed.
    system->Emission().enabled = false;
    system->Collision().enabled = true;
    // Without bounce a particle stays at the wall it meets, which RunnerTravel relies on: a
    // rebound would change the distance it reads.
    system->Collision().bounce = 0;
    system->Collision().sendCollisionMessages = true;
    return system;
  }
  static Particle At(glm::vec3 position, glm::vec3 velocity, float size = 0.2f) {
    Particle particle;
    particle.position = position;
    particle.velocity = velocity;
    // Long enough that no particle expires in the middle of a test.
    particle.startLifetime = particle.remainingLifetime = 100;
    particle.startSize = size;
    return particle;
  }
  std::vector<Particle> Read(ParticleSystem& system) {
    std::vector<Particle> out(static_cast<size_t>(system.ParticleCount()));
    system.GetParticles(out);
    return out;
  }
  /// Where a single particle sent along x from the origin at 1 m a frame is after ten frames.
  float RunnerTravel(ParticleSystem& system) {
    // Free flight gives 10 after ten frames. A wall 1 thick centred at x = 5 has its near face at
    // 4.5 and stops the centre at 4.5 - 0.1 = 4.4.
    const Particle runner = At({0, 0, 0}, {60, 0, 0});
    system.SetParticles(std::span(&runner, 1));
    engine.StepFrames(10);
    return Read(system).at(0).position.x;
  }
};

TEST_F(ParticleTest, GridHitsAgreeWithBulletOnARandomCity) {
  // Rays: particles of no size, so that the grid's widened boxes are the boxes themselves.
  LavaScene scene = LavaScene::Build(world, {.boxes = 300, .particles = 0, .area = 120});
  const CollisionGrid& grid = particles.Grid();
  Random& random = engine.Rand();
  int compared = 0;
  for (int i = 0; i < 4000; ++i) {
    const glm::vec3 from(random.Range(-60.0f, 60.0f), random.Range(0.5f, 25.0f),
                         random.Range(-60.0f, 60.0f));
    const glm::vec3 to = from + glm::vec3(random.Range(-20.0f, 20.0f), random.Range(-5.0f, 5.0f),
                                          random.Range(-20.0f, 20.0f));
    CollisionGrid::Hit ours;
    // Radius 0 makes the sweep a ray. The same layer is left out here and in the raycast, so both
    // look at the same set of colliders.
    const bool oursMet = grid.Sweep(from, to, 0, ~LayerBit(12), ours);
    RaycastHit bullet;
    // The raycast takes a direction and a length instead of an end point; this length makes it
    // cover the same segment as the sweep.
    const float length = glm::length(to - from);
    const bool bulletMet = physics.Raycast(from, to - from, bullet, length, ~LayerBit(12));
    if (oursMet && ours.fraction == 0) continue;  // starts inside: Bullet's rays see nothing
    ASSERT_EQ(oursMet, bulletMet) << "segment " << i;
    // The assertion above has settled that both agree, so here neither met anything.
    if (!oursMet) continue;
    ++compared;
    EXPECT_EQ(particles.ColliderOf(ours.shape), bullet.collider) << "segment " << i;
    EXPECT_LT(glm::length(ours.point - bullet.point), 5e-3f) << "segment " << i;
    EXPECT_GT(glm::dot(ours.normal, bullet.normal), 0.999f) << "segment " << i;
  }
  // Guards against passing on an empty comparison, as when nearly every segment misses.
  EXPECT_GT(compared, 500);
}

TEST_F(ParticleTest, GridSweepsAgreeWithBulletSweepsOnFaces) {
  LavaScene scene = LavaScene::Build(world, {.boxes = 300, .particles = 0, .area = 120});
  const CollisionGrid& grid = particles.Grid();
  Random& random = engine.Rand();
  const float radius = 0.3f;
  int faces = 0;
  for (int i = 0; i < 3000; ++i) {
    const glm::vec3 from(random.Range(-60.0f, 60.0f), random.Range(1.0f, 25.0f),
                         random.Range(-60.0f, 60.0f));
    const glm::vec3 to = from + glm::vec3(random.Range(-20.0f, 20.0f), random.Range(-5.0f, 5.0f),
                                          random.Range(-20.0f, 20.0f));
    CollisionGrid::Hit ours;
    if (!grid.Sweep(from, to, radius, ~LayerBit(12), ours) || ours.fraction == 0) continue;
    // A widened box is exact where the ball meets a face squarely: the centre then lies off one
    // face only. At edges and corners it reaches a little farther than the true ball.
    const CollisionGrid::Shape& shape = grid.Shapes()[static_cast<size_t>(ours.shape)];
    // `ours.point` is the ball's centre at the contact, not the spot where it touches the box.
    const glm::vec3 offset = ours.point - shape.center;
    int outside = 0;
    // Counts the box axes along which the centre lies beyond the half extent: one means over a
    // face, two an edge, three a corner. With half extents of 1 and radius 0.3, (1.3, 0.5, 0)
    // counts one and is compared, while (1.3, 1.2, 0) counts two and is skipped. The small margin
    // keeps rounding from counting a centre that is level with a side.
    for (int axis = 0; axis < 3; ++axis)
      outside += std::abs(glm::dot(offset, shape.axes[axis])) > shape.half[axis] + 1e-4f;
    if (outside != 1) continue;
    ++faces;
    RaycastHit hits[1];
    const float length = glm::length(to - from);
    ASSERT_EQ(physics.SphereCast(from, radius, to - from, hits, length, ~LayerBit(12)), 1)
        << "segment " << i;
    EXPECT_EQ(particles.ColliderOf(ours.shape), hits[0].collider) << "segment " << i;
    // The cast gives the distance travelled, so the ball's centre is found by walking that far
    // from the start. This makes it comparable with the grid's point.
    const glm::vec3 centre = from + glm::normalize(to - from) * hits[0].distance;
    EXPECT_LT(glm::length(ours.point - centre), 0.01f) << "segment " << i;
  }
  EXPECT_GT(faces, 300);
}

// Sweep may answer early from the clearance map, while SweepShapes goes through the shapes
// themselves. If the map called a place clear that is not, the two would disagree.
TEST_F(ParticleTest, TheClearanceLookNeverHidesAHitAndFollowsMovedBoxes) {
  LavaScene scene = LavaScene::Build(world, {.boxes = 300, .particles = 0, .area = 120});
  Random& random = engine.Rand();
  const auto compare = [&](const char* when) {
    // Fetched on each call, as the second comparison comes after the colliders have been followed
    // to their new places.
    const CollisionGrid& grid = particles.Grid();
    int met = 0;
    for (int i = 0; i < 20000; ++i) {
      // Slow particles close to the ground, as lava mostly is: the ones the look answers for.
      const glm::vec3 from(random.Range(-64.0f, 64.0f), random.Range(0.0f, 3.0f),
                           random.Range(-64.0f, 64.0f));
      const glm::vec3 to =
          from + glm::vec3(random.Range(-0.2f, 0.2f), -0.01f, random.Range(-0.2f, 0.2f));
      const float radius = random.Range(0.0f, 0.2f);
      CollisionGrid::Hit looked, walked;
      const bool lookedMet = grid.Sweep(from, to, radius, kAllLayers, looked);
      ASSERT_EQ(lookedMet, grid.SweepShapes(from, to, radius, kAllLayers, walked))
          << when << ", segment " << i;
      if (!lookedMet) continue;
      ++met;
      // Both must name the same shape, not merely agree that something was hit.
      EXPECT_EQ(looked.shape, walked.shape) << when << ", segment " << i;
    }
    EXPECT_GT(met, 100) << when;
  };
  compare("as built");
  // Some buildings move and turn: the map takes them off and puts them back.
  for (size_t b = 0; b < 40; ++b) {
    Transform& transform = scene.boxes[b]->GetTransform();
    transform.SetPosition(transform.Position() +
                          glm::vec3(random.Range(-3.0f, 3.0f), 0, random.Range(-3.0f, 3.0f)));
    transform.SetEulerAngles({0, random.Range(0.0f, 90.0f), 0});
  }
  // No frame is stepped here to carry the moves over, so it is done by hand: first the physics
  // takes the new transforms, then the particles follow its colliders. Without this the second
  // comparison would run on the old places.
  physics.SyncTransforms();
  particles.FollowColliders();
  compare("after moves");
}

TEST_F(ParticleTest, AStepOverACityMatchesEachParticleSweptAlone) {
  // Enough particles for the step to take them in many blocks, each particle checked against
  // the grid's own queries for it alone.
  LavaScene scene = LavaScene::Build(world, {.boxes = 150, .particles = 3000, .area = 120});
  const CollisionGrid& grid = particles.Grid();
  const float seconds = 1.0f / 60;
  for (int frame = 0; frame < 20; ++frame) particles.Step(seconds);  // settled, rolling and piled
  // The state that the checked step starts from. The expected results are worked out from it with
  // the same grid, whose boxes do not move in this test.
  const std::vector<Particle> before = Read(*scene.lava);
  particles.Step(seconds);
  const std::vector<Particle> after = Read(*scene.lava);
  ASSERT_EQ(after.size(), before.size());
  std::map<uint64_t, int> expected;  // contacts for each object, by its generation
  int ground = 0, unsure = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const float radius = before[i].startSize / 2;
    // Gravity goes into the velocity first, and the new velocity then moves the particle. From
    // rest, a frame at 9.81 m/s² gives 0.1635 m/s and a drop of about 0.0027 m.
    const glm::vec3 velocity = before[i].velocity + physics.Gravity() * seconds;
    const glm::vec3 to = before[i].position + velocity * seconds;
    CollisionGrid::Hit hit;
    // The order matters: boxes are swept along the whole path, and only a particle that met none
    // is tested against the ground, at the end of its move.
    if (grid.Sweep(before[i].position, to, radius, kAllLayers, hit)) {
      ++expected[particles.TargetObject(hit.target).generation];
      // Where the box put it, though the ground may lift it from there.
      const glm::vec3 off = after[i].position - hit.point;
      // Height is left out of the comparison, since a lift by the ground changes y.
      EXPECT_LT(glm::length(glm::vec2(off.x, off.z)), 3e-3f) << "particle " << i;
      // A particle that met a box may have touched the ground as well, which this loop does not
      // work out. It widens the upper bound on ground contacts below.
      ++unsure;
    } else if (grid.HitGround(to, radius, kAllLayers, hit)) {
      ++ground;
      EXPECT_LT(glm::length(after[i].position - hit.point), 3e-3f) << "particle " << i;
    } else {
      // Compared exactly: a particle that meets nothing must end at the very position this
      // arithmetic gives.
      EXPECT_EQ(after[i].position, to) << "particle " << i;
    }
  }
  // Has to come before the loop below, whose lookups with [] add a zero entry for each box that
  // was not hit.
  EXPECT_GT(expected.size(), 10u);
  EXPECT_GT(ground, 2000);
  for (const Ref<BoxCollider>& box : scene.boxes)
    EXPECT_EQ(scene.lava->CollisionEventCount(box->Owner()),
              expected[box->Owner().Id().generation]);
  const int grounded = scene.lava->CollisionEventCount(scene.ground->Owner());
  // Each sure ground contact must be reported, and at most one more for each particle that met a
  // box.
  EXPECT_GE(grounded, ground);
  EXPECT_LE(grounded, ground + unsure);
  std::vector<ParticleCollisionEvent> events(static_cast<size_t>(grounded));
  ASSERT_EQ(scene.lava->GetCollisionEvents(scene.ground->Owner(), events), grounded);
  for (const ParticleCollisionEvent& event : events) {
    ASSERT_EQ(event.collider, Ref<Collider>(scene.ground));
    EXPECT_NEAR(event.intersection.y - 0.3f,
                LavaScene::GroundHeight(event.intersection.x, event.intersection.z), 0.05f);
  }
}

// Bounce scales the speed back off the surface, then dampen takes its share of the whole velocity.
// In the last case (2, -4) becomes (2, 4) and, less a quarter, (1.5, 3).
TEST_F(ParticleTest, BounceAndDampenShapeTheVelocityAtAContact) {
  Ground();
  const struct {
    float bounce, dampen;
    glm::vec3 after;
  } cases[] = {
      {0, 0, {2, 0, 0}},         // rolls on
      {0.5f, 0, {2, 2, 0}},      // half the fall comes back up
      {1, 0.25f, {1.5f, 3, 0}},  // friction takes a quarter of it all
  };
  for (const auto& c : cases) {
    Ref<ParticleSystem> system = System();
    system->Collision().bounce = c.bounce;
    system->Collision().dampen = c.dampen;
    // At 4 m/s the fall covers 0.067 m in a frame, from 0.15 to 0.083. That is below the resting
    // height of 0.1, so the contact comes within the single frame stepped.
    const Particle falling = At({0, 0.15f, 0}, {2, -4, 0});
    system->SetParticles(std::span(&falling, 1));
    engine.StepFrames(1);
    const Particle after = Read(*system).at(0);
    EXPECT_NEAR(after.velocity.x, c.after.x, 1e-4f) << c.bounce << " " << c.dampen;
    EXPECT_NEAR(after.velocity.y, c.after.y, 1e-4f) << c.bounce << " " << c.dampen;
    EXPECT_NEAR(after.position.y, 0.1f, 2e-3f);  // resting on the ground by its radius
    world.Destroy(system->Owner());
  }
}

TEST_F(ParticleTest, AFastParticleNeverPassesAThinWall) {
  Box({10, 0, 0}, {0.05f, 10, 10});
  Ref<ParticleSystem> system = System();
  system->Collision().bounce = 1;
  // The first move would end at x = 50, far behind a wall 0.05 thick. Testing only the end of the
  // move would miss it; the whole path has to be swept.
  const Particle bullet = At({0, 0, 0}, {3000, 0, 0});  // 50 m a frame
  system->SetParticles(std::span(&bullet, 1));
  for (int frame = 0; frame < 10; ++frame) {
    engine.StepFrames(1);
    // The near face is at 9.975 and the radius takes off 0.1, so the centre may reach 9.875, plus
    // a little tolerance.
    ASSERT_LT(Read(*system).at(0).position.x, 10 - 0.025f - 0.1f + 1e-3f) << "frame " << frame;
  }
}

TEST_F(ParticleTest, MovedAndSunkCollidersAreFollowed) {
  Ref<BoxCollider> wall = Box({5, 0, 0}, {1, 4, 4});
  Ref<ParticleSystem> system = System();
  // Each call sends the same runner off from the origin again, and the frames it steps also have
  // to pick up the collider's latest change.
  const auto travel = [&] { return RunnerTravel(*system); };
  EXPECT_NEAR(travel(), 4.4f, 0.01f);
  wall->GetTransform().SetPosition({5, -30, 0});  // the building sank
  EXPECT_NEAR(travel(), 10, 0.01f);
  wall->GetTransform().SetPosition({8, 0, 0});  // and rose elsewhere
  // The wall's near face is now at 7.5, less the radius of 0.1.
  EXPECT_NEAR(travel(), 7.4f, 0.01f);
  wall->SetIsTrigger(true);  // lava passes through triggers
  EXPECT_NEAR(travel(), 10, 0.01f);
}

TEST_F(ParticleTest, ACollidersPoseFollowsItsParentsAndItsOwnMoves) {
  Ref<SceneObject> street = world.CreateObject("street");
  Ref<BoxCollider> wall = Box({5, 0, 0}, {1, 4, 4});
  wall->GetTransform().SetParent(street->TransformRef());
  Ref<ParticleSystem> system = System();
  const auto travel = [&] { return RunnerTravel(*system); };
  EXPECT_NEAR(travel(), 4.4f, 0.01f);
  street->GetTransform().SetPosition({3, 0, 0});  // the wall goes with its street
  // The wall keeps its place relative to the street, so it stands at 5 + 3 = 8 and stops the
  // runner at 7.4.
  EXPECT_NEAR(travel(), 7.4f, 0.01f);
  street->GetTransform().SetPosition({3, 0, 0});  // set again where it was: still there
  EXPECT_NEAR(travel(), 7.4f, 0.01f);
  wall->GetTransform().SetLocalPosition({0, 0, 0});  // then the wall on its own
  // Local zero puts the wall at the street's own x = 3: its face is at 2.5, and the centre stops
  // at 2.4.
  EXPECT_NEAR(travel(), 2.4f, 0.01f);
  street->GetTransform().SetEulerAngles({0, 90, 0});  // turned off the runner's path
  // The turned street's x axis runs along the world's z, so this stands 5 m to the side and leaves
  // the path free.
  wall->GetTransform().SetLocalPosition({5, 0, 0});
  EXPECT_NEAR(travel(), 10, 0.01f);
}

TEST_F(ParticleTest, AColliderMovedOntoAParticlePushesItOut) {
  Ref<BoxCollider> wall = Box({0, 0, 20}, {2, 2, 2});
  Ref<ParticleSystem> system = System();
  const Particle resting = At({0.8f, 0, 0}, {0, 0, 0});
  system->SetParticles(std::span(&resting, 1));
  // Steps once with the wall far off, so that its arrival is a move to be followed and not its
  // first pose.
  engine.StepFrames(1);
  wall->GetTransform().SetPosition({0, 0, 0});  // now around the particle, nearest its +X face
  engine.StepFrames(2);
  // The box reaches from -1 to 1. The particle at 0.8 is 0.2 from the +X face and 1 from the
  // nearest of the others, so it leaves through +X and ends clear by its radius.
  EXPECT_NEAR(Read(*system).at(0).position.x, 1 + 0.1f, 2e-3f);
}

TEST_F(ParticleTest, EachObjectHearsOnceAFrameAndReadsEveryContact) {
  Ref<BoxCollider> big = Box({5, 0, 0}, {1, 10, 10});
  Ref<BoxCollider> small = Box({0, 0, 5}, {1, 1, 1});
  Ref<LavaTarget> bigTarget = big->Owner().AddComponent<LavaTarget>();
  Ref<LavaTarget> smallTarget = small->Owner().AddComponent<LavaTarget>();
  Ref<ParticleSystem> system = System();
  int raised = 0;
  system->collided.Add(this, [&](ParticleSystem&, SceneObject&) { ++raised; });
  std::vector<Particle> many;
  // Spreads the particles over y from -3 to 3 and z from -3 to 4, all within the big box's face,
  // which reaches from -5 to 5. From x = 4 they meet it at 4.4 in the first frame.
  for (int i = 0; i < 50; ++i)
    many.push_back(
        At({4, static_cast<float>(i % 7) - 3, static_cast<float>(i / 7) - 3}, {60, 0, 0}));
  for (int i = 0; i < 3; ++i) many.push_back(At({static_cast<float>(i) * 0.2f, 0, 4}, {0, 0, 60}));
  system->SetParticles(many);
  engine.StepFrames(1);
  EXPECT_EQ(bigTarget->notifications, 1);
  EXPECT_EQ(bigTarget->events, 50);
  EXPECT_EQ(smallTarget->notifications, 1);
  EXPECT_EQ(smallTarget->events, 3);
  // Once for each object hit, not once for each of the 53 contacts.
  EXPECT_EQ(raised, 2);
  ParticleCollisionEvent events[100];
  ASSERT_EQ(system->GetCollisionEvents(big->Owner(), events), 50);
  EXPECT_EQ(events[0].collider, Ref<Collider>(big));
  EXPECT_NEAR(events[0].normal.x, -1, 1e-5f);
  // The event keeps the velocity from before the contact, though with no bounce the particle
  // itself has lost it.
  EXPECT_NEAR(events[0].velocity.x, 60, 1e-3f);
  // A span too short for all contacts is filled, and the result is the number written, not the 50
  // there are.
  EXPECT_EQ(system->GetCollisionEvents(big->Owner(), std::span(events, 10)), 10);
  EXPECT_EQ(system->CollisionEventCount(small->Owner()), 3);
}

TEST_F(ParticleTest, TheCollisionMaskChoosesTheLayersMet) {
  Box({5, 0, 0}, {1, 4, 4}, 11);
  Ref<ParticleSystem> system = System();
  const Particle runner = At({0, 0, 0}, {60, 0, 0});
  for (auto [mask, stops] : {std::pair(kAllLayers, true), std::pair(~LayerBit(11), false),
                             std::pair(LayerBit(11), true)}) {
    system->Collision().collidesWith = mask;
    system->SetParticles(std::span(&runner, 1));
    engine.StepFrames(10);
    // Stopped, the runner stands at 4.4; let through, it reaches 10. Any bound between the two
    // would tell them apart.
    EXPECT_EQ(Read(*system).at(0).position.x < 5, stops) << mask;
  }
}

TEST_F(ParticleTest, ParticlesRollOnTheGroundAndHitItsObject) {
  Ref<MeshCollider> ground = Ground();
  Ref<LavaTarget> target = ground->Owner().AddComponent<LavaTarget>();
  Ref<ParticleSystem> system = System();
  // Gravity presses the particle down in every frame. That renews the contact, and so gives the 60
  // notifications expected for 60 frames.
  system->Main().gravityModifier = 1;
  system->Collision().dampen = 0.01f;
  const Particle rolling = At({0, 0.1f, 0}, {3, 0, 0});
  system->SetParticles(std::span(&rolling, 1));
  engine.StepFrames(60);
  const Particle after = Read(*system).at(0);
  EXPECT_NEAR(after.position.y, 0.1f, 2e-3f);
  // One second at 3 m/s would cover 3 m without friction. Losing a hundredth of the speed at each
  // contact leaves more than 1.5 m.
  EXPECT_GT(after.position.x, 1.5f);
  EXPECT_LT(after.velocity.x, 3);  // friction
  EXPECT_EQ(target->notifications, 60);
}

TEST_F(ParticleTest, AGroundWithoutTrianglesHoldsNothingUp) {
  Ref<SceneObject> object = world.CreateObject("ground");
  Ref<MeshCollider> ground = object->AddComponent<MeshCollider>();
  ground->SetGround(true);  // before any mesh is given
  Ref<ParticleSystem> system = System();
  system->Main().gravityModifier = 1;
  const Particle falling = At({0, 0.1f, 0}, {0, 0, 0});
  system->SetParticles(std::span(&falling, 1));
  // Twelve frames of free fall cover about 0.21 m, so from 0.1 the particle ends near -0.11. A
  // ground that held it would keep it at 0.1.
  engine.StepFrames(12);
  EXPECT_LT(Read(*system).at(0).position.y, 0);
  EXPECT_EQ(system->CollisionEventCount(*object), 0);
}

TEST_F(ParticleTest, GroundContactsAreReadLikeOthers) {
  Ref<MeshCollider> ground = Ground();
  Ref<BoxCollider> wall = Box({5, 1, 0}, {1, 2, 4});
  Ref<ParticleSystem> system = System();
  system->Main().gravityModifier = 1;
  // Contacts that may cost lifetime take the step's general way over the ground.
  for (const float lifetimeLoss : {0.0f, 1e-4f}) {
    SCOPED_TRACE(lifetimeLoss);
    system->Collision().lifetimeLoss = lifetimeLoss;
    // The first and last roll on the ground. The middle one starts at 0.5, too high to touch the
    // ground, and runs into the wall, so the ground has two contacts and the wall one.
    const Particle particles[] = {At({0, 0.1f, 0}, {3, 0, 0}), At({4.3f, 0.5f, 0}, {60, 0, 0}),
                                  At({-2, 0.1f, 1}, {0, 0, -3})};
    system->SetParticles(particles);
    engine.StepFrames(1);
    const float fall = -9.81f / 60;  // the velocity gravity adds in a frame
    ParticleCollisionEvent events[4];
    ASSERT_EQ(system->CollisionEventCount(ground->Owner()), 2);
    ASSERT_EQ(system->GetCollisionEvents(ground->Owner(), events), 2);
    for (const ParticleCollisionEvent& event : std::span(events, 2)) {
      EXPECT_EQ(event.collider, Ref<Collider>(ground));
      EXPECT_NEAR(event.normal.y, 1, 1e-5f);
      EXPECT_NEAR(event.intersection.y, 0.1f, 1e-4f);  // on the ground by its radius
      // The fall gained in this frame is in the event's velocity, though the contact then stops
      // it.
      EXPECT_NEAR(event.velocity.y, fall, 1e-3f);
    }
    // Events keep the order of the particles: the first roller, then the last, with the wall's
    // contact left out between them.
    EXPECT_NEAR(events[0].velocity.x, 3, 1e-4f);
    EXPECT_NEAR(events[1].velocity.z, -3, 1e-4f);
    ASSERT_EQ(system->GetCollisionEvents(wall->Owner(), events), 1);
    EXPECT_EQ(events[0].collider, Ref<Collider>(wall));
    EXPECT_NEAR(events[0].normal.x, -1, 1e-5f);

    // The next frame holds its own contacts only: those two fly now, and another rolls.
    const Particle next[] = {At({0, 5, 0}, {3, 0, 0}), At({-3, 0.1f, -1}, {2, 0, 0}),
                             At({-2, 5, 1}, {0, 0, -3})};
    system->SetParticles(next);
    engine.StepFrames(1);
    ASSERT_EQ(system->GetCollisionEvents(ground->Owner(), events), 1);
    // The contact lies where the frame's move ends: -3 + 2/60, about -2.967.
    EXPECT_NEAR(events[0].intersection.x, -3 + 2.0f / 60, 1e-4f);
    EXPECT_NEAR(events[0].velocity.x, 2, 1e-4f);
  }
}

}  // namespace
}  // namespace cf
