#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/render/register_types.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/register_types.h"
#include "toolkit/adapt_dpi_drag_threshold.h"
#include "toolkit/adjust_grid_layout_cell_size.h"
#include "toolkit/device_detector.h"
#include "toolkit/disabler.h"
#include "toolkit/register_types.h"
#include "toolkit/ui_rotator.h"

namespace cf {
namespace {

EngineOptions OptionsFor(DeviceInfo device) {
  EngineOptions options;
  options.echoLog = false;
  const char* assets = std::getenv("CF_ASSETS");
  options.assetsFolder = assets ? assets : "assets";
  options.device = std::move(device);
  return options;
}

DeviceInfo ScreenOf(int width, int height, float dpi) {
  DeviceInfo device;
  device.screenWidth = width;
  device.screenHeight = height;
  device.dpi = dpi;
  return device;
}

/// An engine of the given device with the interface and toolkit types, and a canvas over its
/// screen at one unit a pixel.
struct Game {
  explicit Game(DeviceInfo device = ScreenOf(1000, 1000, 160)) : engine(OptionsFor(device)) {
    render::RegisterTypes(engine.Types());
    render::AddLoaders(engine);
    ui::RegisterTypes(engine.Types());
    toolkit::RegisterTypes(engine.Types());
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->SetUiScaleMode(
        CanvasScaler::ScaleMode::ConstantPixelSize);
    Frame();  // the canvas takes the screen's rectangle
  }

  Ref<RectTransform> Place(const char* name, glm::vec2 size, Ref<Transform> parent = nullptr) {
    Ref<SceneObject> object = world.CreateObject(name, parent ? parent : canvas->TransformRef());
    Ref<RectTransform> rect = object->AddComponent<RectTransform>();
    rect->SetLayout(glm::vec2(0), glm::vec2(0), glm::vec2(0), size, glm::vec2(0));
    return rect;
  }
  void Load(const char* text) { ReadSceneText(world, world.CreateScene("scene"), text, "scene"); }
  void Frame() { engine.Step(1.0 / 60); }

  Engine engine;
  World& world = World::Of(engine);
  Ref<SceneObject> canvas;
};

using Constraint = GridLayoutGroup::Constraint;

TEST(AdjustGridLayoutCellSize, ScalesCellsToFillTheGridsRectangle) {
  const struct {
    const char* what;
    Constraint constraint;
    int count, children;
    glm::vec2 cell, spacing, area;
    bool bothAxes;
    glm::vec2 expected;
  } cases[] = {
      // 7 children in 3 columns take 3 rows, so the height limits the scale (2 rows would give
      // 160 x 80).
      {"3 columns, 7 children",
       Constraint::FixedColumnCount,
       3,
       7,
       {100, 50},
       {10, 10},
       {620, 170},
       true,
       {100, 50}},
      {"2 rows, 4 children",
       Constraint::FixedRowCount,
       2,
       4,
       {50, 50},
       {0, 0},
       {300, 200},
       true,
       {100, 100}},
      {"no children count as one line",
       Constraint::FixedColumnCount,
       4,
       0,
       {10, 10},
       {0, 0},
       {400, 100},
       true,
       {100, 100}},
      {"columns fill the width",
       Constraint::FixedColumnCount,
       4,
       5,
       {50, 25},
       {10, 0},
       {430, 999},
       false,
       {100, 50}},
      {"rows fill the height",
       Constraint::FixedRowCount,
       2,
       5,
       {20, 10},
       {0, 20},
       {999, 220},
       false,
       {200, 100}},
      {"an empty cell stays",
       Constraint::FixedColumnCount,
       3,
       4,
       {0, 0},
       {0, 0},
       {300, 300},
       true,
       {0, 0}},
      {"a flexible grid stays",
       Constraint::Flexible,
       3,
       4,
       {30, 20},
       {0, 0},
       {300, 300},
       true,
       {30, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game game;
    Ref<RectTransform> board = game.Place("Board", c.area);
    Ref<GridLayoutGroup> grid = board->Owner().AddComponent<GridLayoutGroup>();
    grid->SetCellSize(c.cell);
    grid->SetSpacing(c.spacing);
    grid->SetConstraint(c.constraint);
    grid->SetConstraintCount(c.count);
    for (int i = 0; i < c.children; ++i)
      game.Place("Cell", {1, 1}, board->OwnerRef()->TransformRef());
    board->Owner().AddComponent<AdjustGridLayoutCellSize>()->adjustBothAxis = c.bothAxes;
    game.Frame();
    EXPECT_FLOAT_EQ(grid->CellSize().x, c.expected.x);
    EXPECT_FLOAT_EQ(grid->CellSize().y, c.expected.y);
  }
}

TEST(AdjustGridLayoutCellSize, RefitsAfterEveryFrameAndLaysTheCellsOutAtOnce) {
  Game game;
  Ref<RectTransform> board = game.Place("Board", {300, 200});
  board->Owner().AddComponent<AdjustGridLayoutCellSize>();
  Ref<GridLayoutGroup> grid = board->Owner().GetComponent<GridLayoutGroup>();
  ASSERT_TRUE(grid) << "the grid it needs is added with it";
  grid->SetCellSize({50, 50});
  grid->SetConstraint(Constraint::FixedRowCount);
  grid->SetConstraintCount(2);
  std::vector<Ref<RectTransform>> cells;
  for (int i = 0; i < 4; ++i)
    cells.push_back(game.Place("Cell", {1, 1}, board->OwnerRef()->TransformRef()));
  game.Frame();
  EXPECT_EQ(grid->CellSize(), glm::vec2(100, 100));
  EXPECT_EQ(cells[3]->GetRect().Size(), glm::vec2(100, 100));

  board->SetSizeDelta({150, 200});
  game.Frame();
  EXPECT_EQ(grid->CellSize(), glm::vec2(75, 75));
  EXPECT_EQ(cells[3]->GetRect().Size(), glm::vec2(75, 75));
  // A fifth child makes three columns, which the width limits.
  game.Place("Cell", {1, 1}, board->OwnerRef()->TransformRef());
  game.Frame();
  EXPECT_EQ(grid->CellSize(), glm::vec2(50, 50));
}

TEST(UIRotator, TurnsHalfATurnASecondAboutZInGameTime) {
  Game game;
  Ref<RectTransform> wheel = game.Place("Wheel", {10, 10});
  wheel->Owner().AddComponent<UIRotator>();
  game.engine.StepFrames(30);
  const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  EXPECT_NEAR(std::abs(glm::dot(wheel->Rotation(), quarter)), 1.0f, 1e-5f);
  game.engine.StepFrames(30);
  const glm::quat half = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1));
  EXPECT_NEAR(std::abs(glm::dot(wheel->Rotation(), half)), 1.0f, 1e-5f);

  game.engine.Time().SetTimeScale(0);
  game.engine.StepFrames(30);
  EXPECT_NEAR(std::abs(glm::dot(wheel->Rotation(), half)), 1.0f, 1e-5f);
}

TEST(Disabler, RemovesItsObjectWhereThePlatformsFlagIsOff) {
  const struct {
    DevicePlatform platform;
    const char* flags;
    bool kept;
  } cases[] = {
      {DevicePlatform::Android, R"("showOnAndroid": false, "showOnIOS": true)", false},
      {DevicePlatform::Android, R"("showOnAndroid": true)", true},
      {DevicePlatform::IOS, R"("showOnAndroid": true, "showOnWebGL": true)", false},
      {DevicePlatform::WebGL, R"("showOnWebGL": true)", true},
      {DevicePlatform::Desktop, R"("showOnAndroid": false)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    DeviceInfo device;
    device.platform = c.platform;
    Game game(device);
    game.Load((std::string(R"({"objects": [{"name": "Banner", "components": [
        {"type": "Drune.UI.Disabler", )") +
               c.flags + "}]}]}")
                  .c_str());
    game.Frame();
    EXPECT_EQ(static_cast<bool>(game.world.Find("Banner")), c.kept);
  }
}

TEST(AdaptDpiDragThreshold, ScalesTheDragThresholdWithTheScreensDensity) {
  const struct {
    float dpi;
    int pixels;
  } cases[] = {
      {100, 8}, {400, 32}, {106.25f, 8}, {118.75f, 10},  // halves go to the even pixel
      {0, 8},  // an unknown density keeps the reference threshold
  };
  for (auto [dpi, pixels] : cases) {
    SCOPED_TRACE(dpi);
    Game game(ScreenOf(1080, 1920, dpi));
    game.Load(R"({"objects": [{"name": "EventSystem", "components": [
        {"type": "Engine.EventSystem"},
        {"type": "Drune.UI.AdaptDpiDragThreshold", "referenceDpi": 100,
         "referencePixelDrag": 8}]}]})");
    EXPECT_EQ(EventSystem::Current()->PixelDragThreshold(), pixels);
  }
  Game game;
  Ref<AdaptDpiDragThreshold> adapt =
      game.world.CreateObject("Events")->AddComponent<AdaptDpiDragThreshold>();
  adapt->referenceDpi = 0;
  adapt->UpdatePixelDrag(300);
  EXPECT_EQ(adapt->GetComponent<EventSystem>()->PixelDragThreshold(), 8);
}

TEST(DeviceDetector, TellsPhonesFromTabletsByTheDiagonalAndKeepsTheFirstAnswer) {
  using Type = DeviceDetector::DEVICE_TYPE;
  {
    Game phone(ScreenOf(1080, 1920, 420));  // about 5.2 inches
    EXPECT_EQ(DeviceDetector::GetDeviceType(), Type::PHONE);
    Screen::Of(phone.engine).SetSize(1536, 2048);
    Screen::Of(phone.engine).SetDpi(264);
    EXPECT_EQ(DeviceDetector::GetAndroidDeviceType(), Type::TABLET);
    EXPECT_EQ(DeviceDetector::GetDeviceType(), Type::PHONE);
    EXPECT_EQ(DeviceDetector::GetDeviceTypeWithoutEditor(), Type::PHONE);
  }
  {
    Game tablet(ScreenOf(1536, 2048, 264));  // about 9.7 inches, in a new run
    EXPECT_EQ(DeviceDetector::GetDeviceType(), Type::TABLET);
  }
  {
    Game unknown(ScreenOf(1080, 1920, 0));
    EXPECT_EQ(DeviceDetector::GetDeviceType(), Type::UNKNOWN);
    Screen::Of(unknown.engine).SetDpi(420);
    EXPECT_EQ(DeviceDetector::GetDeviceType(), Type::PHONE);
  }
}

}  // namespace
}  // namespace cf
