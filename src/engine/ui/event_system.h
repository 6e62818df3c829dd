#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace cf {

class Canvas;
class Graphic;
class SceneObject;

/// One graphic under a screen point, as a ray cast at the pointer finds it.
struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  glm::vec2 screenPosition{0};
  int sortingOrder = 0;
  int depth = 0;  ///< Drawing order within the canvas: higher is drawn later, on top.
};

/// What the event system tells handlers about the pointer, in screen pixels from the bottom left.
struct PointerEventData {
  glm::vec2 position{0};
  glm::vec2 delta{0};
  glm::vec2 pressPosition{0};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<SceneObject> pointerEnter;  ///< The object the pointer is over.
  Ref<SceneObject> pointerPress;  ///< The object that took the press.
  Ref<SceneObject> pointerDrag;   ///< The object that takes the drag.
  bool eligibleForClick = false;  ///< Down and not yet moved past the drag threshold.
  bool dragging = false;
  int clickCount = 0;
  bool used = false;
};

// Handlers: components that implement these hear the pointer. A notification goes to the first
// object, from the hit object up through its parents, that has a component implementing it, and
// then to every such component of that object.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& event) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};

/// Turns the engine's pointer into notifications of interface components, each frame's update:
/// what the pointer is over (enter, exit), presses (down, up, click: up over the object that
/// took the down, without having moved past the drag threshold) and drags (begin, drag, end, once
/// past the threshold). Ray casts go through every canvas's graphics that are ray-cast targets,
/// top-most first, within their masks and where canvas groups let rays through. The first event
/// system enabled is the current one; only it works.
class EventSystem final : public Component {
 public:
  static void Describe(TypeBuilder<EventSystem>& type);

  /// The current event system, or null.
  static Ref<EventSystem> Current();

  /// Pixels the pointer may move while down before a press turns into a drag.
  int PixelDragThreshold() const { return pixelDragThreshold; }
  void SetPixelDragThreshold(int pixels) { pixelDragThreshold = pixels; }

  /// Whether the pointer is over a graphic that takes ray casts.
  bool IsPointerOverGameObject() const;
  /// Every ray-cast target under `position`, top-most first.
  void RaycastAll(glm::vec2 position, std::vector<RaycastResult>& results) const;

  /// Runs one frame's pointer handling from a pointer state: where it is, and whether it went
  /// down, went up or is held. The update does this with the engine's pointer.
  void Process(glm::vec2 position, bool pressed, bool released, bool held);

  const PointerEventData& Pointer() const { return pointer; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void UpdateHover(const Ref<SceneObject>& over);
  void Press(const RaycastResult& hit);
  void Release();

  int pixelDragThreshold = -1;  ///< Below 0: 10 pixels at 160 dpi, scaled with the screen's dpi.
  PointerEventData pointer;
  std::vector<Ref<SceneObject>> hovered;  ///< Objects the pointer entered, innermost first.
  // Kept from frame to frame, so that following the pointer allocates nothing.
  std::vector<RaycastResult> hits;
  std::vector<Ref<SceneObject>> chain, left;
  mutable std::vector<Canvas*> roots;
  mutable std::vector<RaycastResult> canvasHits;
};

}  // namespace cf
