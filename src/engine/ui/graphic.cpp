/*
 * Keeps a graphic's geometry from draw to draw and builds it again when something it depends on
 * has changed. Setters raise a dirty flag, while StateHash catches values written straight into
 * the fields; Meshes weighs both, along with the rectangle and scale of the last build, then has
 * the derived class fill the list through Populate. The rectangle comes from the object's
 * RectTransform, which OnCreate adds when it is lacking.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace cf {

void UIMesh::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                     glm::vec4 shade) {
  const auto first = static_cast<uint32_t>(vertices.size());
  vertices.push_back({{min.x, min.y}, shade, {uvMin.x, uvMin.y}});
  vertices.push_back({{min.x, max.y}, shade, {uvMin.x, uvMax.y}});
  vertices.push_back({{max.x, max.y}, shade, {uvMax.x, uvMax.y}});
  vertices.push_back({{max.x, min.y}, shade, {uvMax.x, uvMin.y}});
  // Corners run clockwise from the lower left. `first` skips vertices already in the mesh: a
  // second quad gets 4, 5, 6 and 4, 6, 7.
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first, first + 2, first + 3);
}

void Graphic::Describe(TypeBuilder<Graphic>& type) {
  type.Named("Engine.Graphic")
      .Base<Component>()
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::OnCreate() {
  if (!dynamic_cast<RectTransform*>(&GetTransform())) Owner().AddComponent<RectTransform>();
}

void Graphic::SetColor(glm::vec4 newColor) {
  if (newColor == color) return;
  color = newColor;
  dirty = true;
}

RectTransform& Graphic::GetRectTransform() const {
  auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
  if (!rect) throw std::logic_error("a graphic's object has no rectangle transform");
  return *rect;
}

// Walks to the top of the hierarchy and overwrites `found` at every canvas, so for canvas B nested
// in canvas A the result is A.
Canvas* Graphic::GetCanvas() const {
  Canvas* found = nullptr;
  for (Ref<Transform> at = Owner().TransformRef(); at; at = at->Parent())
    if (Ref<Canvas> canvas = at->Owner().GetComponent<Canvas>()) found = canvas.Get();
  return found;
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
  const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
  return rect && rect->ContainsScreenPoint(screenPoint);
}

// Reads raw bytes, so a type with padding could digest differently for equal values.
void Graphic::Mix(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

uint64_t Graphic::StateHash() const {
  uint64_t hash = 1469598103934665603ull;
  Mix(hash, color);
  return hash;
}

const std::vector<UIMesh>& Graphic::Meshes(const GraphicContext& context) {
  RectTransform& own = GetRectTransform();
  const Rect rect = own.GetRect();
  const bool scaleChanged = DependsOnScale() && builtScale != context.scaleFactor;
  const uint64_t state = StateHash();
  if (state != builtState && !dirty) {
    // Written straight into the fields: what the layout reads may have changed too.
    LayoutRebuilder::MarkLayoutForRebuild(own);
  }
  if (dirty || state != builtState || rect != builtFor || scaleChanged || IsStale()) {
    // The flag drops before Populate runs, so a SetVerticesDirty made during the build still
    // causes another one on the next call.
    builtState = state;
    dirty = false;
    builtFor = rect;
    builtScale = context.scaleFactor;
    meshes.clear();
    Populate(meshes, rect, context);
  }
  return meshes;
}

}  // namespace cf
