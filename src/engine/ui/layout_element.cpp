/*
 * Works out how large interface rectangles want to be and applies the result. Components that
 * affect layout report their rectangle through MarkLayoutForRebuild when a setting changes.
 * LayoutUtility merges the sizes offered by the components of one object, and ContentSizeFitter
 * applies such a size to its own rectangle. ForceRebuildLayoutImmediate runs the whole sequence
 * over a subtree, first for widths and then for heights.
 */
#include "engine/ui/layout_element.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_update.h"
#include "engine/ui/rect_transform.h"

namespace cf {

void LayoutElement::Describe(TypeBuilder<LayoutElement>& type) {
  type.Named("Engine.LayoutElement")
      .Base<Component>()
      .Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight)
      .Field("layoutPriority", &LayoutElement::layoutPriority);
}

namespace {
// Does nothing for an object whose transform is not a RectTransform, as it has no rectangle to lay
// out.
void MarkFor(const Component& component) {
  if (auto* rect = dynamic_cast<const RectTransform*>(&component.GetTransform()))
    LayoutRebuilder::MarkLayoutForRebuild(*rect);
}
}  // namespace

void LayoutElement::Set(float& field, float value) {
  // An unchanged value asks for no rebuild, so callers may set the same size every frame.
  if (field == value) return;
  field = value;
  MarkFor(*this);
}

void LayoutElement::SetIgnoreLayout(bool value) {
  if (ignoreLayout == value) return;
  ignoreLayout = value;
  MarkFor(*this);
}

// Sizes are read from enabled components only, so switching this one on or off can change the
// result as much as a new value does.
void LayoutElement::OnEnable() { MarkFor(*this); }
void LayoutElement::OnDisable() { MarkFor(*this); }

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& type) {
  type.Named("Engine.ContentSizeFitter")
      .Base<Component>()
      .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
      .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  horizontalFit = mode;
  MarkFor(*this);
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  verticalFit = mode;
  MarkFor(*this);
}

void ContentSizeFitter::OnEnable() { MarkFor(*this); }

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0, horizontalFit); }
void ContentSizeFitter::SetLayoutVertical() { Fit(1, verticalFit); }

// Unconstrained leaves the axis as it is. The cast below relies on RectTransform::Axis numbering
// horizontal 0 and vertical 1, like `axis` here.
void ContentSizeFitter::Fit(int axis, FitMode mode) {
  auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
  if (!rect || mode == FitMode::Unconstrained) return;
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                              : LayoutUtility::GetPreferredSize(*rect, axis);
  rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

// Reading sizes ---------------------------------------------------------------------------------

namespace {

// Merges one size over an object's components: the highest priority wins, and equal priorities
// take the larger value. A negative value means no opinion and is passed over whatever its
// priority. With 50 and 80 at priority 0 and 30 at priority 1 the result is 30; if the last were
// -1 it would be 80. `fallback` stands when nobody answers.
template <class Read>
float LayoutProperty(const RectTransform& rect, Read read, float fallback) {
  float best = fallback;
  int bestPriority = std::numeric_limits<int>::min();
  for (const Ref<Component>& component : rect.Owner().Components()) {
    const auto* element = dynamic_cast<const ILayoutElement*>(component.Get());
    if (!element || !component->IsEnabled() || !component->IsAlive()) continue;
    const float value = read(*element);
    if (value < 0) continue;
    const int priority = element->LayoutPriority();
    if (priority > bestPriority) {
      best = value;
      bestPriority = priority;
    } else if (priority == bestPriority) {
      best = std::max(best, value);
    }
  }
  return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return LayoutProperty(
      rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.MinWidth() : e.MinHeight(); },
      0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  const float preferred = LayoutProperty(
      rect,
      [axis](const ILayoutElement& e) {
        return axis == 0 ? e.PreferredWidth() : e.PreferredHeight();
      },
      0);
  // Minimum and preferred sizes are merged separately and may come from different components, so
  // the preferred one is raised to the minimum: 80 preferred with a minimum of 120 gives 120.
  return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return LayoutProperty(
      rect,
      [axis](const ILayoutElement& e) {
        return axis == 0 ? e.FlexibleWidth() : e.FlexibleHeight();
      },
      0);
}

// One enabled LayoutElement that asks for it is enough; priorities play no part here.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  for (const Ref<Component>& component : rect.Owner().Components())
    if (const auto* element = dynamic_cast<const LayoutElement*>(component.Get()))
      if (element->IsEnabled() && element->IgnoreLayout()) return true;
  return false;
}

// Rebuilding ------------------------------------------------------------------------------------

namespace {

/// The rectangles of the rebuilds under way, one list for each depth of nesting.
struct LayoutLists {
  std::vector<std::vector<RectTransform*>> byDepth;
  size_t depth = 0;
};

/// The active rectangles from `root` down, parents before children.
void Gather(RectTransform& root, std::vector<RectTransform*>& into) {
  // An inactive object ends the descent, so its children are left out too. The same goes below for
  // a child without a RectTransform: rectangles further down that branch are not gathered.
  if (!root.Owner().IsActiveInHierarchy()) return;
  into.push_back(&root);
  for (const Ref<Transform>& child : root.Children())
    if (auto* rect = dynamic_cast<RectTransform*>(child.Get())) Gather(*rect, into);
}

/// Visits the enabled T components of `rect`'s object. By index, and each held while it is
/// visited, so that a component added meanwhile is safe and a frame's layout allocates nothing.
template <class T, class F>
void ForEachOn(RectTransform& rect, F&& visit) {
  const std::vector<Ref<Component>>& components = rect.Owner().Components();
  for (size_t i = 0; i < components.size(); ++i) {
    const Ref<Component> component = components[i];
    if (auto* found = dynamic_cast<T*>(component.Get()))
      if (component->IsActiveAndEnabled()) visit(*found);
  }
}

}  // namespace

// Measures and places the subtree before returning, so new sizes can be read straight after. An
// inactive root gathers nothing and is left unchanged.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  CanvasUpdate::LayoutScope scope;
  // A rebuild may start another from inside a controller: each depth has its own list, kept.
  LayoutLists& lists = Engine::Current().Static<LayoutLists>();
  const size_t depth = lists.depth++;
  // Lowers the depth on every way out, including an exception from a component's layout call.
  // Otherwise the next rebuild would start one level too deep.
  struct Leave {
    LayoutLists& lists;
    ~Leave() { --lists.depth; }
  } leave{lists};
  if (lists.byDepth.size() <= depth) lists.byDepth.resize(depth + 1);
  std::vector<RectTransform*>& rects = lists.byDepth[depth];
  rects.clear();
  Gather(root, rects);
  // Sizes are gathered children first; rectangles are set parents first. Each axis in turn,
  // since heights (wrapped text) may depend on widths.
  for (int axis = 0; axis < 2; ++axis) {
    // Gather lists parents first, so walking backwards measures children before the parent that
    // may add them up: root, A, B is visited as B, A, root.
    for (auto at = rects.rbegin(); at != rects.rend(); ++at)
      ForEachOn<ILayoutElement>(**at, [axis](ILayoutElement& element) {
        if (axis == 0)
          element.CalculateLayoutInputHorizontal();
        else
          element.CalculateLayoutInputVertical();
      });
    // Going forwards, a parent has set its children's rectangles by the time their own controllers
    // divide up the space.
    for (RectTransform* rect : rects) {
      // Fitters size their own rectangle before groups place the children in it.
      ForEachOn<ContentSizeFitter>(*rect, [axis](ContentSizeFitter& fitter) {
        if (axis == 0)
          fitter.SetLayoutHorizontal();
        else
          fitter.SetLayoutVertical();
      });
      ForEachOn<ILayoutController>(*rect, [axis](ILayoutController& controller) {
        // Fitters have already run for this axis just above, so one that is found as a controller
        // too is not applied twice.
        if (dynamic_cast<ContentSizeFitter*>(&controller)) return;
        if (axis == 0)
          controller.SetLayoutHorizontal();
        else
          controller.SetLayoutVertical();
      });
    }
  }
}

// Measures and places nothing itself; it only passes the rectangle on to CanvasUpdate. Code that
// needs the new sizes at once calls ForceRebuildLayoutImmediate instead.
void LayoutRebuilder::MarkLayoutForRebuild(const RectTransform& rect) {
  CanvasUpdate::RectChanged(rect);
}

}  // namespace cf
