/*
 * Checks where anchors, layout groups, fitters and the canvas scaler put rectangles, with no
 * pixels drawn. Tests build a hierarchy with Place(), change settings, run Frame() so that layout
 * takes place, and compare the result on screen through ExpectRect(). Groups, fitters and the
 * scaler are checked after a frame or a forced rebuild, whereas changes to a RectTransform itself
 * show at once. Screen y points up, so a group that fills from the top places later children at
 * smaller y.
 */
#include <gtest/gtest.h>

#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "ui_scene.h"

namespace cf::test {
namespace {

using LayoutTest = UiScene;

/// The rectangle of `rect` in screen pixels (the canvas is one unit a pixel): lower-left corner
/// and size.
Rect OnScreen(const RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// Compares position and size within a hundredth of a pixel, and names the object in a failure,
// since one test checks several rectangles.
void ExpectRect(const RectTransform& rect, Rect expected) {
  const Rect seen = OnScreen(rect);
  EXPECT_NEAR(seen.x, expected.x, 0.01f) << rect.Owner().Name();
  EXPECT_NEAR(seen.y, expected.y, 0.01f) << rect.Owner().Name();
  EXPECT_NEAR(seen.width, expected.width, 0.01f) << rect.Owner().Name();
  EXPECT_NEAR(seen.height, expected.height, 0.01f) << rect.Owner().Name();
}

TEST_F(LayoutTest, RectanglesFollowTheirAnchorsAndKeepTheirPlaceWhenTheParentResizes) {
  Ref<RectTransform> panel = Place("Panel", {20, 40}, {100, 80});
  // Stretched over the panel less 10 units on each side.
  Ref<RectTransform> inset = Place("Inset", {0, 0}, {0, 0}, panel->OwnerRef()->TransformRef());
  // With stretched anchors the size is relative to the parent: 100 - 20 = 80 wide and 80 - 20 = 60
  // high, centred, which puts the corner at (30, 50).
  inset->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
  // Pinned to the panel's upper-right corner.
  Ref<RectTransform> badge = Place("Badge", {0, 0}, {10, 10}, panel->OwnerRef()->TransformRef());
  badge->SetLayout({1, 1}, {1, 1}, {1, 1}, {10, 10}, {0, 0});
  Frame();
  ExpectRect(*inset, {30, 50, 80, 60});
  ExpectRect(*badge, {110, 110, 10, 10});
  EXPECT_EQ(inset->OffsetMin(), glm::vec2(10, 10));
  EXPECT_EQ(inset->OffsetMax(), glm::vec2(-10, -10));
  // No frame is run before the checks: children follow at once. The panel keeps its left edge at
  // 20 and now ends at 170, so the inset is 150 - 20 = 130 wide and the badge starts at 160.
  panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
  ExpectRect(*inset, {30, 50, 130, 60});
  ExpectRect(*badge, {160, 110, 10, 10});
  EXPECT_EQ(badge->AnchoredPosition(), glm::vec2(0, 0));
  // Moved as any transform, it stays where it was put and its anchored position follows.
  badge->GetTransform().SetPosition(badge->GetTransform().Position() + glm::vec3(-5, 0, 0));
  EXPECT_EQ(badge->AnchoredPosition(), glm::vec2(-5, 0));
  // Moves only the lower-left corner, to the panel's own (20, 40). The upper-right one stays 10
  // inside the panel at (160, 110), which leaves 140 x 70.
  inset->SetOffsetMin({0, 0});
  ExpectRect(*inset, {20, 40, 140, 70});
}

/// Writes a reflected field the way animators and the inspector do: straight into the member.
template <class V>
void WriteField(Component& component, const char* name, V value) {
  const TypeInfo& type = component.Type();
  const TypeInfo* declaredBy = nullptr;
  const FieldInfo* field = type.FindField(name, &declaredBy);
  ASSERT_TRUE(field) << name;
  // The field may be declared in a base class, and its place is relative to that class, so the
  // object's pointer is first converted to the declaring type.
  void* self = type.Upcast(type.FromObject(component), *declaredBy);
  *static_cast<V*>(field->In(self)) = value;
}

TEST_F(LayoutTest, FieldsWrittenStraightTakeEffectAtTheNextFrame) {
  Ref<RectTransform> panel = Place("Panel", {20, 40}, {100, 80});
  Ref<RectTransform> fill = Place("Fill", {0, 0}, {0, 0}, panel->OwnerRef()->TransformRef());
  fill->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Ref<Image> image = fill->Owner().AddComponent<Image>();
  Frame();
  // No setter runs here, so nothing changes until the next frame picks the new values up.
  WriteField(*panel, "anchoredPosition", glm::vec2(30, 40));
  WriteField(*panel, "sizeDelta", glm::vec2(60, 80));
  // The type is spelled out because a braced list gives the compiler nothing to deduce it from.
  WriteField<glm::vec4>(*image, "color", {0, 0, 1, 1});
  Frame();
  ExpectRect(*panel, {30, 40, 60, 80});
  // None of the fill's own layout fields were written; it follows because it is stretched over the
  // panel.
  ExpectRect(*fill, {30, 40, 60, 80});
  std::vector<OverlayVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<OverlayBatch> batches;
  CanvasUpdate::Of(engine).BuildGeometry(vertices, indices, batches);
  ASSERT_EQ(vertices.size(), 4u);
  EXPECT_EQ(vertices[0].color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(vertices[0].position, glm::vec2(30, 40));
  // A plain move of the transform is no write: the field follows it.
  panel->GetTransform().Translate({5, 0, 0});
  Frame();
  ExpectRect(*panel, {35, 40, 60, 80});
  EXPECT_EQ(panel->AnchoredPosition(), glm::vec2(35, 40));
}

TEST_F(LayoutTest, RowsAndColumnsPlaceTheirChildrenByPreferredAndFlexibleSizes) {
  Ref<RectTransform> row = Place("Row", {0, 0}, {200, 50});
  Ref<HorizontalLayoutGroup> group = row->Owner().AddComponent<HorizontalLayoutGroup>();
  group->SetPadding({.left = 10, .right = 10, .top = 5, .bottom = 5});
  group->SetSpacing(5);
  group->SetChildForceExpandWidth(false);
  const Ref<Transform> under = row->OwnerRef()->TransformRef();
  std::vector<Ref<RectTransform>> cells;
  for (float preferred : {30.0f, 50.0f, 20.0f}) {
    Ref<RectTransform> cell = Place("Cell", {0, 0}, {1, 1}, under);
    Ref<LayoutElement> element = cell->Owner().AddComponent<LayoutElement>();
    element->SetPreferredWidth(preferred);
    cells.push_back(cell);
  }
  // Only this cell is flexible, and forced expansion is off, so it takes all the spare width: 50 +
  // 70 = 120.
  cells[1]->Owner().GetComponent<LayoutElement>()->SetFlexibleWidth(1);
  Frame();
  // 200 - 20 padding - 10 spacing = 170; 100 preferred, the 70 left go to the flexible one.
  ExpectRect(*cells[0], {10, 5, 30, 40});
  ExpectRect(*cells[1], {45, 5, 120, 40});
  // Each cell starts where the previous one ends plus the spacing: 10 + 30 + 5 = 45, then 45 + 120
  // + 5 = 170.
  ExpectRect(*cells[2], {170, 5, 20, 40});
  // Padding, preferred widths and spacing make 130. The share handed out to the flexible cell is
  // not part of it.
  EXPECT_FLOAT_EQ(group->PreferredWidth(), 20 + 100 + 10);

  // A column, its children at their own size, centred.
  Ref<RectTransform> column = Place("Column", {0, 60}, {100, 130});
  Ref<VerticalLayoutGroup> stack = column->Owner().AddComponent<VerticalLayoutGroup>();
  stack->SetChildControlWidth(false);
  stack->SetChildControlHeight(false);
  stack->SetChildForceExpandWidth(false);
  stack->SetChildForceExpandHeight(false);
  stack->SetSpacing(10);
  stack->SetChildAlignment(TextAnchor::MiddleCenter);
  const Ref<Transform> inColumn = column->OwnerRef()->TransformRef();
  Ref<RectTransform> top = Place("Top", {0, 0}, {40, 20}, inColumn);
  Ref<RectTransform> hidden = Place("Hidden", {0, 0}, {40, 500}, inColumn);
  Ref<RectTransform> bottom = Place("Bottom", {0, 0}, {60, 30}, inColumn);
  // An inactive child takes neither height nor spacing. Counted in, its 500 units would push the
  // others far from the places expected below.
  hidden->Owner().SetActive(false);
  Frame();
  // 60 tall in all, centred in 130: from 35 below the top.
  ExpectRect(*top, {30, 60 + 130 - 35 - 20, 40, 20});
  ExpectRect(*bottom, {20, 60 + 130 - 35 - 60, 60, 30});
  // A child switched on joins at the next layout.
  hidden->Owner().SetActive(true);
  // Now 20 + 10 + 30 and two gaps make 80.
  hidden->SetSizeDelta({40, 10});
  Frame();
  // 80 tall now, centred: from 25 below the top.
  ExpectRect(*bottom, {20, 60 + 130 - 25 - 80, 60, 30});
}

TEST_F(LayoutTest, GridsFillRowsFromTheUpperLeftWithinTheirConstraint) {
  Ref<RectTransform> board = Place("Board", {0, 0}, {200, 200});
  Ref<GridLayoutGroup> grid = board->Owner().AddComponent<GridLayoutGroup>();
  grid->SetCellSize({40, 30});
  grid->SetSpacing({5, 10});
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  std::vector<Ref<RectTransform>> cells;
  // Seven cells in three columns need three rows, the last with one cell. Cell i stands in column
  // i % 3 and row i / 3, so cell 6 is at x = 0 and y = 200 - 30 - 2 * 40 = 90.
  for (int i = 0; i < 7; ++i)
    cells.push_back(Place("Cell", {0, 0}, {1, 1}, board->OwnerRef()->TransformRef()));
  Frame();
  ExpectRect(*cells[0], {0, 170, 40, 30});
  ExpectRect(*cells[2], {90, 170, 40, 30});
  ExpectRect(*cells[3], {0, 130, 40, 30});
  ExpectRect(*cells[6], {0, 90, 40, 30});
  EXPECT_FLOAT_EQ(grid->PreferredWidth(), 3 * 40 + 2 * 5);
  EXPECT_FLOAT_EQ(grid->PreferredHeight(), 3 * 30 + 2 * 10);
  // Refitting the cells takes effect at once with a forced rebuild.
  grid->SetCellSize({20, 20});
  LayoutRebuilder::ForceRebuildLayoutImmediate(*board);
  // Cell 4 is in column 1, row 1: x = 20 + 5 = 25 and y = 200 - 20 - (20 + 10) = 150.
  ExpectRect(*cells[4], {25, 150, 20, 20});
}

TEST_F(LayoutTest, AFitterSizesItsRectangleToItsText) {
  Ref<RectTransform> label = Place("Label", {10, 10}, {20, 20});
  Ref<Text> text = label->Owner().AddComponent<Text>();
  text->SetText("Tremble");
  text->SetWordWrapping(false);
  Ref<ContentSizeFitter> fitter = label->Owner().AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Frame();
  const float width = label->GetRect().width;
  const float oneLine = label->GetRect().height;
  EXPECT_GT(width, 60);
  EXPECT_GT(oneLine, 30);
  EXPECT_FLOAT_EQ(width, text->PreferredWidth());
  text->SetText("Tremble Tremble");
  Frame();
  EXPECT_GT(label->GetRect().width, 1.8f * width);
  // Wrapped at a narrow width, the text is taller than one line.
  text->SetWordWrapping(true);
  // The fitter has to let go of the width first, or it would set the preferred width again over
  // the one given next.
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::Unconstrained);
  // 1.2 times one word's width has room for one word but not two, so the text breaks into two
  // lines.
  label->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width * 1.2f);
  Frame();
  EXPECT_GT(label->GetRect().height, 1.8f * oneLine);
}

TEST_F(LayoutTest, TheScalerScalesTheCanvasWithTheWindow) {
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  Ref<RectTransform> corner = Place("Corner", {0, 0}, {100, 100});
  corner->SetLayout({1, 1}, {1, 1}, {1, 1}, {108, 192}, {0, 0});
  // A match of 0 follows the width and 1 the height: 1080 x 1080 gives 1080 / 1080 = 1 or 1080 /
  // 1920 = 0.5625. Between them the ratios are blended as powers, not averaged: 2160 x 1920 at 0.5
  // gives the square root of 2 * 1, about 1.41421, where a plain average would give 1.5.
  const struct {
    glm::ivec2 screen;
    float match;
    float factor;
  } cases[] = {{{1080, 1920}, 0, 1}, {{540, 960}, 0, 0.5f},      {{720, 1280}, 1, 2 / 3.0f},
               {{1080, 1080}, 0, 1}, {{1080, 1080}, 1, 0.5625f}, {{2160, 1920}, 0.5f, 1.41421f}};
  for (const auto& [screen, match, factor] : cases) {
    scaler->SetMatchWidthOrHeight(match);
    Screen::Of(engine).SetSize(screen.x, screen.y);
    Frame();
    EXPECT_NEAR(canvas->ScaleFactor(), factor, 1e-4f) << screen.x << "x" << screen.y;
    const Rect rect = canvas->GetRectTransform().GetRect();
    // The canvas's rectangle is in units, and times the factor it must fill the screen: 1080 x
    // 1080 at 0.5625 makes it 1920 x 1920 units.
    EXPECT_NEAR(rect.width * factor, static_cast<float>(screen.x), 0.01f);
    EXPECT_NEAR(rect.height * factor, static_cast<float>(screen.y), 0.01f);
    // Pinned to the upper-right corner, a tenth of the reference across, in screen pixels.
    const Rect seen = OnScreen(*corner);
    EXPECT_NEAR(seen.x + seen.width, static_cast<float>(screen.x), 0.01f);
    EXPECT_NEAR(seen.y + seen.height, static_cast<float>(screen.y), 0.01f);
    EXPECT_NEAR(seen.width, 108 * factor, 0.01f);
  }
}

}  // namespace
}  // namespace cf::test
