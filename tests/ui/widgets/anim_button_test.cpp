/*
 * Checks that a button's look, label position, click events and animator flags follow its skin and
 * its interactable state. The fixture builds the button from an image, an animator and a child
 * label, dresses it in a loaded profile and counts both kinds of click. Presses are fed to the
 * event system as pointer input, so they take the path of a real tap.
 */
#include "ui/widgets/anim_button.h"

#include <gtest/gtest.h>

#include "widgets_fixture.h"

namespace cf::test {
namespace {

struct AnimButtonTest : WidgetScene {
  AnimButtonTest() {
    world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    Ref<RectTransform> rect = UiScene::Place("Play", {100, 100}, {400, 150});
    image = rect->Owner().AddComponent<Image>();
    rect->Owner().AddComponent<Button>();
    rect->Owner().AddComponent<Animator>()->SetController(
        assets.Load<RuntimeAnimatorController>("animations/ui/button"));
    Ref<RectTransform> labelRect = UiScene::Place("Label", {0, 40}, {400, 100}, rect);
    label = labelRect->Owner().AddComponent<Text>();
    // Added last, when the image, button, animator and label it works with are already in place.
    button = rect->Owner().AddComponent<AnimButton>();
    skin = assets.Load<ButtonProfile>("ui/buttons/lava");
    button->SetButtonProfile(skin);
    button->clickEvent.AddListener(this, [this] { ++clicks; });
    button->clickNotInteractableEvent.AddListener(this, [this] { ++refusedClicks; });
    Frame();
  }
  glm::vec2 LabelPosition() const {
    return label->GetComponent<RectTransform>()->AnchoredPosition();
  }
  // The point is the middle of the button: 100 + 400 / 2 = 300 and 100 + 150 / 2 = 175.
  void Press() { EventSystem::Current()->Process({300, 175}, true, false, true); }
  void Release() { EventSystem::Current()->Process({300, 175}, false, true, false); }

  Ref<Image> image;
  Ref<Text> label;
  Ref<AnimButton> button;
  Ref<ButtonProfile> skin;
  int clicks = 0;
  int refusedClicks = 0;
};

TEST_F(AnimButtonTest, WearsItsSkinAndSinksItsTextWhilePressed) {
  ASSERT_TRUE(skin->enabledNormalSprite);
  EXPECT_EQ(image->GetSprite(), skin->enabledNormalSprite);
  EXPECT_EQ(image->Color(), skin->normalColor);
  EXPECT_EQ(label->Color(), skin->normalTextColor);
  // The offset is measured from this position, and the release must return to it exactly, so that
  // repeated presses do not make the label drift.
  const glm::vec2 rest = LabelPosition();

  Press();
  EXPECT_EQ(image->GetSprite(), skin->enabledPressedSprite);
  EXPECT_EQ(LabelPosition(), rest + skin->pressedOffset);
  Release();
  EXPECT_EQ(image->GetSprite(), skin->enabledNormalSprite);
  EXPECT_EQ(LabelPosition(), rest);

  button->SetInteractable(false);
  EXPECT_EQ(image->GetSprite(), skin->disabledNormalSprite);
  EXPECT_EQ(image->Color(), skin->disabledColor);
  EXPECT_EQ(label->Color(), skin->disabledTextColor);
  // The flag has to reach the Button component as well as the skin.
  EXPECT_FALSE(button->GetComponent<Button>()->Interactable());
}

TEST_F(AnimButtonTest, AClickRaisesOneEventWhenInteractableAndTheOtherWhenNot) {
  Press();
  Release();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(refusedClicks, 0);
  button->SetInteractable(false);
  Frame();
  Press();
  Release();
  // The counters run on through the test: this 1 is the earlier click, and the refused one adds
  // only to the other counter.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(refusedClicks, 1);
}

TEST_F(AnimButtonTest, BumpAndShineSetTheAnimatorsBools) {
  Ref<Animator> animator = button->GetComponent<Animator>();
  button->SetBump(true);
  button->SetShine(true);
  EXPECT_TRUE(animator->GetBool(AnimButton::BUMP_STATE()));
  EXPECT_TRUE(animator->GetBool(AnimButton::SHINE_STATE()));
  // The flags are set at once, but the scale moves only as the animator plays.
  Run(0.3f);
  EXPECT_NE(button->GetTransform().LocalScale(), glm::vec3(1)) << "the bump loop plays";
}

}  // namespace
}  // namespace cf::test
