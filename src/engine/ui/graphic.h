#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/rect.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace cf {

class Canvas;
class RectTransform;

/// One corner of interface geometry, in the graphic's own space (canvas units).
struct UIVertex {
  glm::vec2 position{0};
  glm::vec4 color{1};
  glm::vec2 uv{0};
};

/// Triangles of one texture (none: plain white) that a graphic draws.
struct UIMesh {
  Ref<Texture> texture;
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  /// Snap the corners to whole pixels: pictures drawn pixel for pixel, such as glyphs.
  bool pixelSnap = false;

  /// Adds a quad from its lower-left and upper-right corners with their texture coordinates.
  void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
};

/// What a graphic's geometry depends on besides its own values.
struct GraphicContext {
  float scaleFactor = 1;  ///< Pixels a canvas unit, for pictures rasterised to size.
};

/// Base of what a canvas draws: a colour, whether pointer rays stop at it, and its geometry,
/// built in the space of its rectangle when something it depends on changed. A tint (set by
/// selectables' transitions) multiplies the colour without changing it.
class Graphic : public Component {
 public:
  static void Describe(TypeBuilder<Graphic>& type);

  glm::vec4 Color() const { return color; }
  void SetColor(glm::vec4 newColor);
  bool RaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool target) { raycastTarget = target; }
  glm::vec4 Tint() const { return tint; }
  void SetTint(glm::vec4 newTint) { tint = newTint; }

  RectTransform& GetRectTransform() const;
  /// The root canvas it draws on, or null.
  Canvas* GetCanvas() const;
  /// Whether a screen point hits it (its rectangle; clipping is the caller's).
  virtual bool Raycast(glm::vec2 screenPoint) const;

  /// Asks for the geometry to be built again before the next draw.
  void SetVerticesDirty() { dirty = true; }
  /// The geometry, rebuilt first when needed.
  const std::vector<UIMesh>& Meshes(const GraphicContext& context);
  /// Whether geometry built before now refers to pictures that have gone (a glyph atlas that
  /// was emptied); it is then built again.
  virtual bool IsStale() const { return false; }

 protected:
  void OnCreate() override;
  /// Fills `into` (empty) with the geometry for the rectangle `rect` in its own space.
  virtual void Populate(std::vector<UIMesh>& into, const Rect& rect,
                        const GraphicContext& context) = 0;
  /// Whether the geometry depends on the canvas's scale factor.
  virtual bool DependsOnScale() const { return false; }
  /// A digest of the values the geometry is built from, so that values written straight into
  /// the fields (by animators, content or the inspector) show too. The base digests the colour.
  virtual uint64_t StateHash() const;
  /// Folds `size` bytes into a digest.
  static void Mix(uint64_t& hash, const void* data, size_t size);
  template <class V>
  static void Mix(uint64_t& hash, const V& value) {
    Mix(hash, &value, sizeof value);
  }

  glm::vec4 color{1};
  bool raycastTarget = true;

 private:
  glm::vec4 tint{1};
  std::vector<UIMesh> meshes;
  Rect builtFor;
  float builtScale = 0;
  uint64_t builtState = 0;
  bool dirty = true;
};

}  // namespace cf
