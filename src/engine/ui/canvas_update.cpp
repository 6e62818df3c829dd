/*
 * Runs the layout of the canvases and turns their graphics into batched screen triangles. The
 * constructor hooks RunLayout into the engine's layout phase and Draw into the render system's
 * overlays. Drawing walks each root canvas through WalkShown, which carries clip and group effects
 * down the hierarchy, while Emit places and clips the meshes and BatchBuilder merges them by
 * texture. The same walk serves other callers through ForEachShown, so what they visit matches
 * what is drawn. Layout has to run before drawing, because the geometry is read from the
 * transforms as they stand.
 */
#include "engine/ui/canvas_update.h"

#include <algorithm>
#include <cmath>

#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace cf {

namespace {

// Interface canvases go over everything else drawn over the screen.
constexpr int kOverlayOrder = 1000;

// No value in `a` means nothing clips yet. Rectangles that miss each other give an empty one
// rather than a negative size: 0 to 10 against 20 to 30 has min 20 and max raised to 20, so its
// width is 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  const glm::vec2 min = glm::max(a->Min(), b.Min());
  const glm::vec2 max = glm::max(min, glm::min(a->Max(), b.Max()));
  return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
}

// The box is aligned to the axes, so a rotated rectangle yields the upright box around its four
// corners, and a mask clips to that.
Rect ScreenBox(const RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  glm::vec2 min(corners[0]), max(corners[0]);
  for (const glm::vec3& corner : corners) {
    min = glm::min(min, glm::vec2(corner));
    max = glm::max(max, glm::vec2(corner));
  }
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

// The comparisons are strict, so boxes that merely share an edge, such as 0 to 10 and 10 to 20, do
// not overlap and may be batched out of order.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

OverlayVertex Lerp(const OverlayVertex& a, const OverlayVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.color + (b.color - a.color) * t,
          a.uv + (b.uv - a.uv) * t};
}

/// The part of a triangle inside `clip`, as a convex polygon (empty when none).
std::vector<OverlayVertex> ClipTriangle(const OverlayVertex (&corners)[3], const Rect& clip) {
  std::vector<OverlayVertex> polygon(std::begin(corners), std::end(corners)), next;
  const glm::vec2 min = clip.Min(), max = clip.Max();
  // Cuts the polygon by one side of `clip` at a time: low x, high x, low y, high y. Each pass
  // reads the previous pass's result, and the loop ends early once nothing is left.
  for (int edge = 0; edge < 4 && !polygon.empty(); ++edge) {
    const int axis = edge / 2;
    const bool low = edge % 2 == 0;
    const float bound = low ? min[axis] : max[axis];
    auto inside = [&](const OverlayVertex& v) {
      return low ? v.position[axis] >= bound : v.position[axis] <= bound;
    };
    next.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
      const OverlayVertex& a = polygon[i];
      const OverlayVertex& b = polygon[(i + 1) % polygon.size()];
      const bool aIn = inside(a), bIn = inside(b);
      if (aIn) next.push_back(a);
      if (aIn != bIn) {
        // One end is inside and the other is not, so the two coordinates differ and the divisor is
        // not zero. From 4 to 12 with the bound at 10, t is 0.75.
        const float t = (bound - a.position[axis]) / (b.position[axis] - a.position[axis]);
        next.push_back(Lerp(a, b, t));
      }
    }
    polygon.swap(next);
  }
  return polygon;
}

/// Gathers draws into batches of one texture. A draw may join an earlier batch of its texture
/// when nothing drawn since overlaps it, so that pictures of one atlas apart from each other go
/// together whatever lies between them in the hierarchy.
class BatchBuilder {
 public:
  // `newIndices` count from the start of `newVertices`. `box` must enclose the whole draw, because
  // the overlap tests that keep the drawing order see nothing else of it.
  void Add(const Texture* texture, std::vector<OverlayVertex>& newVertices,
           const std::vector<uint32_t>& newIndices, const Rect& box) {
    if (newIndices.empty()) return;
    Pending* target = nullptr;
    // Searches from the newest batch back. The texture is compared before the overlap, since a
    // draw may cover its own batch: indices are appended, so it still comes later there. With
    // texture A on the left, B on the right, then A on the left again, the third draw joins the
    // first batch; if it touched B's box, the search would stop and a new batch would start.
    for (size_t k = pending.size(); k-- > 0;) {
      Pending& batch = pending[k];
      if (batch.texture == texture) {
        target = &batch;
        break;
      }
      // The joined bounds are a cheap first test. They can span gaps between distant draws, so the
      // separate boxes decide.
      if (Overlaps(batch.bounds, box) &&
          std::any_of(batch.boxes.begin(), batch.boxes.end(),
                      [&](const Rect& other) { return Overlaps(other, box); }))
        break;
    }
    if (!target) {
      target = &pending.emplace_back();
      target->texture = texture;
      target->bounds = box;
    }
    const auto base = static_cast<uint32_t>(target->vertices.size());
    target->vertices.insert(target->vertices.end(), newVertices.begin(), newVertices.end());
    for (uint32_t index : newIndices) target->indices.push_back(base + index);
    target->boxes.push_back(box);
    const glm::vec2 min = glm::min(target->bounds.Min(), box.Min());
    const glm::vec2 max = glm::max(target->bounds.Max(), box.Max());
    target->bounds = {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  // Batches go out in the order they were started, which Add relies on for what lies on top.
  // Indices are shifted a second time here, from the batch's own vertices to the shared array.
  void Finish(std::vector<OverlayVertex>& vertices, std::vector<uint32_t>& indices,
              std::vector<OverlayBatch>& batches) {
    for (const Pending& batch : pending) {
      const auto base = static_cast<uint32_t>(vertices.size());
      OverlayBatch& made = batches.emplace_back();
      made.texture = batch.texture;
      made.firstIndex = static_cast<uint32_t>(indices.size());
      made.indexCount = static_cast<uint32_t>(batch.indices.size());
      vertices.insert(vertices.end(), batch.vertices.begin(), batch.vertices.end());
      for (uint32_t index : batch.indices) indices.push_back(base + index);
    }
  }

 private:
  // A batch still being filled. `bounds` encloses all of `boxes`, and Add must update both
  // together or its quick overlap test would miss draws.
  struct Pending {
    const Texture* texture = nullptr;
    std::vector<OverlayVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Rect> boxes;
    Rect bounds;
  };
  std::vector<Pending> pending;
};

/// The screen geometry of one mesh of a graphic: placed, tinted, snapped and clipped.
void Emit(BatchBuilder& builder, const UIMesh& mesh, const glm::mat4& world, glm::vec4 shade,
          const std::optional<Rect>& clip) {
  std::vector<OverlayVertex> placed;
  placed.reserve(mesh.vertices.size());
  glm::vec2 min(1e30f), max(-1e30f);
  for (const UIVertex& vertex : mesh.vertices) {
    glm::vec2 at(world * glm::vec4(vertex.position, 0, 1));
    // Rounding comes before the box is measured, so batching and clipping see the positions that
    // will be drawn.
    if (mesh.pixelSnap) at = glm::round(at);
    min = glm::min(min, at);
    max = glm::max(max, at);
    placed.push_back({at, vertex.color * shade, vertex.uv});
  }
  if (placed.empty()) return;
  Rect box{min.x, min.y, max.x - min.x, max.y - min.y};
  // A mesh wholly within the clip goes through untouched and keeps its shared vertices. Clipping
  // below copies the corners of each triangle separately.
  if (!clip || (min.x >= clip->x && min.y >= clip->y && max.x <= clip->x + clip->width &&
                max.y <= clip->y + clip->height)) {
    builder.Add(mesh.texture.Get(), placed, mesh.indices, box);
    return;
  }
  if (!Overlaps(box, *clip)) return;
  std::vector<OverlayVertex> kept;
  std::vector<uint32_t> keptIndices;
  // Three indices make a triangle; a leftover one or two at the end are ignored.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const OverlayVertex corners[3] = {placed[mesh.indices[i]], placed[mesh.indices[i + 1]],
                                      placed[mesh.indices[i + 2]]};
    const std::vector<OverlayVertex> polygon = ClipTriangle(corners, *clip);
    if (polygon.size() < 3) continue;
    const auto first = static_cast<uint32_t>(kept.size());
    kept.insert(kept.end(), polygon.begin(), polygon.end());
    // The clipped polygon is convex, so a fan from its first corner fills it: five corners give
    // the triangles 0 1 2, 0 2 3 and 0 3 4.
    for (uint32_t k = 1; k + 1 < polygon.size(); ++k)
      keptIndices.insert(keptIndices.end(), {first, first + k, first + k + 1});
  }
  // The box shrinks to the visible part, so the hidden part of a mesh does not block later draws
  // from joining earlier batches.
  const glm::vec2 low = glm::max(min, clip->Min()), high = glm::min(max, clip->Max());
  builder.Add(mesh.texture.Get(), kept, keptIndices,
              {low.x, low.y, high.x - low.x, high.y - low.y});
}

}  // namespace

// Both callbacks hold a plain pointer to this object, so it has to stay at one address for as long
// as they can be called.
CanvasUpdate::CanvasUpdate(Engine& owner) : engine(owner) {
  engine.AddPhase(FramePhase::Layout, 0, [this] { RunLayout(); });
  RenderSystem::Of(engine).AddOverlay(kOverlayOrder, [this] { Draw(); });
}

void CanvasUpdate::Add(Canvas& canvas) {
  // A canvas enabled twice keeps its first place, so it is laid out and drawn once.
  if (std::find(canvases.begin(), canvases.end(), Ref<Canvas>(&canvas)) == canvases.end())
    canvases.emplace_back(&canvas);
}

void CanvasUpdate::Remove(Canvas& canvas) { std::erase(canvases, Ref<Canvas>(&canvas)); }

std::vector<Canvas*> CanvasUpdate::RootCanvases() const {
  std::vector<Canvas*> roots;
  RootCanvases(roots);
  return roots;
}

// Filters on every call instead of storing which canvases are roots, because parents and enabled
// states can change between frames. The comparison is strict, so equal orders stay in order of
// enabling: orders 1, 0, 1 come out as the second, first and third canvas.
void CanvasUpdate::RootCanvases(std::vector<Canvas*>& roots) const {
  roots.clear();
  for (const Ref<Canvas>& ref : canvases)
    if (Canvas* canvas = ref.Get();
        canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
      roots.push_back(canvas);
  // A stable insertion sort: there are a few canvases, and std::stable_sort takes a buffer.
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && roots[j]->SortingOrder() < roots[j - 1]->SortingOrder(); --j)
      std::swap(roots[j], roots[j - 1]);
}

// A depth rather than a flag, so that an inner scope ending does not lift the hold of an outer
// one. With no current engine there is nothing to count.
CanvasUpdate::LayoutScope::LayoutScope() {
  if (Engine* current = Engine::TryCurrent()) ++Of(*current).layoutDepth;
}

CanvasUpdate::LayoutScope::~LayoutScope() {
  if (Engine* current = Engine::TryCurrent()) --Of(*current).layoutDepth;
}

// Climbs to the very top and keeps the last canvas found, because the layout runs from the root
// canvas and a mark on a nested one would not reach it.
void CanvasUpdate::RectChanged(const RectTransform& rect) {
  Engine* current = Engine::TryCurrent();
  if (!current || Of(*current).layoutDepth > 0) return;
  Canvas* root = nullptr;
  for (const Transform* at = &rect; at; at = at->Parent().Get())
    if (Ref<Canvas> canvas = at->Owner().GetComponent<Canvas>()) root = canvas.Get();
  if (root) root->MarkLayoutDirty();
}

void CanvasUpdate::RunLayout() {
  // The list is taken whole before any canvas lays out; a layout within a layout (a rectangle
  // whose change asks for one) takes a list of its own.
  std::vector<Canvas*> own;
  // A nested call must not refill `rootsScratch` while the outer loop is iterating over it.
  std::vector<Canvas*>& roots = layingOut ? own : rootsScratch;
  RootCanvases(roots);
  const bool outermost = !layingOut;
  layingOut = true;
  // The destructor lowers the flag even if a layout throws; otherwise later calls would all count
  // as nested. A nested call leaves the flag up for the outer one.
  struct EndLayout {
    bool& flag;
    bool outermost;
    ~EndLayout() {
      if (outermost) flag = false;
    }
  } endLayout{layingOut, outermost};
  for (Canvas* canvas : roots) {
    canvas->Owner().ForEachComponentInChildren<RectTransform>(
        [](RectTransform& rect) { rect.ApplyWrittenFields(); });
    // Comes before the dirty test, since a new screen size or factor sets the mark itself.
    canvas->FitToScreen();
    if (!canvas->IsLayoutDirty()) {
      bool changed = false;
      // Layout groups are asked about their children only while the canvas is not dirty already,
      // and the first one to report a change is enough.
      canvas->Owner().ForEachComponentInChildren<LayoutGroup>([&](LayoutGroup& group) {
        changed = changed || (group.IsEnabled() && group.ChildrenChanged());
      });
      if (changed) canvas->MarkLayoutDirty();
    }
    if (!canvas->IsLayoutDirty()) continue;
    // Cleared before the rebuild, so a mark set while it runs survives to the next RunLayout
    // instead of being wiped.
    canvas->layoutDirty = false;
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetRectTransform());
  }
}

// What an object inherits from those above it. It is passed by value, so changes made for one
// branch do not leak into its siblings.
struct CanvasUpdate::ShownState {
  std::optional<Rect> clip;
  CanvasGroup::Effect effect;
};

// Activity above the canvas is checked once here; the recursion then needs only each object's own
// flag.
void CanvasUpdate::WalkShown(Canvas& canvas, void* context, ShownVisit visit) {
  if (canvas.Owner().IsActiveInHierarchy()) WalkShown(canvas.Owner(), {}, context, visit);
}

// The order of steps matters. Groups are applied first, so they affect the object's own graphics;
// the graphics are visited before the children, so children draw on top; and the object's own clip
// is added in between, so it limits its children but not its own graphic.
void CanvasUpdate::WalkShown(SceneObject& object, ShownState state, void* context,
                             ShownVisit visit) {
  if (!object.IsActiveSelf() || !object.IsAlive()) return;
  for (const Ref<Component>& component : object.Components())
    if (auto* group = dynamic_cast<CanvasGroup*>(component.Get()); group && group->IsEnabled()) {
      // Drops what was inherited before applying the group's own values: with a parent at 0.5 and
      // this group at 0.8, the alpha is 0.8 rather than 0.4.
      if (group->IgnoreParentGroups()) state.effect = {};
      state.effect.alpha *= group->Alpha();
      state.effect.interactable = state.effect.interactable && group->Interactable();
      state.effect.blocksRaycasts = state.effect.blocksRaycasts && group->BlocksRaycasts();
    }
  const Mask* mask = object.GetComponent<Mask>().Get();
  const bool clips = (mask && mask->IsEnabled()) || [&] {
    const RectMask2D* rectMask = object.GetComponent<RectMask2D>().Get();
    return rectMask && rectMask->IsEnabled();
  }();
  for (const Ref<Component>& component : object.Components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.Get());
    if (!graphic || !graphic->IsEnabled() || !graphic->IsAlive()) continue;
    ShownGraphic shown{graphic, state.clip};
    // A hidden mask graphic is still visited, with `drawn` off, so that pointer hits can find it.
    shown.drawn = !(mask && mask->IsEnabled() && !mask->ShowMaskGraphic());
    shown.alpha = state.effect.alpha;
    shown.blocksRaycasts = state.effect.blocksRaycasts;
    shown.interactable = state.effect.interactable;
    visit(context, shown);
  }
  if (clips)
    if (auto* rect = dynamic_cast<RectTransform*>(&object.GetTransform()))
      state.clip = Intersect(state.clip, ScreenBox(*rect));
  // By index: a visit may build a graphic's geometry, which may add children.
  const std::vector<Ref<Transform>>& children = object.GetTransform().Children();
  for (size_t i = 0; i < children.size(); ++i)
    if (const Ref<Transform> child = children[i]) WalkShown(child->Owner(), state, context, visit);
}

void CanvasUpdate::BuildGeometry(std::vector<OverlayVertex>& outVertices,
                                 std::vector<uint32_t>& outIndices,
                                 std::vector<OverlayBatch>& outBatches) {
  // Building text can replace the glyph atlas under texts built earlier in the same pass. A stale
  // graphic therefore discards the whole result and builds once more; the second result is kept
  // either way, which bounds the work.
  for (int attempt = 0; attempt < 2; ++attempt) {
    outVertices.clear();
    outIndices.clear();
    outBatches.clear();
    BatchBuilder builder;
    bool stale = false;
    std::vector<Graphic*>& drawn = drawnScratch;
    drawn.clear();
    RootCanvases(drawRoots);
    for (Canvas* canvas : drawRoots) {
      const GraphicContext context{canvas->ScaleFactor()};
      ForEachShown(*canvas, [&](const ShownGraphic& shown) {
        // Skipped before Meshes is called, so hidden and fully transparent graphics cost no
        // geometry.
        if (!shown.drawn || shown.alpha <= 0) return;
        Graphic& graphic = *shown.graphic;
        const glm::vec4 color = graphic.Tint() * glm::vec4(1, 1, 1, shown.alpha);
        const glm::mat4& world = graphic.GetTransform().LocalToWorld();
        for (const UIMesh& mesh : graphic.Meshes(context))
          Emit(builder, mesh, world, color, shown.clip);
        drawn.push_back(&graphic);
      });
    }
    // A glyph atlas emptied part way through leaves earlier texts pointing at the old one.
    for (Graphic* graphic : drawn) stale = stale || graphic->IsStale();
    // Runs even when a graphic is stale, as this may be the last attempt; a further attempt
    // empties the outputs first.
    builder.Finish(outVertices, outIndices, outBatches);
    if (!stale) break;
  }
  // Counted here rather than in Draw, so a direct call to BuildGeometry updates the figures too.
  lastDraw.batches = static_cast<int>(outBatches.size());
  lastDraw.vertices = static_cast<int>(outVertices.size());
}

void CanvasUpdate::Draw() {
  if (!Graphics::HasDevice()) return;
  BuildGeometry(vertices, indices, batches);
  Graphics::DrawOverlay(vertices, indices, batches);
}

}  // namespace cf
