#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/assets/asset.h"
#include "engine/platform/screen.h"
#include "engine/render/register_types.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "framework/register_types.h"
#include "game/camera/cam_manager.h"
#include "game/camera/camera_data.h"
#include "game/camera/orthographic_cam_zoomer.h"
#include "game/game_over/game_over_ui_data.h"
#include "game/register_types.h"
#include "startup/register_types.h"

namespace cf {
namespace {

EngineOptions WithAssets() {
  const char* assets = std::getenv("CF_ASSETS");
  return {.assetsFolder = assets ? assets : "assets", .echoLog = false};
}

// A city brings its own rig, from the shipped template: the camera at (-100, 100, -100) looking
// down along (1, -1, 1), view size 100. Its burn marks have a camera of their own.
constexpr const char* kCity = R"({"objects": [
  {"template": "templates/camera_rig", "name": "Rig"},
  {"name": "BurnMarks", "components": [
    {"type": "Engine.Camera", "orthographicSize": 100},
    {"type": "Game.BurnEffect", "camera": "BurnMarks"}]},
  {"name": "Landmark", "position": [10, 0, 10]}
]})";

struct CameraRigTest : ::testing::Test {
  Engine engine{WithAssets()};
  World& world = World::Of(engine);
  int starts = 0, ends = 0;

  CameraRigTest() {
    assets::RegisterTypes(engine.Types());
    scene::RegisterTypes(engine.Types());
    render::RegisterTypes(engine.Types());
    startup::RegisterStartup(engine);
    framework::RegisterTypes(engine.Types());
    game::RegisterTypes(engine.Types());
    world.SetSceneSource([](World& into, SceneId id, const std::string& name) {
      ReadSceneText(into, id, kCity, name);
    });
  }

  /// Loads a city in place of what was there, and counts its manager's shake events.
  Ref<CamManager> LoadCity(const std::string& name) {
    world.LoadScene(name);
    engine.StepFrames(1);
    Ref<CamManager> manager = world.FindObjectOfType<CamManager>();
    manager->startShakeEvent.Add(this, [this] { ++starts; });
    manager->endShakeEvent.Add(this, [this] { ++ends; });
    return manager;
  }
  Ref<Transform> Landmark() { return world.Find("Landmark")->TransformRef(); }
  bool BurnMarksDrawn() { return world.Find("BurnMarks")->GetComponent<Camera>()->IsEnabled(); }
  /// Steps `frames` frames; the farthest the rig went from where it stood.
  float FarthestRigMove(int frames) {
    const Ref<Transform> rig = world.Find("Rig")->TransformRef();
    const glm::vec3 home = rig->LocalPosition();
    float farthest = 0;
    for (int i = 0; i < frames; ++i) {
      engine.StepFrames(1);
      farthest = std::max(farthest, glm::distance(rig->LocalPosition(), home));
    }
    return farthest;
  }
};

float SmoothStep(float t) { return t * t * (3 - 2 * t); }

TEST_F(CameraRigTest, AZoomOnATargetFollowsItsCurveAndEndsExactlyThere) {
  Ref<CamManager> manager = LoadCity("city");
  Ref<Camera> camera = manager->Camera();
  ASSERT_TRUE(camera);
  // Half of the way from (-100, 100, -100) to (10, 0, 10) is (-45, 50, -45); the camera keeps its
  // height and backs off 50 along x and z to keep that point in view.
  const glm::vec3 start{-100, 100, -100}, end{-95, 100, -95};
  ASSERT_EQ(camera->GetTransform().Position(), start);
  // Frames of 0.05 s: 26 of them make the 1.3 s of the zoom, its first step counting the frame
  // it starts in.
  engine.Step(0.05);
  manager->ZoomOnTarget(Landmark());
  EXPECT_TRUE(manager->IsScreenShakeLocked());

  for (int frame = 1; frame <= 25; ++frame) {
    engine.Step(0.05);
    const float k = SmoothStep(static_cast<float>(frame) / 26);
    EXPECT_NEAR(camera->OrthographicSize(), 100 + (73 - 100) * k, 1e-3) << frame;
    EXPECT_NEAR(camera->GetTransform().Position().x, start.x + (end.x - start.x) * k, 1e-3);
    EXPECT_NEAR(camera->GetTransform().Position().y, 100, 1e-4);
  }
  engine.Step(0.05);
  engine.Step(0.05);
  EXPECT_EQ(camera->GetTransform().Position(), end);
  EXPECT_EQ(camera->OrthographicSize(), 73);
  EXPECT_TRUE(manager->IsScreenShakeLocked());  // the zoom never unlocks
}

TEST_F(CameraRigTest, AZoomRunsInGameTime) {
  Ref<CamManager> manager = LoadCity("city");
  Ref<OrthographicCamZoomer> zoomer = manager->camZoomer;
  Ref<Camera> camera = zoomer->Camera();

  zoomer->ZoomOnTransform(Landmark(), 40, 1, 0);  // no duration: there at once
  EXPECT_EQ(camera->OrthographicSize(), 40);
  EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(-90, 100, -90));
  EXPECT_TRUE(manager->IsScreenShakeLocked());

  engine.Time().SetTimeScale(0.37f);
  zoomer->ZoomOnTransform(Landmark(), 60, 0, 1.3f);
  engine.StepFrames(209);  // 3.48 s of real time: not yet
  EXPECT_GT(camera->OrthographicSize(), 59.9f);
  EXPECT_LT(camera->OrthographicSize(), 60);
  engine.StepFrames(4);  // 3.55 s: 1.3 s of game time have passed
  EXPECT_EQ(camera->OrthographicSize(), 60);
}

TEST_F(CameraRigTest, TheShakeLockMutesShakesAndEndsWithTheCitysScene) {
  Ref<CamManager> manager = LoadCity("city");
  manager->LockScreenShake();
  manager->ScreenShake(CamManager::SHAKE_INTENSITY::STRONG);
  manager->ScreenShake(3, 1, 0.016f);
  EXPECT_EQ(FarthestRigMove(30), 0);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(BurnMarksDrawn());

  // Unlocked, a shake goes out and back by its strength, and the burn marks pause meanwhile.
  manager->UnlockScreenShake();
  manager->ScreenShake(2, 1, 0.016f);
  EXPECT_FALSE(BurnMarksDrawn());
  EXPECT_NEAR(FarthestRigMove(30), 1, 1e-4);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(BurnMarksDrawn());

  // A zoom locks the shakes for good; the next city comes with a rig of its own, unlocked, and
  // the old zoom no longer moves anything.
  manager->ZoomOnTarget(Landmark());
  Ref<CamManager> next = LoadCity("next city");
  EXPECT_FALSE(manager);
  ASSERT_TRUE(next);
  EXPECT_FALSE(next->IsScreenShakeLocked());
  EXPECT_EQ(ScreenShaker::Instance(), next->screenShaker);
  next->ScreenShake(CamManager::SHAKE_INTENSITY::LIGHT);
  EXPECT_GT(FarthestRigMove(30), 0);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(next->Camera()->OrthographicSize(), 100);
}

TEST_F(CameraRigTest, ShakesByIntensityTakeTheFirstTunedEntry) {
  Ref<CamManager> manager = LoadCity("city");
  Ref<CameraData> tuning = engine.Static<Assets>().Create<CameraData>();
  using I = CamManager::SHAKE_INTENSITY;
  tuning->shakeValues = {{I::STRONG, 3, 1}, {I::LIGHT, 0.5f, 2}, {I::STRONG, 9, 4}};
  manager->cameraData = tuning;

  // Two pushes out and back make five moves of 0.016 s, one a frame.
  manager->ScreenShake(I::LIGHT);
  EXPECT_NEAR(FarthestRigMove(4), 0.5f, 1e-4);
  EXPECT_EQ(ends, 0);
  engine.StepFrames(1);
  EXPECT_EQ(ends, 1);

  manager->ScreenShake(I::STRONG);
  EXPECT_NEAR(FarthestRigMove(30), 3, 1e-4);

  // A missing intensity raises nothing at all, so nothing waits for an end that never comes.
  try {
    manager->ScreenShake(I::MEDIUM);
    ADD_FAILURE() << "a shake without tuning started";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Intensity MEDIUM not found");
  }
  EXPECT_EQ(starts, 2);
  EXPECT_TRUE(BurnMarksDrawn());

  // Two requests in one frame: the shaker restarts, and its one end answers both.
  manager->ScreenShake(I::LIGHT);
  manager->ScreenShake(I::LIGHT);
  EXPECT_EQ(starts, 4);
  FarthestRigMove(30);
  EXPECT_EQ(ends, 4);
}

TEST_F(CameraRigTest, ANarrowScreenWidensTheViewUntilTheTunedWidthFits) {
  // The shipped tuning fits 112.5 world units across; the rig's view size is 100.
  struct Case {
    int width, height;
    float size;
  };
  for (const Case& screen : {Case{1080, 2340, 112.5f / 2 * 2340 / 1080}, Case{540, 960, 100},
                             Case{768, 1024, 100}, Case{1280, 720, 100}}) {
    Screen::Of(engine).SetSize(screen.width, screen.height);
    const Ref<CamManager> manager = LoadCity(fmt::format("{}x{}", screen.width, screen.height));
    EXPECT_NEAR(manager->Camera()->OrthographicSize(), screen.size, 1e-3)
        << screen.width << "x" << screen.height;
  }
}

TEST_F(CameraRigTest, TheShippedTuningHoldsWhatTheGameAsksFor) {
  Assets& assets = engine.Static<Assets>();
  Ref<CameraData> camera = assets.Load<CameraData>("tuning/camera");
  ASSERT_TRUE(camera);
  for (auto intensity : {CamManager::SHAKE_INTENSITY::LIGHT, CamManager::SHAKE_INTENSITY::STRONG})
    EXPECT_GT(camera->GetShakeValue(intensity).strength, 0);
  Ref<GameOverUIData> results = assets.Load<GameOverUIData>("tuning/game_over_ui");
  ASSERT_TRUE(results);
  EXPECT_FLOAT_EQ(results->waitNextLevelAnimation, 0.7f);
}

}  // namespace
}  // namespace cf
