#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/rect.h"
#include "engine/render/overlay.h"

namespace cf {

class Canvas;
class Graphic;
class RectTransform;
class SceneObject;

/// One graphic as a canvas shows it: where it is clipped (screen pixels) and what the canvas
/// groups above it allow.
struct ShownGraphic {
  Graphic* graphic;
  std::optional<Rect> clip;
  bool drawn = true;  ///< False for a mask's hidden graphic, which still takes pointer hits.
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
};

/// What the last draw of the canvases sent to the GPU (or would have, with no GPU).
struct CanvasDrawStats {
  int batches = 0;
  int vertices = 0;
};

/// The canvases of one engine: each frame's layout phase fits the root canvases to the screen
/// and runs the layout of those marked dirty; the drawing phase then draws every root canvas
/// over the cameras, in order of sorting order, its geometry batched by texture. Reached as
/// `CanvasUpdate::Of(engine)`; main thread only.
class CanvasUpdate {
 public:
  explicit CanvasUpdate(Engine& engine);

  static CanvasUpdate& Of(Engine& engine) { return engine.Static<CanvasUpdate>(); }

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  /// Enabled root canvases, lowest sorting order first.
  std::vector<Canvas*> RootCanvases() const;
  /// The same, into `roots` (emptied first), whose storage a caller keeps from frame to frame.
  void RootCanvases(std::vector<Canvas*>& roots) const;

  /// Fits the canvases and runs the layout of dirty ones now (the layout phase does it too).
  void RunLayout();
  /// Visits the graphics of a canvas that draw, in drawing order (lowest first).
  template <class Visit>
  void ForEachShown(Canvas& canvas, Visit&& visit) {
    using Visitor = std::remove_reference_t<Visit>;
    WalkShown(canvas, &visit, [](void* context, const ShownGraphic& shown) {
      (*static_cast<Visitor*>(context))(shown);
    });
  }
  /// Builds the geometry of every canvas, as it would be drawn, into `vertices`, `indices` and
  /// `batches`.
  void BuildGeometry(std::vector<OverlayVertex>& vertices, std::vector<uint32_t>& indices,
                     std::vector<OverlayBatch>& batches);
  const CanvasDrawStats& LastDraw() const { return lastDraw; }

  /// A rectangle changed: its canvas lays out again, unless a layout is running.
  static void RectChanged(const RectTransform& rect);
  /// Held while layout sets rectangles, so that those changes ask for no further layout.
  struct LayoutScope {
    LayoutScope();
    ~LayoutScope();
    LayoutScope(const LayoutScope&) = delete;
    LayoutScope& operator=(const LayoutScope&) = delete;
  };

 private:
  using ShownVisit = void (*)(void* context, const ShownGraphic& shown);
  struct ShownState;
  void WalkShown(Canvas& canvas, void* context, ShownVisit visit);
  void WalkShown(SceneObject& object, ShownState state, void* context, ShownVisit visit);
  void Draw();

  Engine& engine;
  std::vector<Ref<Canvas>> canvases;  ///< In order of enabling.
  int layoutDepth = 0;
  CanvasDrawStats lastDraw;
  std::vector<OverlayVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<OverlayBatch> batches;
  // Kept from frame to frame, so that a frame's layout and drawing allocate nothing.
  std::vector<Canvas*> rootsScratch;
  std::vector<Canvas*> drawRoots;
  std::vector<Graphic*> drawnScratch;
  bool layingOut = false;  ///< RunLayout is under way: a nested call takes a list of its own.
};

}  // namespace cf
