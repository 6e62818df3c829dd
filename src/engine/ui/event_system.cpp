/*
 * Turns the pointer's state in each frame into enter, exit, down, up, click and drag calls on
 * interface objects. OnUpdate brings the layout up to date, then Process raycasts through the
 * canvases, updates the hover chain and handles press, drag and release in that order. The member
 * `pointer` carries the press from frame to frame and is handed to the handlers. Of several
 * enabled systems, only the one that Current returns handles input.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_update.h"
#include "engine/ui/graphic.h"

namespace cf {

namespace {

// Kept per engine, in order of enabling; the first live entry is the current system.
struct EventSystems {
  std::vector<Ref<EventSystem>> enabled;
};

/// The first object from `object` up that has a component implementing `Handler`.
template <class Handler>
SceneObject* HandlerOf(SceneObject* object) {
  // An event on a child reaches the nearest ancestor that can take it: a hit on a label inside a
  // button finds the button when the label has no such handler.
  for (SceneObject* at = object; at;) {
    for (const Ref<Component>& component : at->Components())
      if (dynamic_cast<Handler*>(component.Get()) && component->IsActiveAndEnabled()) return at;
    const Ref<Transform> parent = at->GetTransform().Parent();
    at = parent ? &parent->Owner() : nullptr;
  }
  return nullptr;
}

/// Calls `call` on every enabled component of `object` that implements `Handler`; an exception
/// is logged with the component's name.
template <class Handler, class Call>
bool Execute(SceneObject* object, Call call) {
  if (!object) return false;
  bool any = false;
  // Iterates over a copy, because a handler may add or remove components on the object. Enabled
  // state is tested just before each call, so a component disabled by an earlier handler is
  // skipped.
  for (const Ref<Component>& component : std::vector<Ref<Component>>(object->Components())) {
    auto* handler = dynamic_cast<Handler*>(component.Get());
    if (!handler || !component->IsActiveAndEnabled()) continue;
    any = true;
    // Catching inside the loop lets the remaining handlers run, and the caller finish its own
    // bookkeeping, after one fails.
    try {
      call(*handler);
    } catch (const std::exception& error) {
      Engine::Current().Logger().Error(std::string("a pointer handler failed: ") + error.what(),
                                       component->LogName());
    }
  }
  return any;
}

}  // namespace

void EventSystem::Describe(TypeBuilder<EventSystem>& type) {
  type.Named("Engine.EventSystem")
      .Base<Component>()
      .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

Ref<EventSystem> EventSystem::Current() {
  auto& systems = Engine::Current().Static<EventSystems>().enabled;
  // Refs to destroyed systems test false and are dropped first, so they cannot hold the front
  // place.
  std::erase_if(systems, [](const Ref<EventSystem>& system) { return !system; });
  return systems.empty() ? nullptr : systems.front();
}

void EventSystem::OnCreate() {
  // A negative threshold asks for one based on the screen's density, 10 pixels at 160 dpi: 320 dpi
  // gives 20 and 480 gives 30. An unknown density falls back to 10.
  if (pixelDragThreshold < 0) {
    const float dpi = Screen::Of(Engine::Current()).Dpi();
    pixelDragThreshold = dpi > 0 ? static_cast<int>(std::lround(10.0f * dpi / 160.0f)) : 10;
  }
}

void EventSystem::OnEnable() {
  auto& systems = Engine::Current().Static<EventSystems>().enabled;
  if (std::find(systems.begin(), systems.end(), Ref<EventSystem>(this)) == systems.end())
    systems.emplace_back(this);
}

void EventSystem::OnDisable() {
  std::erase(Engine::Current().Static<EventSystems>().enabled, Ref<EventSystem>(this));
  // The exit calls go out before the pointer is reset, so handlers still see its last position.
  UpdateHover(nullptr);
  pointer = {};
}

void EventSystem::OnUpdate() {
  if (Current() != Ref<EventSystem>(this)) return;
  // Rays go through rectangles as laid out now, also on a canvas's first frame.
  CanvasUpdate::Of(Engine::Current()).RunLayout();
  const Input& input = Input::Of(Engine::Current());
  Process(input.Position(), input.WasPressed(), input.WasReleased(), input.IsHeld());
}

void EventSystem::RaycastAll(glm::vec2 position, std::vector<RaycastResult>& results) const {
  results.clear();
  CanvasUpdate& canvases = CanvasUpdate::Of(Engine::Current());
  canvases.RootCanvases(roots);
  std::reverse(roots.begin(), roots.end());  // the highest sorting order is on top
  for (Canvas* canvas : roots) {
    canvasHits.clear();
    int depth = 0;
    canvases.ForEachShown(*canvas, [&](const ShownGraphic& shown) {
      // Counted before the filters, so depth is the place in drawing order among all shown
      // graphics: if only the third one is hit, its depth is 3.
      ++depth;
      const Graphic& graphic = *shown.graphic;
      if (!graphic.RaycastTarget() || !shown.blocksRaycasts) return;
      if (shown.clip && !shown.clip->Contains(position)) return;
      if (!graphic.Raycast(position)) return;
      RaycastResult hit;
      hit.gameObject = graphic.OwnerRef();
      hit.graphic = Ref<Graphic>(const_cast<Graphic*>(&graphic));
      hit.canvas = Ref<Canvas>(canvas);
      hit.screenPosition = position;
      hit.sortingOrder = canvas->SortingOrder();
      hit.depth = depth;
      canvasHits.push_back(hit);
    });
    // Graphics are visited bottom first, so each canvas's hits are added in reverse. Together with
    // the reversed canvases, this puts the topmost hit at the front, which Process takes as the
    // target.
    results.insert(results.end(), canvasHits.rbegin(), canvasHits.rend());
  }
}

bool EventSystem::IsPointerOverGameObject() const {
  std::vector<RaycastResult> results;
  RaycastAll(Input::Of(Engine::Current()).Position(), results);
  return !results.empty();
}

// Compares the new chain with the last one and calls only the objects that differ. Moving from one
// child to another under the same panel exits the first and enters the second, while the panel
// hears nothing. Exits run from the child up and enters from the root down; a null `over` exits
// everything.
void EventSystem::UpdateHover(const Ref<SceneObject>& over) {
  // The chain of objects from the one under the pointer up to its root.
  chain.clear();
  for (SceneObject* at = over.Get(); at;) {
    chain.emplace_back(at);
    const Ref<Transform> parent = at->GetTransform().Parent();
    at = parent ? &parent->Owner() : nullptr;
  }
  left = hovered;  // a handler may change what is hovered
  for (const Ref<SceneObject>& gone : left)
    if (gone && std::find(chain.begin(), chain.end(), gone) == chain.end())
      Execute<IPointerExitHandler>(gone.Get(),
                                   [&](IPointerExitHandler& h) { h.OnPointerExit(pointer); });
  for (auto at = chain.rbegin(); at != chain.rend(); ++at)
    if (std::find(hovered.begin(), hovered.end(), *at) == hovered.end())
      Execute<IPointerEnterHandler>(at->Get(),
                                    [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer); });
  hovered = chain;
  pointer.pointerEnter = over;
}

void EventSystem::Press(const RaycastResult& hit) {
  pointer.pressPosition = pointer.position;
  pointer.pointerPressRaycast = hit;
  pointer.eligibleForClick = true;
  pointer.dragging = false;
  pointer.used = false;
  SceneObject* target = hit.gameObject.Get();
  SceneObject* press = HandlerOf<IPointerDownHandler>(target);
  // With no handler for down, the press belongs to the nearest click handler, so an object that
  // only handles clicks can still be clicked on release.
  if (press)
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer); });
  else
    press = HandlerOf<IPointerClickHandler>(target);
  pointer.pointerPress = Ref<SceneObject>(press);
  // The drag target is only noted here; its begin call waits until the pointer has passed the
  // threshold.
  pointer.pointerDrag = Ref<SceneObject>(HandlerOf<IDragHandler>(target));
}

void EventSystem::Release() {
  SceneObject* press = pointer.pointerPress.Get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
  SceneObject* over =
      HandlerOf<IPointerClickHandler>(pointer.pointerCurrentRaycast.gameObject.Get());
  // The object now under the pointer must lead to the same click handler that was pressed.
  // Releasing over another child of the same button still clicks; releasing beside it does not.
  if (press && pointer.eligibleForClick && over == press) {
    ++pointer.clickCount;
    Execute<IPointerClickHandler>(press,
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(pointer); });
  }
  if (pointer.dragging)
    Execute<IEndDragHandler>(pointer.pointerDrag.Get(),
                             [&](IEndDragHandler& h) { h.OnEndDrag(pointer); });
  // Cleared after the handlers have run, since they may read the pressed and dragged objects from
  // `pointer`.
  pointer.pointerPress = nullptr;
  pointer.pointerDrag = nullptr;
  pointer.eligibleForClick = false;
  pointer.dragging = false;
}

// `pressed` and `released` may both be true in one call; the press is handled first, so a quick
// tap still clicks.
void EventSystem::Process(glm::vec2 position, bool pressed, bool released, bool held) {
  // Must come before the position is overwritten, as it needs the previous one.
  pointer.delta = position - pointer.position;
  pointer.position = position;
  RaycastAll(position, hits);
  pointer.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  UpdateHover(pointer.pointerCurrentRaycast.gameObject);
  if (pressed) Press(pointer.pointerCurrentRaycast);
  if ((held || released) &&
      (pointer.pointerPress || pointer.pointerDrag || pointer.eligibleForClick)) {
    const float moved = glm::length(position - pointer.pressPosition);
    // With a threshold of 10, a press at (100, 100) held to (106, 108) has moved exactly 10 and
    // stops being a click. Clearing the eligibility also keeps this block from running twice for
    // one press.
    if (!pointer.dragging && moved >= static_cast<float>(pixelDragThreshold) &&
        pointer.eligibleForClick) {
      // Past the threshold a press is no click any more; it is a drag when something takes one.
      pointer.eligibleForClick = false;
      if (pointer.pointerDrag) {
        pointer.dragging = true;
        Execute<IBeginDragHandler>(pointer.pointerDrag.Get(),
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer); });
      }
    }
    // Also runs in the frame that began the drag, so OnBeginDrag can be followed at once by OnDrag
    // with that frame's movement.
    if (pointer.dragging && pointer.delta != glm::vec2(0))
      Execute<IDragHandler>(pointer.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(pointer); });
  }
  if (released) Release();
}

}  // namespace cf
