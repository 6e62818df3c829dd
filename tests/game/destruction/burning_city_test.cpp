#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/destruction/map_manager.h"
#include "game/props/car.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"
#include "support/city_types.h"
#include "support/gpu_scene.h"

namespace cf::game {
namespace {

using State = Destructible::DESTRUCTIBLE_STATE;

/// The first city as the build made it, in play, drawn.
struct BurningCityTest : cf::test::GpuScene {
  BurningCityTest() { cf::test::RegisterCityTypes(engine); }
  void Play() {
    Ref<SceneObject> object = world.CreateObject("Flow");
    object->SetActive(false);
    Ref<GameFlow> flow = object->AddComponent<GameFlow>();
    flow->SetGraph(assets.Load<GameFlowGraph>("flow/game_flow"));
    flow->SetEntryState(GameStates::InGame);
    flow->StateData().emplace_back(GameStates::InGame);
    object->SetActive(true);
  }
  Ref<Destructible> Piece(const std::string& path) {
    Ref<SceneObject> object = world.Find(path);
    return object ? object->GetComponent<Destructible>() : nullptr;
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Step(1.0 / 60);
  }
};

TEST_F(BurningCityTest, TheFirstCityCountsItsPiecesAndItsFiresReadAsFireAndAsh) {
  ASSERT_FALSE(engine.Options().generatedAssetsFolder.empty())
      << "run it through ctest, or set CF_GENERATED_ASSETS to the build's generated folder";
  world.LoadScene("first_city");
  Play();
  // Only the frame looked at is drawn.
  Ref<Camera> camera = Camera::Main();
  ASSERT_TRUE(camera);
  camera->SetEnabled(false);
  engine.Step(1.0 / 60);

  // The map weighs every building, car and prop below it; the three landmarks are its targets.
  Ref<MapManager> map = world.FindObjectOfType<MapManager>();
  ASSERT_TRUE(map);
  int targets = 0, cars = 0;
  for (const Ref<Destructible>& piece : map->Destructibles()) {
    targets += piece->IsTarget;
    cars += static_cast<bool>(piece->GetComponent<Props::Car>());
  }
  EXPECT_GT(map->Destructibles().size(), 300u);
  EXPECT_EQ(targets, 3);
  EXPECT_EQ(map->TargetDestructibleCount(), 9);
  EXPECT_GT(cars, 10);

  // Three houses explode: their blocks catch fire from them; a while later a landmark goes too.
  // (A burned house may collapse, by chance: three leave one standing in ash.)
  Ref<Destructible> first = Piece("Map/Buildings/House 1");
  Ref<Destructible> second = Piece("Map/Buildings/House 40");
  Ref<Destructible> third = Piece("Map/Buildings/House 90");
  Ref<Destructible> landmark = Piece("Map/Targets/Landmark 2");
  ASSERT_TRUE(first && second && third && landmark);
  first->Earthquaked();
  second->Earthquaked();
  third->Earthquaked();
  Seconds(3);
  landmark->Earthquaked();
  Seconds(1.4f);
  EXPECT_GT(map->MapDestructionCoef(), 0);
  EXPECT_EQ(map->CompletionCoef(), 0);
  EXPECT_EQ(landmark->State(), State::BURNING);
  int burned = 0, burning = 0;
  for (const Ref<Destructible>& piece : map->Destructibles()) {
    if (!piece) continue;
    burned += piece->State() == State::BURNED || piece->State() == State::DESTROYED;
    burning += piece->State() == State::BURNING || piece->State() == State::EXPLODE;
  }
  EXPECT_GE(burned, 2);
  EXPECT_GE(burning, 1);

  camera->SetEnabled(true);
  Ref<RenderTexture> target = assets.Add(std::make_unique<RenderTexture>(540, 960, 24, 4));
  camera->SetTargetTexture(target);
  DrawFrame();
  auto pixels = ReadBack(target);
  if (const char* file = std::getenv("CF_BURN_SCREENSHOT")) {
    const std::vector<uint8_t> png = pixels->EncodeToPNG();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  if (const char* file = std::getenv("CF_BURN_CLOSEUP")) {
    // The fires seen closer, to judge their look.
    const float size = camera->OrthographicSize();
    const glm::vec3 eye = camera->GetTransform().Position();
    camera->SetOrthographicSize(28);
    camera->GetTransform().SetPosition(first->GetTransform().Position() +
                                       glm::normalize(glm::vec3(-1, 1, -1)) * 150.0f);
    DrawFrame();
    const std::vector<uint8_t> png = ReadBack(target)->EncodeToPNG();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    camera->SetOrthographicSize(size);
    camera->GetTransform().SetPosition(eye);
  }
  // Around the burning landmark, flames glow orange; the house that burned first is ash grey.
  const glm::vec3 middle = camera->WorldToScreenPoint(landmark->GetTransform().Position());
  int flames = 0;
  for (int y = -25; y <= 40; ++y)
    for (int x = -25; x <= 25; ++x) {
      const Color32 pixel = pixels->GetPixels32()[static_cast<size_t>(
          (static_cast<int>(middle.y) + y) * pixels->Width() + static_cast<int>(middle.x) + x)];
      if (pixel.r > 200 && pixel.r > pixel.g + 70 && pixel.g > pixel.b) ++flames;
    }
  EXPECT_GT(flames, 15);
  // A flame or a spark may stand over one burned house; the roofs of the others read as ash.
  std::string roofs;
  bool grey = false;
  for (const Ref<Destructible>& piece : map->Destructibles()) {
    if (!piece || piece->State() != State::BURNED || piece->Data()->destroyCountInc <= 0) continue;
    const Bounds bounds = piece->col->Bounds();
    const Color32 ash =
        PixelOf(*pixels, *camera, bounds.center + glm::vec3(0, bounds.extents.y, 0));
    grey = grey || (ash.r < 90 && ash.g < 90 && std::abs(ash.r - ash.g) <= 30);
    roofs +=
        piece->Owner().Name() + " " + std::to_string(ash.r) + "," + std::to_string(ash.g) + "; ";
  }
  ASSERT_FALSE(roofs.empty()) << "a house has burned and stands";
  EXPECT_TRUE(grey) << roofs;
}

/// The same city, not drawn.
struct CityTrafficTest : cf::test::HeadlessScene {
  CityTrafficTest() { cf::test::RegisterCityTypes(engine); }
};

TEST_F(CityTrafficTest, ItsCarsKeepToItsRoadsTurningAtCrossingsAndDeadEnds) {
  world.LoadScene("first_city");
  engine.Step(1.0 / 60);
  std::vector<Ref<Props::Car>> cars = world.FindObjectsOfType<Props::Car>();
  ASSERT_GT(cars.size(), 10u);
  std::vector<glm::vec3> headings;
  for (const Ref<Props::Car>& car : cars) headings.push_back(car->GetTransform().Forward());
  size_t turned = 0;
  for (int frame = 0; frame < 15 * 60; ++frame) {
    engine.Step(1.0 / 60);
    for (const Ref<Props::Car>& car : cars) {
      const glm::vec3 at = car->GetTransform().Position();
      // The grid is 22 × 24 cells of 4 m around the middle.
      ASSERT_LT(std::abs(at.x), 44) << car->Owner().Name() << " left the town";
      ASSERT_LT(std::abs(at.z), 48) << car->Owner().Name() << " left the town";
    }
  }
  for (size_t i = 0; i < cars.size(); ++i)
    turned += glm::distance(cars[i]->GetTransform().Forward(), headings[i]) > 0.5f;
  EXPECT_GT(turned, cars.size() / 2);
  // The loose props stand where they were put, upright, until lava pushes them.
  int loose = 0;
  for (const Ref<Destructible>& piece : world.FindObjectsOfType<Destructible>()) {
    if (!piece->rb) continue;
    ++loose;
    EXPECT_GT(piece->GetTransform().Up().y, 0.99f) << piece->Owner().Name();
    EXPECT_NEAR(piece->GetTransform().Position().y, 0, 0.05f) << piece->Owner().Name();
  }
  EXPECT_GT(loose, 20);
}

}  // namespace
}  // namespace cf::game
