/*
 * Reads a small menu scene from JSON text into an engine and checks where its button lands, what a
 * click on it does, how a copy behaves under another parent, and what runs without a GPU. The
 * fixture registers the types first, because the text names components by strings such as
 * "Engine.Button". Input is only queued by the tests; a Frame() afterwards delivers it. The last
 * test builds its own engines, one per screen density.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "ui_scene.h"

namespace cf::test {
namespace {

/// An engine with no GPU and no canvas yet, whose screen is 540 x 960 pixels.
struct UiContentTest : ::testing::Test {
  UiContentTest() {
    render::RegisterTypes(engine.Types());
    render::AddLoaders(engine);
    ui::RegisterTypes(engine.Types());
  }
  void Frame() { engine.Step(1.0 / 60); }

  // Declared before `world`, which is looked up from it: members are initialised in this order,
  // and both exist before the constructor body registers types.
  Engine engine{UiEngineOptions(540, 960)};
  World& world = World::Of(engine);
};

constexpr const char* kMenu = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "Engine.EventSystem"}]},
  {"name": "Lamp"},
  {"name": "Canvas",
   "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Canvas"},
                  {"type": "Engine.CanvasScaler", "referenceResolution": [1080, 1920]}],
   "children": [
     {"name": "Off",
      "components": [
        {"type": "Engine.RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
         "pivot": [1, 0], "sizeDelta": [200, 100], "anchoredPosition": [-40, 60]},
        {"type": "Engine.Image", "imageType": "Sliced", "color": [1, 0, 0, 1]},
        {"type": "Engine.Button",
         "onClick": [{"target": "Lamp", "method": "SetActive", "args": [false]}]}]}]}]})";

TEST_F(UiContentTest, AButtonReadFromContentStandsAtItsAnchorsAndCallsWhatItIsBoundTo) {
  ReadSceneText(world, world.CreateScene("menu"), kMenu, "menu");
  Frame();
  Ref<SceneObject> off = world.Find("Canvas/Off");
  // Corner 0 is the lower left and corner 2 the upper right.
  const auto corners = off->GetComponent<RectTransform>()->GetWorldCorners();
  // At half the reference size: 40 units from the right, 60 up, 200 x 100, in pixels halved.
  EXPECT_EQ(glm::vec2(corners[0]), glm::vec2(540 - 20 - 100, 30));
  EXPECT_EQ(glm::vec2(corners[2]), glm::vec2(540 - 20, 30 + 50));
  EXPECT_EQ(off->GetComponent<Image>()->ImageType(), Image::Type::Sliced);
  Input& input = Input::Of(engine);
  // The button covers (420, 30) to (520, 80), so this point is inside it, and one frame handles
  // both press and release.
  input.QueueDown({500, 50});
  input.QueueUp({500, 50});
  Frame();
  EXPECT_FALSE(world.Find("Lamp"));
}

TEST_F(UiContentTest, ACopyUnderAnotherParentKeepsItsAnchoredPlace) {
  ReadSceneText(world, world.CreateScene("menu"), kMenu, "menu");
  Frame();
  Ref<SceneObject> off = world.Find("Canvas/Off");
  Ref<SceneObject> holder = world.CreateObject("Holder", world.Find("Canvas")->TransformRef());
  Ref<RectTransform> box = holder->AddComponent<RectTransform>();
  box->SetLayout({0, 0}, {0, 0}, {0, 0}, {500, 500}, {100, 100});
  Ref<SceneObject> copy = world.Instantiate(*off, box);
  Ref<RectTransform> rect = copy->GetComponent<RectTransform>();
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->SizeDelta(), glm::vec2(200, 100));
  EXPECT_EQ(rect->AnchorMin(), glm::vec2(1, 0));
  // The copy keeps its local pose, and its anchored position follows from the new parent.
  box->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
  // The rectangle is measured from the pivot: with pivot (1, 0) and size 200 x 100 it starts at x
  // = -200.
  EXPECT_EQ(rect->GetRect(), (Rect{-200, 0, 200, 100}));
  const glm::vec2 anchored = rect->AnchoredPosition();
  // The copy is anchored to the parent's right edge, so it moves along when the width changes and
  // its offset from that edge stays the same.
  box->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_EQ(rect->AnchoredPosition(), anchored);
}

TEST_F(UiContentTest, WithNoGpuLayoutAndEventsRunAndNothingIsDrawn) {
  ReadSceneText(world, world.CreateScene("menu"), kMenu, "menu");
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_FALSE(Graphics::HasDevice());
  EXPECT_EQ(Graphics::Stats().drawCalls, 0);
  EXPECT_EQ(CanvasUpdate::Of(engine).LastDraw().batches, 0);
  // The geometry is still there for whoever asks.
  std::vector<OverlayVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<OverlayBatch> batches;
  CanvasUpdate::Of(engine).BuildGeometry(vertices, indices, batches);
  // The menu has one image. Though Sliced, it has no sprite, and comes out as a plain quad of four
  // vertices.
  EXPECT_EQ(batches.size(), 1u);
  EXPECT_EQ(vertices.size(), 4u);
}

TEST(EventSystemThreshold, ScalesWithTheScreensDensity) {
  // The threshold is 10 pixels at 160 dpi and grows in proportion, so 480 dpi gives 10 * 480 / 160
  // = 30. A density of 0 falls back to 10.
  for (auto [dpi, pixels] : {std::pair{160.0f, 10}, {320.0f, 20}, {480.0f, 30}, {0.0f, 10}}) {
    EngineOptions options = UiEngineOptions(100, 100);
    options.device.dpi = dpi;
    Engine engine(options);
    ui::RegisterTypes(engine.Types());
    Ref<EventSystem> events = World::Of(engine).CreateObject("Events")->AddComponent<EventSystem>();
    EXPECT_EQ(events->PixelDragThreshold(), pixels) << dpi;
  }
}

}  // namespace
}  // namespace cf::test
