#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/physics/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace cf {

class Camera;

/// One sub-mesh to draw with a material at a place, as a renderer hands it to a camera. It lives
/// for one draw of one camera.
struct DrawItem {
  const Mesh* mesh = nullptr;
  size_t subMesh = 0;
  const Material* material = nullptr;
  glm::mat4 world{1};
  glm::vec4 color{1};     ///< The instance's "_BaseColor".
  glm::vec4 emission{0};  ///< The instance's "_EmissionColor".
  /// Values of the renderer that each instance cannot bring; null when there are none.
  const MaterialProperties* overrides = nullptr;
  uint64_t overridesKey = 0;  ///< Tells apart renderers with overrides; 0 for none.
  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;
};

/// Base of everything that a camera draws: materials, shadows, and values of its own that
/// override its materials' without copying them. "_BaseColor" (or "_Color") and
/// "_EmissionColor" travel with each instance, so renderers that differ only in them still draw
/// together; any other value of its own draws a renderer alone.
class Renderer : public Component {
 public:
  static void Describe(TypeBuilder<Renderer>& type);

  /// The first material.
  Ref<Material> GetMaterial() const;
  void SetMaterial(Ref<Material> material);
  const std::vector<Ref<Material>>& Materials() const { return materials; }
  void SetMaterials(std::vector<Ref<Material>> newMaterials) {
    materials = std::move(newMaterials);
  }

  /// A value of this renderer's own, or else the first material's.
  glm::vec4 GetColor(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  /// Set here, or known to the first material.
  bool HasProperty(std::string_view name) const;
  void SetColor(std::string_view name, glm::vec4 color);
  void SetVector(std::string_view name, glm::vec4 value) { SetColor(name, value); }
  void SetFloat(std::string_view name, float value);
  void SetTexture(std::string_view name, Ref<Texture> texture);
  /// Drops this renderer's own values: it looks like its materials again.
  void ClearOverrides();
  const MaterialProperties& Overrides() const { return overrides; }

  bool CastsShadows() const { return castShadows; }
  void SetCastShadows(bool cast) { castShadows = cast; }
  bool ReceivesShadows() const { return receiveShadows; }
  void SetReceiveShadows(bool receive) { receiveShadows = receive; }
  /// Order among transparent draws of one queue: higher draws later.
  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int order) { sortingOrder = order; }

  /// The box around what it draws, in world space; empty when it draws nothing.
  virtual Bounds WorldBounds() const = 0;
  /// Adds what it draws for `camera`. Called only while a GPU draws.
  virtual void GatherDraws(const Camera& camera, std::vector<DrawItem>& into) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  /// Fills an item's material, colours and overrides from this renderer.
  void FillItem(DrawItem& item, const Material& material) const;

  std::vector<Ref<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;

 private:
  MaterialProperties overrides;
  bool uniqueOverrides = false;  ///< Some override is not an instance colour.
};

}  // namespace cf
