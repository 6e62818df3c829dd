#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "engine/assets/asset.h"

namespace cf {

/// A colour for the heights of [minHeight, maxHeight), in metres.
struct TerrainColor {
  static void Describe(TypeBuilder<TerrainColor>& type);

  glm::vec4 color{1};
  float minHeight = 0;
  float maxHeight = 0;
};

/// Colours of terrain by height, as a data asset ("terrain/meadow.json"):
///
///     {"type": "Geometry.TerrainColorData", "terrainColors": [
///       {"color": [0.3, 0.6, 0.2, 1], "minHeight": 0, "maxHeight": 10},
///       {"color": [1, 1, 1, 1], "minHeight": 20, "maxHeight": 30}]}
///
/// Heights between bands blend from the band below to the band above.
class TerrainColorData final : public Asset {
 public:
  static void Describe(TypeBuilder<TerrainColorData>& type);

  /// The first band that holds `height`; else the blend between the nearest bands below and
  /// above, or the one of them there is; white when there are no bands.
  glm::vec4 GetColor(float height) const;
  /// The band of the smallest minHeight above `height` (the last of equals); null for none.
  const TerrainColor* GetClosestMinHeightColor(float height) const;
  /// The band of the greatest maxHeight at or below `height` (the first of equals); null for
  /// none.
  const TerrainColor* GetClosestMaxHeightColor(float height) const;

  std::vector<TerrainColor> terrainColors;
};

}  // namespace cf
