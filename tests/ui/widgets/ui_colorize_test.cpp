/*
 * Checks that a colour asset shared between widgets repaints the image and text of the object
 * bound to it, and that the debug panel starts hidden. The binding paints on creation, follows
 * later changes while enabled, and catches up when enabled again.
 */
#include "ui/widgets/ui_colorize.h"

#include <gtest/gtest.h>

#include "ui/widgets/debug_ui.h"
#include "widgets_fixture.h"

namespace cf::test {
namespace {

constexpr glm::vec4 kLava{1, 0.5f, 0.1f, 1};
constexpr glm::vec4 kAsh{0.3f, 0.3f, 0.3f, 1};
// The colour before any binding, different from the other two, so an unpainted widget can be told
// from a painted one.
constexpr glm::vec4 kCream{1, 0.95f, 0.9f, 1};

struct UIColorizeTest : WidgetScene {
  UIColorizeTest() {
    colour = assets.Create<UIColorData>();
    colour->color = kLava;
    image = PlaceImage("Badge", {0, 0}, {100, 100}, kCream);
    label = image->Owner().AddComponent<Text>();
    label->SetColor(kCream);
  }
  Ref<UIColorize> Colorize(Ref<UIColorData> data) {
    // Ends when the function returns, so colorData is set before the binding starts and the caller
    // gets one that has already painted.
    World::Batch batch(world);
    Ref<UIColorize> colorize = image->Owner().AddComponent<UIColorize>();
    colorize->colorData = data;
    return colorize;
  }

  Ref<UIColorData> colour;
  Ref<Image> image;
  Ref<Text> label;
};

TEST_F(UIColorizeTest, PaintsItsImageAndTextAndFollowsTheSharedColourWhileEnabled) {
  Ref<UIColorize> colorize = Colorize(colour);
  EXPECT_EQ(image->Color(), kLava);
  EXPECT_EQ(label->Color(), kLava);

  colour->SetColor(kAsh);
  EXPECT_EQ(image->Color(), kAsh);
  EXPECT_EQ(label->Color(), kAsh);

  colorize->SetEnabled(false);
  colour->SetColor(kLava);
  EXPECT_EQ(image->Color(), kAsh) << "a disabled binding does not follow";
  colorize->SetEnabled(true);
  EXPECT_EQ(image->Color(), kLava) << "enabled again, it takes the colour of now";

  world.Destroy(colorize);
  // Destruction is deferred; this frame carries it out before the colour changes again.
  Frame();
  colour->SetColor(kAsh);
  EXPECT_EQ(label->Color(), kLava) << "gone, it no longer recolours";
}

TEST_F(UIColorizeTest, WithoutAColourAssetKeepsItsOwnColours) {
  // Asking outright for an update without an asset must leave the colours alone, not fail or paint
  // a default.
  Colorize(nullptr)->UpdateColor();
  EXPECT_EQ(image->Color(), kCream);
  EXPECT_EQ(label->Color(), kCream);
}

using DebugUITest = WidgetScene;

TEST_F(DebugUITest, HidesItselfAndItsButtonsAtSetUp) {
  Ref<SceneObject> panel = world.CreateObject("Debug", canvasObject->TransformRef());
  Ref<SceneObject> buttons = world.CreateObject("Buttons", panel->TransformRef());
  {
    // The container has to be set before the component starts, so the batch closes before the
    // frame runs.
    World::Batch batch(world);
    panel->AddComponent<DebugUI>()->buttonsContainer = buttons;
  }
  Frame();
  EXPECT_FALSE(panel->IsActiveSelf());
  // The buttons are a child of the panel, but this reads their own flag, so hiding the parent
  // alone would not pass.
  EXPECT_FALSE(buttons->IsActiveSelf());
}

}  // namespace
}  // namespace cf::test
