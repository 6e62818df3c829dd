/*
 * Drives colliders into and out of contact with objects that carry a forwarder, and compares the
 * events it raises with an expected list. In the trigger tests the fixture's listeners append
 * lines to one shared log, Drive moves the cars and steps the engine, and Changes strips the
 * stays, whose number depends on the frame count. The collision test builds its own scene, where a
 * ball falls under the simulation instead of being moved by hand. Both kinds of forwarder are also
 * disabled during a contact, which has to end that contact for the listeners.
 */
#include "framework/contact_forwarders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/register_types.h"
#include "engine/physics/rigidbody.h"
#include "framework/register_types.h"

namespace cf {
namespace {

/// A gate (a trigger box at z = 5) with a forwarder, and cars driven through it along z.
struct TriggerForwarderTest : ::testing::Test {
  std::vector<std::string> heard;
  Engine engine{{.echoLog = false}};
  // Must stay below the engine: members are initialised in the order of their declaration, and
  // this one reads the engine.
  World& world = World::Of(engine);
  Ref<TriggerForwarder> gate;

  TriggerForwarderTest() {
    RegisterPhysicsTypes(engine.Types());
    framework::RegisterTypes(engine.Types());
    Ref<SceneObject> object = world.CreateObject("Gate");
    object->GetTransform().SetPosition({0, 0, 5});
    Ref<BoxCollider> box = object->AddComponent<BoxCollider>();
    box->SetSize({4, 2, 1});
    box->SetIsTrigger(true);
    gate = object->AddComponent<TriggerForwarder>();
    Listen(gate->triggerEnterEvent, "enter");
    Listen(gate->triggerStayEvent, "stay");
    Listen(gate->triggerExitEvent, "exit");
  }
  void Listen(TriggerForwarder::TriggerDelegate& event, std::string what) {
    // The label is captured by value because the callback outlives this call's parameter.
    event.Add(this, [this, what](TriggerForwarder& forwarder, Collider& other) {
      EXPECT_EQ(&forwarder, gate.Get());
      heard.push_back(what + " " + other.Owner().Name());
    });
  }
  Ref<SphereCollider> Car(const std::string& name, float x, float z) {
    Ref<SceneObject> object = world.CreateObject(name);
    object->GetTransform().SetPosition({x, 0, z});
    Ref<SphereCollider> ball = object->AddComponent<SphereCollider>();
    ball->SetRadius(0.4f);
    // A kinematic body is not moved by gravity or contacts, so a car's place comes from Drive
    // alone.
    object->AddComponent<Rigidbody>()->SetIsKinematic(true);
    return ball;
  }
  void Drive(const std::vector<Ref<SphereCollider>>& cars, int frames, float step = 0.1f) {
    for (int frame = 0; frame < frames; ++frame) {
      // All cars move before the one engine step, so they advance together within a frame.
      for (const Ref<SphereCollider>& car : cars) car->GetTransform().Translate({0, 0, step});
      engine.StepFrames(1);
    }
  }
  /// What was heard, without the stays.
  std::vector<std::string> Changes() const {
    std::vector<std::string> changes;
    for (const std::string& line : heard)
      if (line.rfind("stay", 0) != 0) changes.push_back(line);
    return changes;
  }
  size_t Stays() const { return heard.size() - Changes().size(); }
};

TEST_F(TriggerForwarderTest, ReRaisesEnterStayAndExitWithTheOtherCollider) {
  EXPECT_EQ(gate->Collider()->Owner().Name(), "Gate");
  Ref<SphereCollider> car = Car("Car", 0, 2);
  // The gate spans z 4.5 to 5.5 and the car's radius is 0.4, so they touch from about 4.1 to 5.9.
  // 28 steps of 0.1 bring the car from 2 to 4.8, and the next 30 to 7.8.
  Drive({car}, 28);  // into the gate
  EXPECT_EQ(Changes(), (std::vector<std::string>{"enter Car"}));
  EXPECT_EQ(gate->others, (std::vector<Ref<Collider>>{car}));
  EXPECT_GT(Stays(), 3u);
  Drive({car}, 30);  // out the other side
  EXPECT_EQ(Changes(), (std::vector<std::string>{"enter Car", "exit Car"}));
  EXPECT_TRUE(gate->others.empty());
}

TEST_F(TriggerForwarderTest, DisablingTellsAnExitForEachInsideInOrderOfEntryAndNoneLater) {
  Ref<SphereCollider> first = Car("First", -1, 3);
  Ref<SphereCollider> second = Car("Second", 1, 2);
  // First goes from 3 to 5.5 and Second from 2 to 4.5, so both end inside, First having entered
  // some ten frames earlier.
  Drive({first, second}, 25);
  ASSERT_EQ(Changes(), (std::vector<std::string>{"enter First", "enter Second"}));
  gate->SetEnabled(false);
  // Both cars now really leave the gate, which would add further exits if the disabled forwarder
  // still listened.
  Drive({first, second}, 40);
  EXPECT_EQ(Changes(),
            (std::vector<std::string>{"enter First", "enter Second", "exit First", "exit Second"}));
  EXPECT_TRUE(gate->others.empty());
}

TEST_F(TriggerForwarderTest, AListenerThatDisablesItFromAnExitHearsThatExitOnce) {
  // Staying starts inside the gate, while Leaving has to move from 3.8 to about 4.1 first. That is
  // why Staying enters first.
  Ref<SphereCollider> leaving = Car("Leaving", -1, 3.8f);
  Ref<SphereCollider> staying = Car("Staying", 1, 4.6f);
  Drive({leaving, staying}, 5);
  ASSERT_EQ(gate->others.size(), 2u);
  // Adding under the same owner keeps the logging listener, so the log still fills. Disabling from
  // inside an exit ends the remaining contacts, and Leaving must not be among them a second time.
  gate->triggerExitEvent.Add(
      this, [this](TriggerForwarder& forwarder, Collider&) { forwarder.SetEnabled(false); });
  Drive({leaving}, 30);
  EXPECT_EQ(Changes(), (std::vector<std::string>{"enter Staying", "enter Leaving", "exit Leaving",
                                                 "exit Staying"}));
}

TEST(ColliderForwarder, ReRaisesCollisionsAndEndsThemWhenDisabled) {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  RegisterPhysicsTypes(engine.Types());
  framework::RegisterTypes(engine.Types());
  Ref<SceneObject> ground = world.CreateObject("Ground");
  // The box is 1 high, so its top lies at y = 0 and the ball, whose lowest point is at 0.5, has a
  // short fall.
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  Ref<ColliderForwarder> forwarder = ground->AddComponent<ColliderForwarder>();
  Ref<SceneObject> ball = world.CreateObject("Ball");
  ball->GetTransform().SetPosition({0, 1, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  ball->AddComponent<Rigidbody>();

  std::vector<std::string> heard;
  int stays = 0;
  forwarder->collideEnterEvent.Add(&heard, [&](ColliderForwarder&, const Collision& collision) {
    heard.push_back("enter " + collision.object->Name());
    EXPECT_GT(collision.contactCount, 0);
  });
  forwarder->collideStayEvent.Add(&heard, [&](ColliderForwarder&, const Collision&) { ++stays; });
  forwarder->collideExitEvent.Add(&heard, [&](ColliderForwarder&, const Collision& collision) {
    heard.push_back("exit " + collision.collider->Owner().Name());
  });
  engine.StepFrames(60);
  EXPECT_EQ(heard, (std::vector<std::string>{"enter Ball"}));
  EXPECT_GT(stays, 10);
  ASSERT_EQ(forwarder->collisions.size(), 1u);
  EXPECT_EQ(forwarder->collisions[0].object, ball);

  forwarder->SetEnabled(false);
  // No frame is stepped in between: the exit is raised within SetEnabled itself.
  EXPECT_EQ(heard, (std::vector<std::string>{"enter Ball", "exit Ball"}));
  EXPECT_TRUE(forwarder->collisions.empty());
  forwarder->SetEnabled(true);
  engine.StepFrames(5);  // the contact goes on, but this forwarder starts anew
  // Still two lines: no second enter is raised for a contact that began before the forwarder was
  // enabled again.
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace cf
