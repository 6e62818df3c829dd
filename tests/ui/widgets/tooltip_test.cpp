/*
 * Touches an element and checks where its tooltip appears, how wide it is and when it goes away.
 * The displayer on the element makes the tooltip from a template on the first touch and keeps it
 * for later ones. The anchor chooses the side, and with it the edge that keeps its distance and
 * the arrow that shows.
 */
#include "ui/widgets/tooltip.h"

#include <gtest/gtest.h>

#include "widgets_fixture.h"

namespace cf::test {
namespace {

struct TooltipTest : WidgetScene {
  TooltipTest() {
    world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    element = UiScene::Place("Upgrade", {300, 800}, {300, 120});
    element->Owner().AddComponent<Image>();
    // Lasts to the end of the constructor, so the template and text are set before the displayer's
    // own set-up.
    World::Batch batch(world);
    displayer = element->Owner().AddComponent<TooltipDisplayer>();
    displayer->tooltipTemplate = assets.Load<Template>("templates/ui/tooltip");
    displayer->SetText("Lava flow");
  }
  // Presses and releases at the middle of the element, which spans 300 to 600 across and 800 to
  // 920 up.
  void Touch() {
    EventSystem::Current()->Process({450, 860}, true, false, true);
    EventSystem::Current()->Process({450, 860}, false, true, false);
  }
  /// The label's edges in canvas units: left, bottom, right, top.
  glm::vec4 Edges() const {
    const auto corners = displayer->tooltip->GetComponent<RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
  }

  Ref<RectTransform> element;
  Ref<TooltipDisplayer> displayer;
};

TEST_F(TooltipTest, PopsUpAboveTheElementSizedToItsTextAndHidesAfterItsTimeout) {
  displayer->anchor = Tooltip::ANCHOR::TOP_CENTER;
  Frame();
  Touch();
  Ref<Tooltip> tooltip = displayer->tooltip;
  ASSERT_TRUE(tooltip);
  // Long enough for the pop-up to grow to full scale; measured earlier, the corners would still be
  // shrunk.
  Run(0.2f);
  EXPECT_TRUE(tooltip->Owner().IsActiveSelf());
  EXPECT_EQ(tooltip->GetTransform().LocalScale(), glm::vec3(1));
  const float textWidth = tooltip->text->PreferredWidth();
  EXPECT_GT(textWidth, 100);
  const glm::vec4 edges = Edges();
  // The spacing is added on both sides of the text, hence twice.
  EXPECT_NEAR(edges.z - edges.x, textWidth + 2 * tooltip->widthTextSpacing, 0.01f);
  EXPECT_NEAR((edges.x + edges.z) / 2, 450, 0.01f) << "centred over the element";
  // The element's top is 800 + 120 = 920, and the offset is the gap above it.
  EXPECT_NEAR(edges.y, 920 + tooltip->parentOffset.y, 0.01f) << "its bottom above the top";
  // The arrow on the side facing the element is the one shown, here the lower.
  EXPECT_TRUE(tooltip->bottomArrow->Owner().IsActiveSelf());
  EXPECT_FALSE(tooltip->topArrow->Owner().IsActiveSelf());

  Touch();  // while shown: nothing
  EXPECT_EQ(tooltip->GetTransform().LocalScale(), glm::vec3(1));
  // Hiding brings the scale to zero and keeps the object, which is why the next touch can show the
  // same one.
  Run(tooltip->hideTimeout);
  EXPECT_FALSE(tooltip->Displayed());
  EXPECT_EQ(tooltip->GetTransform().LocalScale(), glm::vec3(0));
  Touch();
  EXPECT_TRUE(tooltip->Displayed());
  EXPECT_EQ(displayer->tooltip, tooltip) << "one tooltip, made on the first touch";
}

TEST_F(TooltipTest, BelowTheElementItsTopEdgeKeepsTheGapWhateverTheHeights) {
  displayer->anchor = Tooltip::ANCHOR::BOTTOM_LEFT;
  Frame();
  Touch();
  Run(0.2f);
  const Ref<Tooltip> tooltip = displayer->tooltip;
  const glm::vec4 edges = Edges();
  EXPECT_NEAR(edges.x, 300, 0.01f) << "left edges line up";
  // Below the element the gap is measured from its bottom at 800 down to the tooltip's top, so the
  // tooltip's height must not enter into it.
  EXPECT_NEAR(edges.w, 800 - tooltip->parentOffset.y, 0.01f);
  EXPECT_TRUE(tooltip->topArrow->Owner().IsActiveSelf());
}

TEST_F(TooltipTest, ADisplayerWithoutATemplateRefusesTheFirstTouch) {
  displayer->tooltipTemplate = nullptr;
  PointerEventData touch;
  try {
    // Called directly rather than through the event system, so the exception arrives in the catch
    // below.
    displayer->OnPointerDown(touch);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "missing tooltip template");
  }
}

}  // namespace
}  // namespace cf::test
