/*
 * Checks the UI helpers: canvas positions, rescaling, alpha and move tweens, text box resizing and
 * the lowered resolution. Tests place graphics on the scene's canvas, call Frame to advance, and
 * read the result; at 60 frames a second, 0.5 s is about 30 frames. The rescale routine ends
 * exactly on its target, whereas the alpha and move tweens stop a little before theirs, which is
 * why their final checks use ranges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_scene.h"
#include "framework/extension_methods_ui.h"
#include "framework/register_types.h"
#include "framework/resolution_downgrade.h"
#include "framework/text_auto_resizer.h"
#include "framework/ui_tweens.h"

namespace cf {
namespace {

struct UiHelpersTest : test::UiScene {
  UiHelpersTest() { framework::RegisterTypes(engine.Types()); }

  Screen& TheScreen() { return Screen::Of(engine); }
  // A straight curve, so half the time gives half the change.
  static float Linear(float start, float end, float t) { return start + (end - start) * t; }
};

TEST_F(UiHelpersTest, ScreenPositionsScaleToTheReferenceCanvas) {
  // The reference canvas is 1080 x 1920. On a 1440 x 1920 screen, scaling by width gives 720 *
  // 1080 / 1440 = 540, while scaling by height leaves 720 alone. The z value passes through
  // unscaled.
  const struct {
    glm::ivec2 screen;
    glm::vec3 position;
    bool heightBased;
    glm::vec3 onCanvas;
  } cases[] = {
      {{1080, 1920}, {540, 960, 0}, false, {540, 960, 0}},
      {{540, 960}, {540, 960, 0}, false, {1080, 1920, 0}},
      {{540, 960}, {270, 480, 7}, true, {540, 960, 7}},
      {{1440, 1920}, {720, 0, 0}, false, {540, 0, 0}},
      {{1440, 1920}, {720, 0, 0}, true, {720, 0, 0}},
  };
  for (const auto& each : cases) {
    TheScreen().SetSize(each.screen.x, each.screen.y);
    const glm::vec3 got = ExtensionMethodsUI::GetPositionInCanvas(each.position, each.heightBased);
    EXPECT_EQ(got, each.onCanvas) << each.screen.x << "x" << each.screen.y;
  }
}

TEST_F(UiHelpersTest, ARescaleTakesItsDurationInFramesAndEndsExactlyOnTheTarget) {
  Ref<RectTransform> bar = Place("Bar", {0, 0}, {50, 10});
  canvas->StartRoutine(
      ExtensionMethodsUI::RescaleGraphicsRoutine(bar, glm::vec3(2), 0.5f, &Linear));
  int frames = 0;
  float last = 1;
  // The limit of 100 frames makes a rescale that never arrives fail the test instead of hanging
  // it.
  while (bar->LocalScale() != glm::vec3(2) && frames < 100) {
    Frame();
    ++frames;
    EXPECT_GE(bar->LocalScale().x, last);
    last = bar->LocalScale().x;
    if (frames == 15) {
      EXPECT_NEAR(last, 1.5f, 0.05f);
    }
  }
  EXPECT_NEAR(frames, 30, 1);
  // One more frame shows that nothing moves the scale after the end.
  Frame();
  EXPECT_EQ(bar->LocalScale(), glm::vec3(2));
}

TEST_F(UiHelpersTest, AnAlphaTweenKeepsColoursAndPreservesTheAlphasItFirstMet) {
  Ref<Image> panel = PlaceImage("Panel", {0, 0}, {100, 100}, {1, 0, 0, 0.8f});
  // A child of the panel, so a tween aimed at the panel takes it in as well: the panel is
  // tweens[0] and the icon tweens[1].
  Ref<Image> icon =
      PlaceImage("Icon", {10, 10}, {20, 20}, {0, 0, 1, 0.5f}, panel->OwnerRef()->TransformRef());
  Ref<UIAlphaTween> tween = panel->Owner().AddComponent<UIAlphaTween>();
  UIAlphaTweenParams fadeIn;
  fadeIn.duration = 0.5f;
  fadeIn.target = panel->OwnerRef();
  fadeIn.startAlpha = 0;
  fadeIn.destAlpha = 1;
  // The end becomes the alpha each graphic had, 0.8 and 0.5, in place of destAlpha's 1.
  fadeIn.preserveAlpha = true;
  tween->Init(fadeIn);
  EXPECT_EQ(panel->Color(), glm::vec4(1, 0, 0, 0));  // the start applies at once
  EXPECT_EQ(icon->Color(), glm::vec4(0, 0, 1, 0));
  ASSERT_EQ(tween->tweens.size(), 2u);
  EXPECT_FLOAT_EQ(tween->tweens[0].endColor.a, 0.8f);
  EXPECT_FLOAT_EQ(tween->tweens[1].endColor.a, 0.5f);

  for (int i = 0; i < 15; ++i) Frame();
  // About half of 0.8 after 15 of 30 frames, with a wide margin.
  const float midway = panel->Color().a;
  EXPECT_GT(midway, 0.2f);
  EXPECT_LT(midway, 0.6f);
  EXPECT_EQ(glm::vec3(icon->Color()), glm::vec3(0, 0, 1));

  // Again from where each graphic stands now, still toward the alpha it had at first.
  fadeIn.startAlpha = 1;
  tween->Init(fadeIn);
  // The startAlpha of 1 is not applied this time: a second Init on the same tween starts from the
  // current alpha.
  EXPECT_FLOAT_EQ(tween->tweens[0].startColor.a, midway);
  EXPECT_FLOAT_EQ(tween->tweens[0].endColor.a, 0.8f);
  EXPECT_FLOAT_EQ(tween->tweens[1].endColor.a, 0.5f);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_FALSE(tween);  // finished, one coefficient short of the end
  EXPECT_GT(panel->Color().a, 0.75f);
  EXPECT_LT(panel->Color().a, 0.8f);

  Ref<UIAlphaTween> plain = panel->Owner().AddComponent<UIAlphaTween>();
  fadeIn.preserveAlpha = false;
  fadeIn.startAlpha = 0.25f;
  plain->Init(fadeIn);
  EXPECT_FLOAT_EQ(icon->Color().a, 0.25f);
  // Without preserveAlpha the icon heads for destAlpha, not for its own 0.5.
  EXPECT_FLOAT_EQ(plain->tweens[1].endColor.a, 1);
}

TEST_F(UiHelpersTest, AMoveTweenWritesTheAnchoredPosition) {
  Ref<RectTransform> badge = Place("Badge", {10, 20}, {10, 10});
  Ref<UIMoveTween> tween = badge->Owner().AddComponent<UIMoveTween>();
  UIMoveTweenParams params;
  params.duration = 0.5f;
  params.target = badge;
  // From (10, 20) this is 100 across and 200 up, so y gains 2 for each 1 of x. The z of 5 is not
  // written to the badge.
  params.destination = {110, 220, 5};
  tween->Init(params);
  for (int i = 0; i < 16; ++i) Frame();
  const glm::vec2 midway = badge->AnchoredPosition();
  EXPECT_NEAR(midway.x, 60, 5);
  EXPECT_FLOAT_EQ(midway.y - 20, 2 * (midway.x - 10));  // on the line between the two
  EXPECT_EQ(badge->LocalPosition().z, 0);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(tween);
  EXPECT_GT(badge->AnchoredPosition().x, 105);
  EXPECT_LT(badge->AnchoredPosition().x, 110);

  // With no destination given, nothing moves.
  const glm::vec2 before = badge->AnchoredPosition();
  UIMoveTweenParams unset;
  unset.duration = 0.2f;
  unset.target = badge;
  badge->Owner().AddComponent<UIMoveTween>()->Init(unset);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(badge->AnchoredPosition(), before);
}

TEST_F(UiHelpersTest, ATextBoxFollowsItsTextCentredOnItsAnchors) {
  Ref<RectTransform> box = Place("Label", {100, 50}, {10, 40});
  box->SetAnchorMin({0.5f, 0.5f});
  box->SetAnchorMax({0.5f, 0.5f});
  Ref<Text> label = box->Owner().AddComponent<Text>();
  // Without wrapping the text stays on one line, so the preferred width grows with its length.
  label->SetWordWrapping(false);
  label->SetText("Hi");
  box->Owner().AddComponent<TextAutoResizer>();
  Frame();
  const float narrow = box->GetRect().width;
  EXPECT_FLOAT_EQ(narrow, label->PreferredWidth());
  EXPECT_GT(narrow, 10);
  // Both anchors sit at the centre, so equal and opposite offsets mean that the box is centred on
  // them. Only the width follows the text; the height stays 40.
  EXPECT_FLOAT_EQ(box->OffsetMin().x, -box->OffsetMax().x);
  EXPECT_FLOAT_EQ(box->GetRect().height, 40);

  label->SetText("Hi there, far wider");
  Frame();
  EXPECT_FLOAT_EQ(box->GetRect().width, label->PreferredWidth());
  EXPECT_GT(box->GetRect().width, 3 * narrow);
  EXPECT_FLOAT_EQ(box->OffsetMin().x, -box->OffsetMax().x);
}

TEST_F(UiHelpersTest, AResolutionDowngradeAsksForAShareOfTheScreen) {
  std::vector<std::string> lines;
  // Listening starts before the component is added, because adding it already logs the size and
  // requests the resolution.
  engine.Logger().AddListener(this, [&](const LogEntry& entry) { lines.push_back(entry.message); });
  TheScreen().SetSize(1080, 2340);
  world.CreateObject("Quality")->AddComponent<ResolutionDowngrade>();
  // Four fifths of each side: 1080 * 0.8 = 864 and 2340 * 0.8 = 1872. The logged size is the one
  // before the reduction.
  EXPECT_EQ(TheScreen().TakeRequestedResolution(), glm::ivec2(864, 1872));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "resolution1080 x 2340"), lines.end());
}

}  // namespace
}  // namespace cf
