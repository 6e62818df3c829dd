/*
 * Looks up a terrain colour by height in a list of bands that may have gaps or overlaps. GetColor
 * takes a band that holds the height directly and otherwise blends between the neighbours found by
 * the two search methods, whose results point into `terrainColors` and last only until that vector
 * changes.
 */
#include "geometry/terrain_color_data.h"

#include <glm/common.hpp>

namespace cf {

void TerrainColor::Describe(TypeBuilder<TerrainColor>& type) {
  type.Named("Geometry.TerrainColor")
      .Field("color", &TerrainColor::color)
      .Field("minHeight", &TerrainColor::minHeight)
      .Field("maxHeight", &TerrainColor::maxHeight);
}

void TerrainColorData::Describe(TypeBuilder<TerrainColorData>& type) {
  type.Named("Geometry.TerrainColorData")
      .Base<Asset>()
      .Field("terrainColors", &TerrainColorData::terrainColors);
}

glm::vec4 TerrainColorData::GetColor(float height) const {
  for (const TerrainColor& band : terrainColors)
    if (band.minHeight <= height && height < band.maxHeight) return band.color;
  const TerrainColor* below = GetClosestMaxHeightColor(height);
  const TerrainColor* above = GetClosestMinHeightColor(height);
  // With bands 0 to 10 and 20 to 30, height 15 gives (15 - 10) / (20 - 10) = 0.5. The divisor is
  // above 0, since the lower band ends at or below the height and the upper one starts above it.
  if (below && above)
    return glm::mix(below->color, above->color,
                    (height - below->maxHeight) / (above->minHeight - below->maxHeight));
  if (below) return below->color;
  if (above) return above->color;
  return glm::vec4(1);
}

const TerrainColor* TerrainColorData::GetClosestMinHeightColor(float height) const {
  const TerrainColor* closest = nullptr;
  // Walking from the back with a strict comparison is what makes the last of equal bands win.
  for (auto band = terrainColors.rbegin(); band != terrainColors.rend(); ++band)
    if (band->minHeight > height && (!closest || band->minHeight < closest->minHeight))
      closest = &*band;
  return closest;
}

const TerrainColor* TerrainColorData::GetClosestMaxHeightColor(float height) const {
  const TerrainColor* closest = nullptr;
  for (const TerrainColor& band : terrainColors)
    if (band.maxHeight <= height && (!closest || band.maxHeight > closest->maxHeight))
      closest = &band;
  return closest;
}

}  // namespace cf
