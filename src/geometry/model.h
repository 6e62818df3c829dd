#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"

namespace cf {

/// The shapes a model is made of. Every one stands on its base (no bottom face: models stand on
/// the table) and is flat-shaded, one colour a part.
enum class ModelShape {
  Box,    ///< 5 faces, 10 triangles.
  Roof,   ///< A gable roof, its ridge along X at the top: 4 faces, 6 triangles.
  Wedge,  ///< A ramp, full height at -Z falling to nothing at +Z: 4 faces, 6 triangles.
  Prism,  ///< An upright prism of `sides` sides (a low-poly cylinder): 3 × sides - 2 triangles.
  Cone,   ///< A cone, or with `top` a frustum, or with `crater` too a frustum with a funnel.
};

/// One shape of a model, placed in the model's space.
struct ModelPart {
  static void Describe(TypeBuilder<ModelPart>& type);

  ModelShape shape = ModelShape::Box;
  glm::vec3 size{1};  ///< Width (X), height (Y) and depth (Z), in metres, before the turn.
  glm::vec3 at{0};    ///< The middle of the part's base, in metres.
  float turn = 0;     ///< Degrees about Y, clockwise seen from above.
  int sides = 6;      ///< Prism and cone: 3 to 64.
  float top = 0;      ///< Cone: the top's radius as a share of the base's, 0 (a point) to 1.
  float crater = 0;   ///< Cone with a top: metres of a funnel sunk into it; 0 for a flat top.
  std::string color = "#ffffff";  ///< "#rrggbb".
};

/// A mesh made from a short description of shapes and colours, with vertex colours and every
/// face flat. Its content ("models/house_small.json"):
///
///     {"type": "Geometry.Model", "parts": [
///       {"shape": "Box", "size": [4, 3, 4], "color": "#f4efe4"},
///       {"shape": "Roof", "size": [4.4, 1.6, 4.4], "at": [0, 3, 0], "color": "#d9553b"},
///       {"shape": "Prism", "sides": 6, "size": [0.6, 1, 0.6], "at": [1, 3.6, 1]}]}
///
/// A part that cannot be built (a bad colour, too few sides, a size not above 0) is refused with
/// the file, the line and column of its value, and what is wrong.
class Model final : public Mesh {
 public:
  static void Describe(TypeBuilder<Model>& type);

  const std::vector<ModelPart>& Parts() const { return parts; }
  /// Replaces the parts and rebuilds the mesh; throws std::invalid_argument for a part that
  /// cannot be built.
  void SetParts(std::vector<ModelPart> newParts);

 protected:
  void ReadJSON(const JSONObject& json, ContentReader& reader) override;

 private:
  void Build();

  std::vector<ModelPart> parts;
};

/// "#rrggbb" as an opaque colour; none for any other text.
std::optional<glm::vec4> ParseHexColor(std::string_view text);

/// What is wrong with a part, or empty when it can be built; `field` is set to the field at fault.
std::string CheckModelPart(const ModelPart& part, std::string* field = nullptr);

/// Fills `mesh` with the parts' triangles (one sub-mesh), each part in its colour. The parts must
/// pass CheckModelPart.
void BuildModelMesh(std::span<const ModelPart> parts, Mesh& mesh);

}  // namespace cf
