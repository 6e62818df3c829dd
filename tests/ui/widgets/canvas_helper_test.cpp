/*
 * Checks that a canvas helper fits its SafeArea child to the screen's safe rectangle and reports a
 * turned screen. The tests set the screen's size and safe rectangle, step a frame and read the
 * child's anchors, which are fractions of the screen.
 */
#include "ui/widgets/canvas_helper.h"

#include <gtest/gtest.h>

#include "widgets_fixture.h"

namespace cf::test {
namespace {

/// A phone of 1080 x 2340 pixels with a notch of 120 pixels at the top and a gesture bar of 90 at
/// the bottom.
struct SafeAreaTest : WidgetScene {
  SafeAreaTest() : WidgetScene(1080, 2340) {
    // The safe height is what the two bars leave: 2340 - 90 - 120 = 2130.
    Screen::Of(engine).SetSize(1080, 2340, {0, 90, 1080, 2130});
    safeArea = UiScene::Place("SafeArea", {0, 0}, {0, 0});
    safeArea->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    helper = canvasObject->AddComponent<CanvasHelper>();
    // These events are shared by all helpers, so with two canvases a notice from each would count
    // twice.
    CanvasHelper::Static().onOrientationChange.Add(this, [this] { ++orientationChanges; });
    CanvasHelper::Static().onResolutionChange.Add(this, [this] { ++resolutionChanges; });
  }

  Ref<RectTransform> safeArea;
  Ref<CanvasHelper> helper;
  int orientationChanges = 0;
  int resolutionChanges = 0;
};

TEST_F(SafeAreaTest, FitsTheSafeAreaChildInsideTheNotchAndTheGestureBar) {
  Frame();
  EXPECT_EQ(safeArea->AnchorMin(), glm::vec2(0, 90.0f / 2340));
  // The top edge is 90 + 2130 = 2220 pixels up.
  EXPECT_EQ(safeArea->AnchorMax(), glm::vec2(1, 2220.0f / 2340));
  Frame();
  EXPECT_EQ(CanvasHelper::GetSafeAreaSize(), glm::vec2(1080, 2130));
  EXPECT_EQ(CanvasHelper::GetCanvasSize(), glm::vec2(1080, 2340));
}

TEST_F(SafeAreaTest, TurningToLandscapeTellsOnceAndRefitsEveryCanvasButLeavesOnesWithoutASafeArea) {
  Ref<SceneObject> other = world.CreateObject("Popups");
  other->AddComponent<RectTransform>();
  other->AddComponent<Canvas>();
  Ref<RectTransform> popup = UiScene::Place("Popup", {0, 0}, {10, 10}, other->TransformRef());
  other->AddComponent<CanvasHelper>();
  Frame();
  // Kept to show that a canvas with no SafeArea child is left as it was.
  const glm::vec2 popupAnchor = popup->AnchorMin();

  // The notch is now on the left.
  Screen::Of(engine).SetSize(2340, 1080, {120, 0, 2130, 1080});
  Frame();
  EXPECT_TRUE(CanvasHelper::IsLandscape());
  EXPECT_EQ(orientationChanges, 1);
  EXPECT_EQ(resolutionChanges, 0) << "the orientation change took the new resolution";
  EXPECT_EQ(safeArea->AnchorMin(), glm::vec2(120.0f / 2340, 0));
  // The right edge is 120 + 2130 = 2250.
  EXPECT_EQ(safeArea->AnchorMax(), glm::vec2(2250.0f / 2340, 1));
  EXPECT_EQ(popup->AnchorMin(), popupAnchor);
  // A further frame at the same size must not report the turn again.
  Frame();
  EXPECT_EQ(orientationChanges, 1);
}

}  // namespace
}  // namespace cf::test
