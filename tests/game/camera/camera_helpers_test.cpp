/*
 * Tests the camera helpers on a portrait screen of 1080 by 1920 without drawing anything. The
 * fixture registers the types and sets the screen size, on which the expected view widths and
 * canvas positions depend. Objects are placed in the world, frames are stepped where a component
 * works over time, and the resulting transforms are compared with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/screen.h"
#include "engine/render/register_types.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/register_types.h"
#include "game/camera/billboard.h"
#include "game/camera/cam_utils.h"
#include "game/camera/follow.h"
#include "game/camera/ortho_cam_manager.h"
#include "game/register_types.h"

namespace cf {
namespace {

struct CameraHelpersTest : ::testing::Test {
  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);

  CameraHelpersTest() {
    scene::RegisterTypes(engine.Types());
    render::RegisterTypes(engine.Types());
    ui::RegisterTypes(engine.Types());
    game::RegisterTypes(engine.Types());
    Screen::Of(engine).SetSize(1080, 1920);
  }
  Ref<Transform> Placed(const char* name, glm::vec3 at, glm::vec3 angles = {0, 0, 0}) {
    Ref<Transform> transform = world.CreateObject(name)->TransformRef();
    transform->SetPosition(at);
    transform->SetEulerAngles(angles);
    return transform;
  }
};

// Compares axis by axis with a small tolerance, because rotations and stepped movement leave
// rounding errors that an exact comparison would reject.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3) << "axis " << i;
}

TEST_F(CameraHelpersTest, TheViewsExtentsComeFromTheMainCameraAndTheScreen) {
  Ref<SceneObject> eye = world.CreateObject("Camera");
  eye->SetTag("MainCamera");
  eye->GetTransform().SetPosition({0, 0, -10});
  Ref<Camera> camera = eye->AddComponent<Camera>();
  camera->SetOrthographicSize(20);

  // These are half extents: the orthographic size 20 is half the height, and 20 * 1080 / 1920 =
  // 11.25 is half the width.
  EXPECT_EQ(CamUtils::OrthoCamSize(true), glm::vec2(11.25f, 20));
  // The area reaches 11.25 along x and 20 along z from the world's origin, not from the camera at
  // z -10, or z 19.9 would be outside. Points exactly on the edge are out, and height plays no
  // part.
  const struct {
    glm::vec3 at;
    bool inside;
  } cases[] = {{{11.2f, 5, 19.9f}, true},
               {{11.25f, 0, 0}, false},
               {{0, 0, -20}, false},
               {{-11, 100, -19}, true}};
  for (auto [at, inside] : cases) EXPECT_EQ(CamUtils::IsInGameArea(at), inside) << at.x;

  // On a canvas rectangle of the screen's size, relative to its centre.
  Ref<SceneObject> canvas = world.CreateObject("Canvas");
  Ref<RectTransform> rect = canvas->AddComponent<RectTransform>();
  rect->SetSizeDelta({1080, 1920});
  EXPECT_EQ(CamUtils::WorldToCanvasPosition({0, 0, 0}, *rect, *camera), glm::vec3(0));
  // The view is 40 units high on 1920 canvas units, so one world unit is 48: 5 * 48 = 240 and 10 *
  // 48 = 480.
  ExpectNear(CamUtils::WorldToCanvasPosition({5, 10, 0}, *rect, *camera), {240, 480, 0});
}

TEST_F(CameraHelpersTest, TheOrthoCamManagerSizesItsCamerasAndQuads) {
  ReadSceneText(world, world.CreateScene("views"), R"({"objects": [
    {"name": "Views", "components": [{"type": "Game.OrthoCamManager", "orthoSize": 20}],
     "children": [
       {"name": "Top", "components": [{"type": "Engine.Camera"}]},
       {"name": "Quad", "components": [{"type": "Engine.MeshRenderer"}]}]}
  ]})",
                "views");
  EXPECT_EQ(world.Find("Views/Top")->GetComponent<Camera>()->OrthographicSize(), 20);
  // The quad is scaled to the full view height, twice the orthographic size.
  EXPECT_EQ(world.Find("Views/Quad")->GetTransform().LocalScale(), glm::vec3(40));
}

TEST_F(CameraHelpersTest, AFollowerTakesOnlyTheAxesItIsSetTo) {
  Ref<Transform> leader = Placed("Leader", {3, 7, 5}, {0, 90, 0});
  Ref<Transform> self = Placed("Follower", {10, 0, 10});
  Ref<Follow> follow;
  {
    // The fields are set inside the batch because the position is checked right after it closes,
    // with no frame stepped between.
    World::Batch batch(world);
    follow = self->Owner().AddComponent<Follow>();
    follow->toFollow = leader;
    follow->offset = {0, 2, 1};  // turned 90° about y: (1, 2, 0)
    follow->x = follow->z = false;
    follow->rotationZ = true;
  }
  // Only y follows, 7 + 2 = 9; x and z keep the follower's own 10.
  ExpectNear(self->Position(), {10, 9, 10});  // placed when created

  leader->SetEulerAngles({10, 90, 30});
  follow->TeleportFollow();
  ExpectNear(self->EulerAngles(), {0, 0, 30});  // the roll alone

  // At 2 units a second, 10 units take 5 s; a teleport still snaps.
  leader->SetEulerAngles({0, 90, 0});
  follow->x = follow->z = true;
  follow->SetLerpSpeed(2);
  follow->TeleportFollow();
  // With all three axes on, the leader's (3, 7, 5) plus the turned offset (1, 2, 0) gives (4, 9,
  // 5).
  ExpectNear(self->Position(), {4, 9, 5});
  leader->SetPosition({3, 17, 5});
  // At 60 frames a second, 294 frames are 4.9 s or 9.8 units, leaving 0.2 to go. The 12 frames
  // after that pass the 5 s mark, and the follower must stop at the target without overshooting.
  engine.StepFrames(294);
  EXPECT_GT(glm::distance(self->Position(), glm::vec3(4, 19, 5)), 0.1f);
  engine.StepFrames(12);
  ExpectNear(self->Position(), {4, 19, 5});
}

TEST_F(CameraHelpersTest, ABillboardFacesTheMainCameraAfterItMoved) {
  Ref<SceneObject> eye = world.CreateObject("Camera");
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>();
  Ref<Transform> sign = Placed("Sign", {0, 0, 0}, {0, 45, 0});
  sign->Owner().AddComponent<Billboard>();
  for (glm::vec3 at : {glm::vec3(0, 0, -10), glm::vec3(10, 5, 0)}) {
    eye->GetTransform().SetPosition(at);
    engine.StepFrames(1);
    // The sign stands at the origin, so the direction to the camera is its normalized position.
    // The second position, off to the side and higher, shows that the sign turns again after the
    // first frame and tilts too.
    ExpectNear(sign->Forward(), glm::normalize(at));
  }
}

}  // namespace
}  // namespace cf
