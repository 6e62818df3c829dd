/*
 * Places a label beside an interface element, pops it up and takes it away after a timeout. A
 * press on a TooltipDisplayer makes the label from its template if there is none yet, then calls
 * Display, which sizes, places and animates it and starts the timer that calls Hide. Both
 * directions run through ScaleSequence. The displayed flag is set by Display and cleared when the
 * hide animation completes, so calls in between do nothing.
 */
#include "ui/widgets/tooltip.h"

#include <stdexcept>

#include "engine/animation/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "framework/coroutine_helper.h"
#include "startup/injection.h"

namespace cf {

namespace {
struct Placement {
  float hx = 0;  ///< Where along the element's width the label lines up.
  bool bottomArrow = false;
  float side = 0;  ///< +1 above the element, -1 below, 0 on its bottom edge.
};

// hx is used for both the element and the label: 0 lines up their left edges, 0.5 their centres, 1
// their right edges. Labels above the element use the bottom arrow, those below it the top arrow.
Placement PlacementOf(Tooltip::ANCHOR anchor) {
  switch (anchor) {
    case Tooltip::ANCHOR::TOP_LEFT:
      return {0, true, 1};
    case Tooltip::ANCHOR::TOP_RIGHT:
      return {1, true, 1};
    case Tooltip::ANCHOR::TOP_CENTER:
      return {0.5f, true, 1};
    case Tooltip::ANCHOR::BOTTOM_LEFT:
      return {0, false, -1};
    case Tooltip::ANCHOR::BOTTOM_CENTER:
      return {0.5f, false, -1};
    case Tooltip::ANCHOR::BOTTOM_RIGHT:
      return {1, false, -1};
  }
  // Reached only by a value outside the enum: left edges aligned, top arrow, no gap.
  return {0, false, 0};
}

/// Moves the pivot, keeping the rectangle's edges where they are.
void SetPivotInPlace(RectTransform& rect, glm::vec2 pivot) {
  // Moving the pivot of a rectangle 20 wide from 0.5 to 0 shifts the position by -10, which
  // cancels the jump. This holds for an unrotated rectangle at scale 1.
  const glm::vec2 shift = (pivot - rect.Pivot()) * rect.GetRect().Size();
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(rect.AnchoredPosition() + shift);
}
}  // namespace

void Tooltip::Describe(TypeBuilder<Tooltip>& type) {
  type.Named("UI.Tooltip")
      .Base<Component>()
      .Mark(IOCExpose{})
      .Field("text", &Tooltip::text)
      .Field("bottomArrow", &Tooltip::bottomArrow)
      .Field("topArrow", &Tooltip::topArrow)
      .Field("widthTextSpacing", &Tooltip::widthTextSpacing)
      .Field("parentOffset", &Tooltip::parentOffset)
      .Field("hideTimeout", &Tooltip::hideTimeout)
      .Method("Hide", &Tooltip::Hide);
}

void Tooltip::OnCreate() {
  rectTransform = GetComponent<RectTransform>();
  canvasGroup = GetComponent<CanvasGroup>();
}

// A fresh copy shown before its first frame has displayed set and must stay on.
void Tooltip::OnFirstFrame() {
  if (!displayed) Owner().SetActive(false);
}

void Tooltip::Display(std::string label, Ref<RectTransform> parent, ANCHOR anchor) {
  if (displayed || !rectTransform || !parent) return;
  displayed = true;
  Owner().SetActive(true);
  // The last hide left the scale at 0, and the world corners measured below depend on it.
  rectTransform->SetLocalScale(glm::vec3(1));
  hideRoutine.Stop();

  if (text) {
    text->SetText(std::move(label));
    // The width must be final before the corners are read, as the placement uses it.
    rectTransform->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                             text->PreferredWidth() + 2 * widthTextSpacing);
  }

  const Placement place = PlacementOf(anchor);
  Ref<RectTransform> shown = place.bottomArrow ? bottomArrow : topArrow;
  Ref<RectTransform> other = place.bottomArrow ? topArrow : bottomArrow;
  if (shown) {
    shown->Owner().SetActive(true);
    SetPivotInPlace(*shown, {place.hx, 0.5f});
  }
  if (other) other->Owner().SetActive(false);

  const auto element = parent->GetWorldCorners();
  const auto own = rectTransform->GetWorldCorners();
  const glm::vec2 elementMin(element[0]), elementSize = glm::vec2(element[2]) - elementMin;
  const glm::vec2 labelSize = glm::vec2(own[2]) - glm::vec2(own[0]);
  const glm::vec2 pivot = rectTransform->Pivot();
  // The gap is in canvas units, like the label: on the screen it scales with the canvas.
  const float rectHeight = rectTransform->GetRect().height;
  // The label's world height over its own height is the canvas scale: 60 over 30 turns an offset
  // of 5 into a gap of 10. A label without height uses a factor of 1.
  const float gap = parentOffset.y * (rectHeight > 0 ? labelSize.y / rectHeight : 1);
  // For an element from 100 to 300, a label 80 wide with pivot 0.5 and hx 1, x is 100 + 200 - 40 =
  // 260. The label then spans 220 to 300, so the right edges meet.
  const float x = elementMin.x + place.hx * elementSize.x + labelSize.x * (pivot.x - place.hx);
  float y = elementMin.y + labelSize.y * pivot.y;  // the label's bottom on the element's bottom
  // With the element from 50 to 90, a label 20 high, pivot 0.5 and a gap of 5, y goes from 60 to
  // 105 and the label spans 95 to 115. Below the element, y is 35 and it spans 25 to 45.
  if (place.side > 0) y += gap + elementSize.y;
  // Below the element its top edge, not its bottom, keeps the gap, whatever the two heights.
  if (place.side < 0) y -= gap + labelSize.y;
  const glm::vec3 at = GetTransform().Position();
  GetTransform().SetPosition({x, y, at.z});

  // Comes after all measuring, because it sets the scale to 0 at once.
  ScaleSequence(0, 1.2f, 0.1f, 1, 0.02f, false);
  const Ref<Tooltip> self(this);
  hideRoutine = CoroutineHelper::ExecuteAfter(
      [self] {
        if (self) self->Hide();
      },
      hideTimeout);
}

// Mirrors the entry: a quick swell to 1.2, then down to 0, 0.12 s in all.
void Tooltip::Hide() { ScaleSequence(1, 1.2f, 0.02f, 0, 0.1f, true); }

void Tooltip::ScaleSequence(float from, float over, float overSeconds, float to, float toSeconds,
                            bool hides) {
  TweenManager& tweens = Engine::Current().Static<TweenManager>();
  const Ref<Transform> target = OwnerRef()->TransformRef();
  // Earlier tweens on this transform would go on writing the scale against the new ones.
  tweens.KillAll(target.Id());
  target->SetLocalScale(glm::vec3(from));
  // The tweens outlive this call, so the getter and setter hold their own copies of target.
  auto scaleTo = [&](float scale, float seconds) {
    return tweens.To<glm::vec3>(
        target.Id(), [target] { return target->LocalScale(); },
        [target](glm::vec3 value) { target->SetLocalScale(value); }, glm::vec3(scale), seconds);
  };
  SequenceHandle sequence = tweens.Sequence(target.Id());
  sequence.Append(scaleTo(over, overSeconds));
  sequence.Append(scaleTo(to, toSeconds));
  if (!hides) return;
  const Ref<Tooltip> self(this);
  sequence.OnComplete([self] {
    // Only now can Display show the label again; the object stays active at scale 0.
    if (self) self->displayed = false;
  });
}

void TooltipDisplayer::Describe(TypeBuilder<TooltipDisplayer>& type) {
  type.Named("UI.TooltipDisplayer")
      .Base<Component>()
      .Field("targetRecTransform", &TooltipDisplayer::targetRecTransform)
      .Field("tooltipTemplate", &TooltipDisplayer::tooltipTemplate)
      .Field("text", &TooltipDisplayer::text)
      .Field("anchor", &TooltipDisplayer::anchor);
}

void TooltipDisplayer::OnCreate() {
  if (!targetRecTransform) targetRecTransform = GetComponent<RectTransform>();
  parentCanvas = Owner().GetComponentInParent<Canvas>();
}

void TooltipDisplayer::OnPointerDown(PointerEventData&) {
  // One tooltip is kept and reused for later presses.
  if (!tooltip) {
    if (!tooltipTemplate || !tooltipTemplate->Root())
      throw std::runtime_error("missing tooltip template");
    Ref<Transform> under = parentCanvas ? parentCanvas->OwnerRef()->TransformRef() : nullptr;
    Ref<SceneObject> copy =
        World::Of(Engine::Current()).Instantiate(*tooltipTemplate->Root(), under);
    tooltip = copy->GetComponent<Tooltip>();
    if (!tooltip) throw std::runtime_error("the tooltip template has no Tooltip at its root");
  }
  tooltip->Display(text, targetRecTransform, anchor);
}

}  // namespace cf
