/*
 * Fills the registry it is handed with the reflected vocabulary of the interface code. The
 * enumerations go in first, each under a dotted name with a string for each value it offers, and
 * the classes follow by type alone, since classes such as Text and Button state their names, bases
 * and fields in their own Describe. Nothing is kept here: the registry is the one thing changed.
 */
#include "engine/ui/register_types.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite_asset.h"
#include "engine/ui/text.h"

namespace cf::ui {

void RegisterTypes(TypeRegistry& types) {
  // Each string is paired with its enumerator by hand, so renaming an enumerator in C++ leaves the
  // string as it was, and a new enumerator has no string until a Value line is added for it.
  types.Enum<CanvasScaler::ScaleMode>("Engine.CanvasScaler.ScaleMode")
      .Value("ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize)
      .Value("ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize);
  types.Enum<Image::Type>("Engine.Image.Type")
      .Value("Simple", Image::Type::Simple)
      .Value("Sliced", Image::Type::Sliced)
      .Value("Filled", Image::Type::Filled);
  types.Enum<Image::FillMethod>("Engine.Image.FillMethod")
      .Value("Horizontal", Image::FillMethod::Horizontal)
      .Value("Vertical", Image::FillMethod::Vertical)
      .Value("Radial360", Image::FillMethod::Radial360);
  types.Enum<Text::Overflow>("Engine.Text.Overflow")
      .Value("Overflow", Text::Overflow::Overflow)
      .Value("Truncate", Text::Overflow::Truncate);
  types.Enum<ContentSizeFitter::FitMode>("Engine.ContentSizeFitter.FitMode")
      .Value("Unconstrained", ContentSizeFitter::FitMode::Unconstrained)
      .Value("MinSize", ContentSizeFitter::FitMode::MinSize)
      .Value("PreferredSize", ContentSizeFitter::FitMode::PreferredSize);
  types.Enum<GridLayoutGroup::Corner>("Engine.GridLayoutGroup.Corner")
      .Value("UpperLeft", GridLayoutGroup::Corner::UpperLeft)
      .Value("UpperRight", GridLayoutGroup::Corner::UpperRight)
      .Value("LowerLeft", GridLayoutGroup::Corner::LowerLeft)
      .Value("LowerRight", GridLayoutGroup::Corner::LowerRight);
  types.Enum<GridLayoutGroup::Axis>("Engine.GridLayoutGroup.Axis")
      .Value("Horizontal", GridLayoutGroup::Axis::Horizontal)
      .Value("Vertical", GridLayoutGroup::Axis::Vertical);
  types.Enum<GridLayoutGroup::Constraint>("Engine.GridLayoutGroup.Constraint")
      .Value("Flexible", GridLayoutGroup::Constraint::Flexible)
      .Value("FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount)
      .Value("FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount);
  types.Enum<Selectable::Transition>("Engine.Selectable.Transition")
      .Value("None", Selectable::Transition::None)
      .Value("ColorTint", Selectable::Transition::ColorTint);

  // A class takes one line here, and its fields are listed in its Describe, so a new field needs
  // no change in this list while a new class does.
  types.Register<RectTransform>();
  types.Register<Canvas>();
  types.Register<CanvasScaler>();
  types.Register<CanvasGroup>();
  // Graphic stands ahead of Text, whose description names it as its base; Selectable and Button
  // below keep the same order.
  types.Register<Graphic>();
  types.Register<Image>();
  types.Register<Text>();
  types.Register<SpriteAsset>();
  types.Register<Mask>();
  types.Register<RectMask2D>();
  types.Register<LayoutElement>();
  types.Register<ContentSizeFitter>();
  types.Register<LayoutGroup>();
  types.Register<HorizontalOrVerticalLayoutGroup>();
  types.Register<HorizontalLayoutGroup>();
  types.Register<VerticalLayoutGroup>();
  types.Register<GridLayoutGroup>();
  types.Register<EventSystem>();
  types.Register<Selectable>();
  types.Register<Button>();
}

}  // namespace cf::ui
