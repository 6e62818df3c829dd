#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "geometry/mesh_terrain.h"

namespace cf {

enum class TerrainStepAction {
  Generate,     ///< A grid of `resolution` cells of `scale` metres; Perlin heights when
                ///< `noiseHeight` is not 0.
  Elevate,      ///< Raise by `height` within `radius` of `at`.
  Terrace,      ///< Level to `height` within `innerRadius` of `at`, easing out to `outRadius`.
  TerraceOnto,  ///< As Terrace, `height` above `other`'s ground, marked red.
  Snap,         ///< Stitch to `other` on the side `direction`.
  Colour,       ///< Colour by height.
};

/// One thing done to a terrain tile.
struct TerrainStep {
  static void Describe(TypeBuilder<TerrainStep>& type);

  TerrainStepAction action = TerrainStepAction::Generate;
  Ref<MeshTerrain> terrain;
  Ref<MeshTerrain> other;  ///< Snap: the neighbour; TerraceOnto: the reference tile.
  glm::vec2 resolution{16, 16};
  float scale = 1;        ///< Metres a cell.
  float noiseScale = 2;   ///< Noise cells across the tile.
  float noiseHeight = 0;  ///< Metres from the lowest to the highest noise.
  glm::vec3 at{0};        ///< The middle of a deformation, in the tile's space.
  float radius = 1;
  float innerRadius = 1;
  float outRadius = 2;
  float height = 0;
  MeshTerrain::SNAP_DIRECTION direction = MeshTerrain::SNAP_DIRECTION::BOTTOM;
};

/// Builds terrain tiles from scene data: its steps run in order before the scene's first
/// update. A step that fails is logged with the object's path, and the steps after it are left.
class TerrainSteps final : public Component {
 public:
  static void Describe(TypeBuilder<TerrainSteps>& type);

  std::vector<TerrainStep> steps;

 private:
  void OnFirstFrame() override;
};

}  // namespace cf
