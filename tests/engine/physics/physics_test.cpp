/*
 * Builds small scenes of boxes and balls, steps the engine and checks motion, contact calls and
 * spatial queries. PhysicsTest supplies the engine and the helpers; Listen puts a ContactJournal
 * on an object, which appends each call it gets to the fixture's shared `lines`, and Count and
 * Changes read that list back. Contacts arrive while frames are stepped, so a test attaches its
 * journals first and clears `lines` between phases. CastTest adds a fixed row of walls along Z for
 * the ray, sphere and overlap queries, which need no stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace cf {
namespace {

/// Writes every contact it hears as "receiver:call:other".
class ContactJournal : public Component, public ContactReceiver {
 public:
  // The name given here is part of what the log must show when a receiver throws, so the test for
  // that searches for it.
  static void Describe(TypeBuilder<ContactJournal>& type) {
    type.Named("Test.ContactJournal").Base<Component>();
  }
  // Borrowed from the fixture, not owned. While it is null the journal still updates `last` and
  // runs `onEnter` but writes no line.
  std::vector<std::string>* lines = nullptr;
  // Runs after the line is written, so a hook that throws still leaves its "enter" in the journal.
  // Collision and trigger enters share it.
  std::function<void()> onEnter;

  void OnCollisionEnter(const Collision& collision) override {
    Note("enter", collision.object->Name());
    last = collision;
    if (onEnter) onEnter();
  }
  void OnCollisionStay(const Collision& collision) override {
    Note("stay", collision.object->Name());
    last = collision;
  }
  void OnCollisionExit(const Collision& collision) override {
    Note("exit", collision.object->Name());
  }
  void OnTriggerEnter(Collider& other) override {
    Note("trigger-enter", other.Owner().Name());
    if (onEnter) onEnter();
  }
  void OnTriggerStay(Collider& other) override { Note("trigger-stay", other.Owner().Name()); }
  void OnTriggerExit(Collider& other) override { Note("trigger-exit", other.Owner().Name()); }

  // The collision from the latest enter or stay. An exit leaves it as it was, so it can still be
  // inspected after the objects part.
  Collision last;

 private:
  void Note(const char* call, const std::string& other) {
    if (lines) lines->push_back(Owner().Name() + ":" + call + ":" + other);
  }
};

struct PhysicsTest : ::testing::Test {
  // Journals in the engine's world point at this list, so it is declared before the engine and
  // therefore destroyed after it.
  std::vector<std::string> lines;
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  PhysicsWorld& physics = PhysicsWorld::Of(engine);

  PhysicsTest() { RegisterPhysicsTypes(engine.Types()); }

  // `size` is the full edge length, centred on `position`: the usual ground at y = -0.5 with
  // height 1 has its top at y = 0. Without a Rigidbody the box is static.
  Ref<BoxCollider> Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0) {
    Ref<SceneObject> object = world.CreateObject(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    Ref<BoxCollider> box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }
  Ref<SphereCollider> Ball(const std::string& name, glm::vec3 position, float radius,
                           int layer = 0) {
    Ref<SceneObject> object = world.CreateObject(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    Ref<SphereCollider> ball = object->AddComponent<SphereCollider>();
    ball->SetRadius(radius);
    return ball;
  }
  // Adds a new journal to the object that owns `on`, so calling it again gives the same object
  // several receivers.
  Ref<ContactJournal> Listen(Component& on) {
    Ref<ContactJournal> journal = on.Owner().AddComponent<ContactJournal>();
    journal->lines = &lines;
    return journal;
  }
  size_t Count(const std::string& line) const {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
  /// Lines without the stays, in order.
  std::vector<std::string> Changes() const {
    std::vector<std::string> changes;
    // Two patterns are needed, because "gate:trigger-stay:car" does not contain ":stay:".
    for (const std::string& line : lines)
      if (line.find(":stay:") == std::string::npos && line.find("-stay:") == std::string::npos)
        changes.push_back(line);
    return changes;
  }
};

TEST_F(PhysicsTest, ABallFallsOnTheGroundAndRestsOnIt) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  Ref<SphereCollider> ball = Ball("ball", {0, 3, 0}, 0.5f);
  Ref<Rigidbody> body = ball->Owner().AddComponent<Rigidbody>();
  engine.StepFrames(30);  // half a second: still falling, about 1.2 m down
  const float fallen = 3 - ball->GetTransform().Position().y;
  // Half of 9.81 times 0.5 squared is 1.23 m. The tolerance leaves room for physics advancing in
  // fixed steps rather than along the exact curve.
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.5f * 0.5f, 0.15f);
  EXPECT_LT(body->Velocity().y, -4.0f);
  engine.StepFrames(180);
  // Resting means the centre lies one radius, 0.5, above the ground's top at y = 0.
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, CollisionsEnterStayAndExitOnBothSidesInOrder) {
  Ref<BoxCollider> ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  Ref<SphereCollider> ball = Ball("ball", {0, 1, 0}, 0.5f);
  Ref<Rigidbody> body = ball->Owner().AddComponent<Rigidbody>();
  Listen(*ground);
  Ref<ContactJournal> ballJournal = Listen(*ball);
  engine.StepFrames(60);
  EXPECT_EQ(Changes(), (std::vector<std::string>{"ground:enter:ball", "ball:enter:ground"}));
  // The ball drops 0.5 m in about 0.32 s, which leaves some 0.68 s of contact, or about 34 steps
  // of 0.02 s; 10 is a loose lower bound.
  EXPECT_GT(Count("ball:stay:ground"), 10u);
  ASSERT_GT(ballJournal->last.contactCount, 0);
  // A receiver sees the normal pointing from the other object towards itself, and `rigidbody` is
  // that of the other object, hence null here.
  EXPECT_NEAR(ballJournal->last.Contacts()[0].normal.y, 1.0f, 1e-3f);  // pushes the ball up
  EXPECT_EQ(ballJournal->last.rigidbody, nullptr);                     // the ground is static
  EXPECT_EQ(ballJournal->last.self, Ref<Collider>(ball));

  lines.clear();
  // Gravity goes off so that the ball keeps rising once sent up and cannot fall back and add a
  // second enter.
  body->SetUseGravity(false);
  body->SetVelocity({0, 5, 0});
  engine.StepFrames(30);
  EXPECT_EQ(Changes(), (std::vector<std::string>{"ground:exit:ball", "ball:exit:ground"}));
}

TEST_F(PhysicsTest, TriggersReportOverlapsAndPushNothing) {
  Ref<BoxCollider> gate = Box("gate", {0, 0, 5}, {2, 2, 1});
  gate->SetIsTrigger(true);
  Ref<SphereCollider> car = Ball("car", {0, 0, 0}, 0.5f);
  Ref<Rigidbody> body = car->Owner().AddComponent<Rigidbody>();
  // A kinematic body goes where its transform is put, so gravity cannot pull the car off its line
  // through the gate.
  body->SetIsKinematic(true);
  Listen(*gate);
  Listen(*car);
  // 120 moves of 0.1 carry the car from z = 0 to 12, in at one side of the gate and out at the
  // other.
  for (int frame = 0; frame < 120; ++frame) {
    car->GetTransform().Translate({0, 0, 0.1f});
    engine.StepFrames(1);
  }
  EXPECT_EQ(Changes(),
            (std::vector<std::string>{"gate:trigger-enter:car", "car:trigger-enter:gate",
                                      "gate:trigger-exit:car", "car:trigger-exit:gate"}));
  // Overlapping from z = 4 to 6 at 0.1 a step: a stay for about every step in between.
  EXPECT_NEAR(static_cast<double>(Count("gate:trigger-stay:car")), 19, 3);
}

TEST_F(PhysicsTest, AColliderThatLeavesTheWorldWhileTouchingGetsItsExit) {
  Ref<BoxCollider> ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  // Placed with its underside exactly on the ground, so the contact exists within the first few
  // frames.
  Ref<SphereCollider> ball = Ball("ball", {0, 0.5f, 0}, 0.5f);
  ball->Owner().AddComponent<Rigidbody>();
  Listen(*ground);
  engine.StepFrames(5);
  lines.clear();
  // A disabled collider takes no further part in contacts, yet the ground must still hear that
  // this one ended. Only the ground has a journal, so one line is expected.
  ball->SetEnabled(false);
  engine.StepFrames(2);
  EXPECT_EQ(Changes(), (std::vector<std::string>{"ground:exit:ball"}));
}

// Objects made and dropped for other ends (drawing's temporary targets, say) decide which table
// slots later colliders get; the order of contacts in one step must not follow those slots.
TEST(PhysicsContactOrder, FollowsTheCollidersOrderOfMakingWhateverSlotsTheyGot) {
  // Borrows the fixture's helpers outside TEST_F. TestBody is pure virtual in ::testing::Test, so
  // it needs a body before a Run can be made by hand. Each Run() has its own engine and starts
  // with clean tables.
  struct Run : PhysicsTest {
    void TestBody() override {}
    /// Two cars driven into one gate in the same step; with `churn`, an unrelated object made
    /// before the first car and dropped after it hands its slots to the second.
    std::vector<std::string> Entries(bool churn) {
      // Six wide, so cars at x = -2 and x = 2 both pass through it.
      Ref<BoxCollider> gate = Box("gate", {0, 0, 5}, {6, 2, 1});
      gate->SetIsTrigger(true);
      Listen(*gate);
      std::vector<Ref<SceneObject>> scratch;
      for (int made = 0; churn && made < 3; ++made)
        scratch.push_back(world.CreateObject("scratch"));
      Ref<SphereCollider> first = Ball("first", {-2, 0, 0}, 0.5f);
      for (const Ref<SceneObject>& object : scratch) world.Destroy(*object);
      engine.StepFrames(1);
      Ref<SphereCollider> second = Ball("second", {2, 0, 0}, 0.5f);
      // Checks the setup itself: with churn the second car must hold the lower slot, without it
      // the higher one. Otherwise both runs would test the same order and prove nothing.
      EXPECT_EQ(second.Id().slot < first.Id().slot, churn) << "the fixture no longer churns";
      for (const Ref<SphereCollider>& car : {first, second})
        car->Owner().AddComponent<Rigidbody>()->SetIsKinematic(true);
      // Both cars move before the frame is stepped, so they reach the gate at z = 4 together and
      // their enters fall in one step. After 60 frames they are at about z = 6, where the overlap
      // is just ending, so no exits are expected.
      for (int frame = 0; frame < 60; ++frame) {
        for (const Ref<SphereCollider>& car : {first, second})
          car->GetTransform().Translate({0, 0, 0.1f});
        engine.StepFrames(1);
      }
      return Changes();
    }
  };
  const std::vector<std::string> expected{"gate:trigger-enter:first", "gate:trigger-enter:second"};
  EXPECT_EQ(Run().Entries(false), expected);
  EXPECT_EQ(Run().Entries(true), expected);
}

TEST_F(PhysicsTest, AThrowingReceiverIsLoggedAndOthersStillHear) {
  Ref<BoxCollider> ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  // A fall of 0.1 m takes about 0.14 s, so the ball lands within the 10 frames (0.167 s) stepped
  // below.
  Ref<SphereCollider> ball = Ball("ball", {0, 0.6f, 0}, 0.5f);
  ball->Owner().AddComponent<Rigidbody>();
  Ref<ContactJournal> first = Listen(*ground);
  Ref<ContactJournal> second = Listen(*ground);
  Ref<ContactJournal> third = Listen(*ground);
  first->onEnter = [] { throw std::runtime_error("cracked"); };
  // The third journal is destroyed while the enter is still being handed out, so the delivery must
  // notice that it is gone before calling it.
  second->onEnter = [&] { world.Destroy(*third); };  // destroyed before its turn
  std::vector<std::string> errors;
  engine.Logger().AddListener(this, [&](const LogEntry& entry) {
    // Message and stack trace are joined so that the searches below succeed whichever of the two
    // holds the text.
    if (entry.level == LogLevel::Error) errors.push_back(entry.message + " @ " + entry.stackTrace);
  });
  engine.StepFrames(10);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cracked"), std::string::npos);
  EXPECT_NE(errors[0].find("ground (Test.ContactJournal)"), std::string::npos);
  EXPECT_EQ(Count("ground:enter:ball"), 2u);  // the first (which threw) and the second
}

TEST_F(PhysicsTest, LayersThatDoNotCollidePassThroughEachOther) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10}, 12);
  Ref<SphereCollider> ghost = Ball("ghost", {0, 1, 0}, 0.5f, 2);
  ghost->Owner().AddComponent<Rigidbody>();
  // A control on layer 0: it must still land, which shows that only the pair 2 and 12 was switched
  // off.
  Ref<SphereCollider> rock = Ball("rock", {3, 1, 0}, 0.5f, 0);
  rock->Owner().AddComponent<Rigidbody>();
  physics.SetLayerCollision(2, 12, false);
  // Asked with the layers swapped, since the setting has to hold both ways round.
  EXPECT_FALSE(physics.LayersCollide(12, 2));
  engine.StepFrames(60);
  EXPECT_LT(ghost->GetTransform().Position().y, -1.0f);
  EXPECT_NEAR(rock->GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ConstraintsFreezeTheChosenAxes) {
  Ref<SphereCollider> ball = Ball("ball", {0, 5, 0}, 0.5f);
  Ref<Rigidbody> body = ball->Owner().AddComponent<Rigidbody>();
  body->SetConstraints(RigidbodyConstraints::FreezePositionY |
                       RigidbodyConstraints::FreezeRotation);
  // VelocityChange sets the speed without regard to mass: 3 m/s for one second is 3 m along Z, the
  // axis left free. The spin from the torque must be swallowed by FreezeRotation.
  body->AddForce({0, 0, 3}, ForceMode::VelocityChange);
  body->AddTorque({10, 0, 0}, ForceMode::Impulse);
  engine.StepFrames(60);
  EXPECT_FLOAT_EQ(ball->GetTransform().Position().y, 5);
  EXPECT_NEAR(ball->GetTransform().Position().z, 3, 0.1f);
  EXPECT_EQ(body->AngularVelocity(), glm::vec3(0));
}

TEST_F(PhysicsTest, AMovedStaticColliderIsFollowed) {
  Ref<BoxCollider> wall = Box("wall", {0, 0, 5}, {4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The near face lies half the wall's thickness before its centre: 5 - 0.5 = 4.5, and later 8 -
  // 0.5 = 7.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  wall->GetTransform().SetPosition({0, -10, 5});  // sunk out of the way
  // One frame is 0.0167 s, shorter than a fixed step, so two are stepped to be sure that one step
  // runs and picks up the move.
  engine.StepFrames(2);                           // one fixed step of 0.02 s
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  wall->GetTransform().SetPosition({0, 0, 8});
  // Brings the moved wall into the queries at once, with no frame stepped.
  physics.SyncTransforms();
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

// Casts
// --------------------------------------------------------------------------------------------

struct CastTest : PhysicsTest {
  // Along +Z from the origin: a wall at 3, a trigger at 5, a wall on layer 9 at 7, a wall at 9.
  Ref<BoxCollider> near = Box("near", {0, 0, 3}, {2, 2, 0.2f});
  // These initialisers run after the PhysicsTest base is complete, so the types are registered by
  // the time Box adds a collider. Each wall is 0.2 thick, which puts the faces towards the origin
  // at 2.9, 4.9, 6.9 and 8.9.
  Ref<BoxCollider> trigger = Box("trigger", {0, 0, 5}, {2, 2, 0.2f});
  Ref<BoxCollider> layered = Box("layered", {0, 0, 7}, {2, 2, 0.2f}, 9);
  Ref<BoxCollider> far = Box("far", {0, 0, 9}, {2, 2, 0.2f});
  CastTest() { trigger->SetIsTrigger(true); }

  static std::vector<std::string> Names(std::span<const RaycastHit> hits) {
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(hit.collider->Owner().Name());
    return names;
  }
};

TEST_F(CastTest, RaysListHitsNearestFirstUnderMaskAndTriggerChoice) {
  RaycastHit hits[8];
  const struct {
    uint32_t mask;
    QueryTriggers triggers;
    std::vector<std::string> names;
  } cases[] = {
      {kAllLayers, QueryTriggers::Ignore, {"near", "layered", "far"}},
      {kAllLayers, QueryTriggers::Collide, {"near", "trigger", "layered", "far"}},
      {~LayerBit(9), QueryTriggers::Collide, {"near", "trigger", "far"}},
      {LayerBit(9), QueryTriggers::Ignore, {"layered"}},
  };
  for (const auto& c : cases) {
    // The direction has length 2 on purpose: it must list the same hits as a unit vector would.
    const int count = physics.Raycast({0, 0, 0}, {0, 0, 2}, hits, 100, c.mask, c.triggers);
    EXPECT_EQ(Names(std::span(hits, static_cast<size_t>(count))), c.names);
  }
  // With mask and trigger choice left out, all layers count and triggers are skipped, which leaves
  // three of the four.
  const int count = physics.Raycast({0, 0, 0}, {0, 0, 1}, hits, 100);
  ASSERT_EQ(count, 3);
  EXPECT_NEAR(hits[0].distance, 2.9f, 1e-3f);
  EXPECT_NEAR(hits[0].point.z, 2.9f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.z, -1, 1e-3f);
  // Within 5 units lies "near" at 2.9 and the skipped trigger; "layered" starts at 6.9.
  EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1}, hits, 5), 1);  // the distance limits
}

TEST_F(CastTest, ABufferSmallerThanTheHitsKeepsTheNearest) {
  RaycastHit two[2];
  // From the far side, so that Bullet does not meet them nearest first.
  const int count = physics.Raycast({0, 0, 12}, {0, 0, -1}, two, 100);
  EXPECT_EQ(Names(std::span(two, static_cast<size_t>(count))),
            (std::vector<std::string>{"far", "layered"}));
  const int reversed = physics.Raycast({0, 0, 0}, {0, 0, 1}, two, 100);
  EXPECT_EQ(Names(std::span(two, static_cast<size_t>(reversed))),
            (std::vector<std::string>{"near", "layered"}));
  RaycastHit nearest;
  ASSERT_TRUE(physics.Raycast({0, 0, 12}, {0, 0, -1}, nearest));
  EXPECT_EQ(nearest.collider, Ref<Collider>(far));
}

TEST_F(CastTest, ASphereCastCountsWhatItStartsInAtDistanceZero) {
  RaycastHit hits[8];
  // A ball of radius 0.5 at z = 2.7 overlaps "near" (from 2.9) already.
  const int count = physics.SphereCast({0, 0, 2.7f}, 0.5f, {0, 0, 1}, hits, 100);
  EXPECT_EQ(Names(std::span(hits, static_cast<size_t>(count))),
            (std::vector<std::string>{"near", "layered", "far"}));
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_NEAR(hits[0].point.z, 2.9f, 1e-3f);
  // From the wall's face at 6.9, take the radius 0.5 and the start 2.7: the ball travels 3.7
  // before it touches.
  EXPECT_NEAR(hits[1].distance, 7 - 0.1f - 0.5f - 2.7f, 0.02f);
  // A short cast down, as the spreading fire makes: only what it starts in.
  EXPECT_EQ(physics.SphereCast({0, 0, 5}, 0.5f, {0, -1, 0}, hits, 0.1f), 0);
  const int withTrigger = physics.SphereCast({0, 0, 5}, 0.5f, {0, -1, 0}, hits, 0.1f, kAllLayers,
                                             QueryTriggers::Collide);
  EXPECT_EQ(Names(std::span(hits, static_cast<size_t>(withTrigger))),
            (std::vector<std::string>{"trigger"}));
}

TEST_F(CastTest, OverlapSphereFindsEachColliderOnce) {
  Ref<Collider> found[8];
  // The sphere spans z = 2.8 to 5.2, reaching "near" and the trigger but not "layered" at 6.9.
  const int count =
      physics.OverlapSphere({0, 0, 4}, 1.2f, found, kAllLayers, QueryTriggers::Collide);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(found[i]->Owner().Name());
  // Sorted because an overlap has no nearest-first order to rely on.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"near", "trigger"}));
  EXPECT_EQ(physics.OverlapSphere({0, 0, 4}, 1.2f, found), 1);
  // A radius of 0.5 spans 3.5 to 4.5, the gap between "near" and the trigger.
  EXPECT_EQ(physics.OverlapSphere({0, 0, 4}, 0.5f, found), 0);
}

TEST_F(PhysicsTest, CollidersReportBoundsAndClosestPoints) {
  Ref<BoxCollider> box = Box("box", {1, 2, 3}, {2, 4, 6});
  box->GetTransform().SetLocalScale({2, 1, 1});
  // Scale counts: width 2 at scale 2 is 4, so the face towards +X is at 1 + 2 = 3. A point inside
  // the box is its own closest point.
  EXPECT_EQ(box->Bounds().Size(), glm::vec3(4, 4, 6));
  EXPECT_EQ(box->ClosestPoint({10, 2, 3}), glm::vec3(3, 2, 3));
  EXPECT_EQ(box->ClosestPoint({1, 2, 3}), glm::vec3(1, 2, 3));
  Ref<SphereCollider> ball = Ball("ball", {0, 0, 0}, 1);
  EXPECT_EQ(ball->ClosestPoint({0, 5, 0}), glm::vec3(0, 1, 0));

  Ref<SceneObject> rampObject = world.CreateObject("ramp");
  rampObject->GetTransform().SetPosition({20, 0, 0});
  Ref<MeshCollider> ramp = rampObject->AddComponent<MeshCollider>();
  // Vertices are in the object's own space, so the object at x = 20 moves the corner at 4 to 24.
  // The query point (21, 3, 1) is (1, 3, 1) there, above the inside of the triangle, and drops
  // straight to y = 0.
  const glm::vec3 vertices[] = {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}};
  const uint32_t indices[] = {0, 1, 2};
  ramp->SetTriangles(vertices, indices);
  EXPECT_EQ(ramp->ClosestPoint({21, 3, 1}), glm::vec3(21, 0, 1));
  EXPECT_EQ(ramp->Bounds().Max(), glm::vec3(24, 0, 4));
  RaycastHit hit;
  // By the right-hand rule this winding faces down, and the ray from above must hit it all the
  // same.
  ASSERT_TRUE(physics.Raycast({21, 5, 1}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, Ref<Collider>(ramp));
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
}

}  // namespace
}  // namespace cf
