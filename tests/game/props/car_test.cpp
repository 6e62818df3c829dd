/*
 * Checks how a crossroad picks a way out and how a car drives, turns and stops, with real triggers
 * and a clock of 64 frames a second. Crossing builds the junction and MakeCar sends a car north
 * towards it; the tests then step frames and read the car's state, position and heading.
 */
#include "game/props/car.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/math.h"
#include "framework/contact_forwarders.h"
#include "game/destruction/destruction_fixture.h"
#include "game/props/cross_road.h"

namespace cf::game::test {
namespace {

using Props::Car;
using Props::CrossRoad;

/// A crossroad at the origin whose trigger spans 2 × 2, with ways out at its edges, and cars.
struct StreetTest : DestructionTest {
  // Maps each way's name to its heading in degrees. The rotation is set before the position, which
  // is worked out from Forward(): heading 90 puts a way at (1.5, 0.5, 0). The CrossRoad is added
  // last, when its ways are already its children.
  Ref<CrossRoad> Crossing(const std::map<std::string, float>& ways) {
    Ref<SceneObject> object = world.CreateObject("Crossing");
    object->GetTransform().SetPosition({0, 0.5f, 0});
    Ref<BoxCollider> box = object->AddComponent<BoxCollider>();
    box->SetSize({2, 1, 2});
    box->SetIsTrigger(true);
    for (const auto& [name, heading] : ways) {
      Ref<SceneObject> way = world.CreateObject(name, object->TransformRef());
      way->GetTransform().SetEulerAngles({0, heading, 0});
      way->GetTransform().SetPosition(glm::vec3(0, 0.5f, 0) + way->GetTransform().Forward() * 1.5f);
    }
    Ref<CrossRoad> crossing = object->AddComponent<CrossRoad>();
    World::Author(*crossing);
    return crossing;
  }
  /// A car at (0, z) heading north (+z) at 5 units a second.
  Ref<Car> MakeCar(float z) {
    // The object stays inactive until its sensor, its body and the car's own set-up are complete,
    // so that it does not start driving half built.
    Ref<SceneObject> object = world.CreateObject("Car");
    object->SetActive(false);
    object->GetTransform().SetPosition({0, 0.5f, z});
    object->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Ref<BoxCollider> sensor = object->AddComponent<BoxCollider>();
    sensor->SetIsTrigger(true);
    object->AddComponent<TriggerForwarder>();
    Ref<Car> car = object->AddComponent<Car>();
    Ref<Destructible> body = Building("Body", {0, z}, {1, 1, 1}, Data(100));
    body->GetTransform().SetParent(object->TransformRef());
    World::Author(*car);
    object->SetActive(true);
    return car;
  }
  static glm::vec3 Forward(const Car& car) { return car.GetTransform().Forward(); }
};

TEST_F(StreetTest, ACrossroadNeverSendsACarBackTheWayItCame) {
  Ref<CrossRoad> crossing = Crossing({{"North", 0}, {"East", 90}, {"South", 180}});
  std::map<std::string, int> taken;
  // The vector points to the south side, where the car came from, so South is ruled out. The other
  // two share 400 draws evenly; the standard deviation is 10, so a margin of 40 is four of them.
  for (int i = 0; i < 400; ++i) ++taken[crossing->GetRandomWay({0, 0, -1})->Owner().Name()];
  EXPECT_EQ(taken.count("South"), 0u);
  EXPECT_NEAR(taken["North"], 200, 40);
  EXPECT_NEAR(taken["East"], 200, 40);

  Ref<CrossRoad> deadEnd = Crossing({{"Back", 180}});
  EXPECT_FALSE(deadEnd->GetRandomWay({0, 0, -1}));
}

TEST_F(StreetTest, ACarTurnsAtACrossroadInPointSixSecondsAndDrivesOnTheWayOut) {
  Crossing({{"East", 90}, {"South", 180}});
  const glm::vec3 east = world.Find("Crossing/East")->GetTransform().Position();
  // The bound on z ends the loop below if the car drives through without turning.
  Ref<Car> car = MakeCar(-4);
  while (car->State() == Car::STATE::FORWARD && car->GetTransform().Position().z < 2) Frames(1);
  ASSERT_EQ(car->State(), Car::STATE::TURNING);
  Frames(38);  // 0.59 s
  EXPECT_EQ(car->State(), Car::STATE::TURNING);
  // The 39th frame brings the turn to 0.609 s, past the 0.6 s it takes.
  Frames(1);
  EXPECT_EQ(car->State(), Car::STATE::FORWARD);
  EXPECT_EQ(car->GetTransform().Position(), east);
  EXPECT_NEAR(Forward(*car).x, 1, 1e-5f);
  Frames(64);
  // One second at 5 units a second from the way out at x = 1.5 gives 6.5.
  EXPECT_NEAR(car->GetTransform().Position().x, 6.5f, 0.1f);
}

TEST_F(StreetTest, ACarWithNoOtherWayTurnsAroundAndOneThatBurnsStopsAtOnce) {
  Crossing({{"South", 180}});
  Ref<Car> lonely = MakeCar(-4);
  while (lonely->State() == Car::STATE::FORWARD) Frames(1);
  const glm::vec3 turnedAt = lonely->GetTransform().Position();
  Frames(39);
  EXPECT_EQ(lonely->State(), Car::STATE::FORWARD);
  EXPECT_NEAR(Forward(*lonely).z, -1, 1e-5f);
  EXPECT_EQ(lonely->GetTransform().Position(), turnedAt);  // turned on the spot

  // Burned halfway through a turn, a car stops where it is, and stays.
  Frames(64);  // out of the crossing, southward
  world.Destroy(lonely->OwnerRef());
  Ref<Car> car = MakeCar(-4);
  while (car->State() == Car::STATE::FORWARD) Frames(1);
  // 16 frames are 0.25 s, well inside the 0.6 s turn.
  Frames(16);
  // The car must react within this call, as no frame runs before its state is checked. The 64
  // frames that follow would be enough to finish the turn if it were still going on.
  car->destructible->UpdateState(State::BURNED);
  EXPECT_EQ(car->State(), Car::STATE::STOPPED);
  const glm::vec3 stoppedAt = car->GetTransform().Position();
  const glm::quat heading = car->GetTransform().Rotation();
  Frames(64);
  EXPECT_EQ(car->GetTransform().Position(), stoppedAt);
  EXPECT_EQ(car->GetTransform().Rotation(), heading);
}

}  // namespace
}  // namespace cf::game::test
