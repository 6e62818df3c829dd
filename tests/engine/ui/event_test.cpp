#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "engine/ui/mask.h"
#include "engine/ui/selectable.h"
#include "ui_scene.h"

namespace cf::test {
namespace {

/// A canvas with an event system and a button at (50, 50) to (150, 100), with no GPU.
struct EventTest : UiScene {
  EventTest() {
    events = world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    events->SetPixelDragThreshold(10);
    background = PlaceImage("Button", {50, 50}, {100, 50}, glm::vec4(1));
    button = background->Owner().AddComponent<Button>();
    button->OnClick().AddListener(this, [this] { ++clicks; });
    Frame();
  }

  void Down(glm::vec2 at) {
    input.QueueDown(at);
    Frame();
  }
  void Move(glm::vec2 at) {
    input.QueueMove(at);
    Frame();
  }
  void Up(glm::vec2 at) {
    input.QueueUp(at);
    Frame();
  }

  Input& input = Input::Of(engine);
  Ref<EventSystem> events;
  Ref<Image> background;
  Ref<Button> button;
  int clicks = 0;
};

TEST_F(EventTest, AButtonClicksOnDownAndUpInsideIt) {
  Down({60, 60});
  EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
  for (int frame = 0; frame < 10; ++frame) Frame();  // the tint fades in
  EXPECT_EQ(background->Tint(), button->Colors().pressedColor);
  EXPECT_EQ(background->Color(), glm::vec4(1)) << "the tint leaves the colour alone";
  Move({64, 63});  // within the threshold
  Up({64, 63});
  EXPECT_EQ(clicks, 1);
  // Down and up within one frame count too.
  input.QueueDown({100, 75});
  input.QueueUp({100, 75});
  Frame();
  EXPECT_EQ(clicks, 2);
  // Up outside, or down outside and up inside, is no click.
  Down({60, 60});
  Up({160, 60});
  Down({10, 10});
  Up({60, 60});
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventTest, AButtonDoesNotClickWhenDraggedPastTheThresholdOrWhenNotInteractable) {
  Down({60, 60});
  Move({75, 60});
  Move({62, 60});  // back over the start: the press was a drag all the same
  Up({62, 60});
  EXPECT_EQ(clicks, 0);
  button->SetInteractable(false);
  Down({60, 60});
  Up({60, 60});
  EXPECT_EQ(clicks, 0);
  button->SetInteractable(true);
  Ref<CanvasGroup> group = button->Owner().AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  Down({60, 60});
  Up({60, 60});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled);
}

TEST_F(EventTest, ATargetInFrontTakesThePointerUnlessItLetsRaysThrough) {
  Ref<Image> cover = PlaceImage("Cover", {100, 40}, {80, 80}, glm::vec4(0, 0, 0, 0));
  Frame();
  Down({120, 75});
  Up({120, 75});
  EXPECT_EQ(clicks, 0);
  std::vector<RaycastResult> hits;
  events->RaycastAll({120, 75}, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject, cover->OwnerRef());
  EXPECT_EQ(hits[1].gameObject, button->OwnerRef());
  // Where the cover is not, the button still clicks.
  Down({60, 75});
  Up({60, 75});
  EXPECT_EQ(clicks, 1);
  // A cover that is no ray-cast target, or below a group that lets rays through, does not block.
  cover->SetRaycastTarget(false);
  Down({120, 75});
  Up({120, 75});
  EXPECT_EQ(clicks, 2);
  cover->SetRaycastTarget(true);
  cover->Owner().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  Down({120, 75});
  Up({120, 75});
  EXPECT_EQ(clicks, 3);
  // A canvas of a higher sorting order is on top.
  Ref<SceneObject> overlay = world.CreateObject("Overlay");
  overlay->AddComponent<Canvas>()->SetSortingOrder(5);
  Ref<Image> sheet = PlaceImage("Sheet", {0, 0}, {200, 200}, glm::vec4(0), overlay->TransformRef());
  Frame();
  events->RaycastAll({60, 75}, hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].gameObject, sheet->OwnerRef());
}

TEST_F(EventTest, MasksStopRaysOutsideThemAndThePointerKnowsWhatItIsOver) {
  Ref<RectTransform> window = Place("Window", {0, 0}, {80, 200});
  window->Owner().AddComponent<RectMask2D>();
  background->Owner().GetTransform().SetParent(window->OwnerRef()->TransformRef());
  Frame();
  Move({60, 60});
  EXPECT_TRUE(events->IsPointerOverGameObject());
  EXPECT_EQ(button->CurrentState(), Selectable::State::Highlighted);
  Move({120, 60});  // on the button, outside the mask
  EXPECT_FALSE(events->IsPointerOverGameObject());
  EXPECT_EQ(button->CurrentState(), Selectable::State::Normal);
}

/// Records what the pointer told it.
class Recorder final : public Component,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
 public:
  static void Describe(TypeBuilder<Recorder>& type) {
    type.Named("Test.Recorder").Base<Component>();
  }
  void OnPointerEnter(PointerEventData&) override { heard += "enter "; }
  void OnPointerExit(PointerEventData&) override { heard += "exit "; }
  void OnPointerDown(PointerEventData&) override { heard += "down "; }
  void OnPointerUp(PointerEventData&) override { heard += "up "; }
  void OnPointerClick(PointerEventData&) override { heard += "click "; }
  void OnBeginDrag(PointerEventData&) override { heard += "begin "; }
  void OnDrag(PointerEventData& event) override {
    heard += "drag ";
    dragged += event.delta;
  }
  void OnEndDrag(PointerEventData&) override { heard += "end "; }
  std::string heard;
  glm::vec2 dragged{0};
};

TEST_F(EventTest, HandlersOnAParentHearPressesAndDragsOfItsChildren) {
  Ref<RectTransform> handle = Place("Handle", {10, 120}, {60, 60});
  Ref<Recorder> recorder = handle->Owner().AddComponent<Recorder>();
  PlaceImage("Knob", {10, 10}, {40, 40}, glm::vec4(1), handle->OwnerRef()->TransformRef());
  Frame();
  Down({30, 140});
  Move({36, 140});
  Move({50, 140});
  Move({85, 150});  // off the handle: the drag goes on
  Up({85, 150});
  EXPECT_EQ(recorder->heard, "enter down begin drag exit drag up end ");
  EXPECT_EQ(recorder->dragged, glm::vec2(49, 10));
}

}  // namespace
}  // namespace cf::test
