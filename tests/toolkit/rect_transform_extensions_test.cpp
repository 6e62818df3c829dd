/*
 * Checks the helpers for interface rectangles: visible corners, edge offsets, rescaling, lookup of
 * a rectangle, and whether a touch lies over a button. The fixture builds a canvas of 400 x 300
 * units and places rectangles on it by their lower-left corner, so expected values can be worked
 * out by hand in screen pixels. Layout and input take effect when a frame is stepped, so tests
 * that depend on the pointer step one before they ask.
 */
#include "toolkit/rect_transform_extensions.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/input.h"
#include "engine/render/register_types.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/register_types.h"
#include "engine/ui/selectable.h"
#include "toolkit/component_extensions.h"
#include "toolkit/event_system_extensions.h"
#include "toolkit/scene_object_extensions.h"
#include "toolkit/transform_utils.h"

namespace cf {
namespace {

/// A 400 x 300 screen with a canvas over it at one unit a pixel, and no GPU.
struct RectTransformExtensionsTest : ::testing::Test {
  // Static because it is called to initialise the engine member, before the rest of the fixture is
  // built.
  static EngineOptions Options() {
    EngineOptions options;
    options.echoLog = false;
    const char* assets = std::getenv("CF_ASSETS");
    options.assetsFolder = assets ? assets : "assets";
    options.device.screenWidth = 400;
    options.device.screenHeight = 300;
    return options;
  }

  RectTransformExtensionsTest() {
    render::RegisterTypes(engine.Types());
    render::AddLoaders(engine);
    ui::RegisterTypes(engine.Types());
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // Constant pixel size keeps one unit equal to one pixel; a scaler that followed the screen
    // size could change the numbers the tests expect.
    canvas->AddComponent<CanvasScaler>()->SetUiScaleMode(
        CanvasScaler::ScaleMode::ConstantPixelSize);
    Frame();  // the canvas takes the screen's rectangle
  }

  /// A rectangle with its lower-left corner at `at` from the screen's lower left.
  Ref<RectTransform> Place(const char* name, glm::vec2 at, glm::vec2 size) {
    Ref<RectTransform> rect =
        world.CreateObject(name, canvas->TransformRef())->AddComponent<RectTransform>();
    // With the first three vectors at zero, `at` counts from the canvas's lower-left corner to the
    // rectangle's own.
    rect->SetLayout(glm::vec2(0), glm::vec2(0), glm::vec2(0), size, at);
    return rect;
  }
  void Frame() { engine.Step(1.0 / 60); }

  Engine engine{Options()};
  World& world = World::Of(engine);
  Ref<SceneObject> canvas;
};

namespace Rects = DruneRectTrasformExtensions;

TEST_F(RectTransformExtensionsTest, CountsTheCornersOnTheScreen) {
  const Ref<Camera> none;
  EXPECT_EQ(Rects::CountCornersVisibleFrom(Place("Inside", {10, 10}, {100, 100}), none), 4);
  // Spans x from 350 to 450 on a screen 400 wide: the two left corners are inside and the two
  // right ones outside. That is enough to be visible but not fully visible.
  Ref<RectTransform> halfOff = Place("HalfOff", {350, 100}, {100, 50});
  EXPECT_EQ(Rects::CountCornersVisibleFrom(halfOff, none), 2);
  EXPECT_TRUE(Rects::IsVisible(halfOff));
  EXPECT_FALSE(Rects::IsFullyVisible(halfOff));
  EXPECT_FALSE(Rects::IsVisible(Place("Away", {500, 400}, {10, 10})));
  // A null rectangle is accepted and has no visible corners.
  EXPECT_EQ(Rects::CountCornersVisibleFrom(nullptr, none), 0);
}

TEST_F(RectTransformExtensionsTest, EdgesAreSetFromTheirAnchors) {
  Ref<RectTransform> panel = Place("Panel", {0, 0}, {10, 10});
  // Anchors at opposite corners make the rectangle stretch with the canvas, so each edge is an
  // inset from the matching canvas edge.
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  Rects::SetLeft(*panel, 10);
  Rects::SetRight(*panel, 20);
  Rects::SetTop(*panel, 30);
  Rects::SetBottom(*panel, 40);
  // Corner 0 is the lower left and corner 2 the upper right. Insets of 20 and 30 count inwards, so
  // the upper right is at (380, 270).
  const auto corners = panel->GetWorldCorners();
  EXPECT_EQ(glm::vec2(corners[0]), glm::vec2(10, 40));
  EXPECT_EQ(glm::vec2(corners[2]), glm::vec2(400 - 20, 300 - 30));
}

TEST_F(RectTransformExtensionsTest, RescaleFitsInsideOrCoversTheBoxKeepingTheAspect) {
  using Mode = ImageExtensions::RESCALE_MODE;
  // The picture is 200 x 100. FIT takes the smaller of the two scales and COVER the larger: for a
  // 300 x 50 box they are 1.5 and 0.5, so COVER gives 300 x 150. The 400 x 400 case shows that FIT
  // also enlarges.
  const struct {
    Mode mode;
    glm::vec2 box, expected;
  } cases[] = {{Mode::FIT, {100, 100}, {100, 50}},
               {Mode::COVER, {100, 100}, {200, 100}},
               {Mode::FIT, {400, 400}, {400, 200}},
               {Mode::COVER, {300, 50}, {300, 150}}};
  for (auto [mode, box, expected] : cases) {
    // A new rectangle for each case, since Rescale changes the size that the next case would start
    // from.
    Ref<RectTransform> rect = Place("Picture", {0, 0}, {200, 100});
    Tools::Extensions::TransformUtils::Rescale(*rect, box.x, box.y, mode);
    EXPECT_EQ(rect->GetRect().Size(), expected);
  }
}

TEST_F(RectTransformExtensionsTest, ObjectsAndComponentsGiveTheirRectangleOnlyWhenTheyHaveOne) {
  Ref<RectTransform> rect = Place("Panel", {0, 0}, {10, 10});
  Ref<Image> image = rect->Owner().AddComponent<Image>();
  EXPECT_EQ(SceneObjectExtensions::GetRectTransform(rect->OwnerRef()), rect);
  EXPECT_EQ(Tools::Extensions::ComponentExtensions::GetRectTransform(image), rect);
  Ref<SceneObject> plain = world.CreateObject("Plain");
  EXPECT_FALSE(SceneObjectExtensions::GetRectTransform(plain));
  // A plain object does have a transform, but not a rectangle, so the lookup gives an empty
  // reference.
  EXPECT_FALSE(Tools::Extensions::ComponentExtensions::GetRectTransform(plain->TransformRef()));
  EXPECT_FALSE(SceneObjectExtensions::GetRectTransform(nullptr));
}

TEST_F(RectTransformExtensionsTest, ATouchIsOverTheInterfaceOnlyOverAButton) {
  using EventSystemExtensions::IsTouchOverUIObject;
  EXPECT_FALSE(IsTouchOverUIObject(nullptr)) << "no event system";
  Ref<EventSystem> events = world.CreateObject("EventSystem")->AddComponent<EventSystem>();
  Ref<RectTransform> play = Place("Play", {50, 50}, {100, 50});
  play->Owner().AddComponent<Image>();
  play->Owner().AddComponent<Button>();
  Place("Backdrop", {200, 50}, {100, 50})->Owner().AddComponent<Image>();  // a target, no button
  Input& input = Input::Of(engine);
  // The button covers x from 50 to 150. So 60 is on it, 160 is in the gap beside it, and 250 is on
  // the backdrop, an image that has no button.
  const struct {
    glm::vec2 at;
    bool over;
  } cases[] = {{{60, 60}, true}, {{160, 60}, false}, {{250, 60}, false}};
  for (auto [at, over] : cases) {
    // A queued move is taken in by the next frame; without the step the answer would be for the
    // previous position.
    input.QueueMove(at);
    Frame();
    EXPECT_EQ(IsTouchOverUIObject(events), over) << at.x;
  }
  // An object switched off is no longer over.
  input.QueueMove({60, 60});
  Frame();
  play->Owner().SetActive(false);
  // Asked without stepping a frame, so the switch-off has to count at once even though the pointer
  // has not moved.
  EXPECT_FALSE(IsTouchOverUIObject(events));
}

}  // namespace
}  // namespace cf
