/*
 * Checks the asynchronous loading of a scene, with its placing, its optional merge into the
 * current scene, and the start of its controller. A scene source given to the world builds content
 * from the scene's name, so no files are needed and failure can be provoked by name. Loading gives
 * a promise that settles when a frame is stepped.
 */
#include "toolkit/scene_controller.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace cf {
namespace {

class Island : public ASceneController {
 public:
  static void Describe(TypeBuilder<Island>& type) {
    type.Named("Test.Island").Base<ASceneController>();
  }
  // Notes where the root stood at this moment, which lets a test prove that placing comes before
  // initialising.
  void InitScene() override {
    initialised = true;
    positionAtInit = GetTransform().Position();
  }
  bool initialised = false;
  glm::vec3 positionAtInit{0};
};

struct SceneControllerTest : ::testing::Test {
  SceneControllerTest() {
    // Has to be set before "home" is loaded below. A name other than "broken" or "empty" gives two
    // roots, so the home scene also holds an island and a rock.
    world.SetSceneSource([](World& into, SceneId scene, const std::string& name) {
      if (name == "broken") throw std::runtime_error("no such file");
      if (name == "empty") return;
      into.CreateObjectIn(scene, "island")->AddComponent<Island>();
      into.CreateObjectIn(scene, "rock");
    });
    home = world.LoadScene("home");
  }

  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  SceneId home;
};

TEST_F(SceneControllerTest, PlacesMergesAndStartsTheLoadedScene) {
  Ref<Transform> placed;
  ASceneController::LoadSceneAsync("island", glm::vec3(5, 0, -2), true)
      .Then([&placed](const Ref<Transform>& root) { placed = root; });
  EXPECT_FALSE(placed);
  engine.StepFrames(1);
  ASSERT_TRUE(placed);
  Ref<Island> island = placed->GetComponent<Island>();
  ASSERT_TRUE(island);
  EXPECT_TRUE(island->initialised);
  EXPECT_EQ(island->positionAtInit, glm::vec3(5, 0, -2));
  EXPECT_EQ(placed->Owner().Scene(), home);  // merged, with every root
  EXPECT_EQ(world.SceneCount(), 1u);
  // Two roots of the home scene plus two of the loaded one. Merging moves the rock as well, not
  // just the root that was placed.
  EXPECT_EQ(world.GetScene(home)->roots.size(), 4u);
}

TEST_F(SceneControllerTest, WithoutMergingTheSceneStaysApart) {
  Ref<Transform> placed;
  // This overload takes no position; the flag alone decides that the loaded scene remains a second
  // one.
  ASceneController::LoadSceneAsync("island", false).Then([&placed](const Ref<Transform>& root) {
    placed = root;
  });
  engine.StepFrames(1);
  ASSERT_TRUE(placed);
  EXPECT_NE(placed->Owner().Scene(), home);
  EXPECT_EQ(world.SceneCount(), 2u);
}

TEST_F(SceneControllerTest, AnEmptySceneGivesNoRootAndABrokenOneRejects) {
  auto empty = ASceneController::LoadSceneAsync("empty", true);
  auto broken = ASceneController::LoadSceneAsync("broken", true);
  engine.StepFrames(1);
  bool emptyResolvedWithNull = false;
  // Attached after the promise has settled, and expected to be called before Then returns. A scene
  // without roots counts as loaded, with a null root, while an error from the source rejects.
  empty.Then([&](const Ref<Transform>& root) { emptyResolvedWithNull = !root; });
  EXPECT_TRUE(emptyResolvedWithNull);
  EXPECT_TRUE(broken.IsRejected());
}

}  // namespace
}  // namespace cf
