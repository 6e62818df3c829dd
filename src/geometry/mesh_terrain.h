#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "geometry/mesh_creator.h"
#include "geometry/terrain_color_data.h"

namespace cf {

/// A terrain tile: the grid mesh of its object's MeshFilter (and MeshCollider, when it has one),
/// generated, reset, stitched to a neighbouring tile and coloured by height. A level-building
/// tool that scene data drives; the game itself never calls it.
class MeshTerrain final : public Component {
 public:
  static void Describe(TypeBuilder<MeshTerrain>& type);

  /// The side of this tile that meets a neighbour.
  enum class SNAP_DIRECTION { UP = 0, LEFT = 1, RIGHT = 2, BOTTOM = 3 };

  /// The filter's mesh; null when there is none.
  Ref<Mesh> GetMesh() const;
  Ref<cf::MeshCollider> MeshCollider() const { return meshCollider; }
  Ref<cf::MeshFilter> MeshFilter() const { return meshFilter; }
  /// Grid cells along x and z.
  glm::vec2 Resolution() const { return resolution; }
  /// The root object's name, "_" and this object's name.
  std::string MeshName() const;

  /// Fills the filter's mesh (a new one named after the object when it has none) with a grid of
  /// `resolution` cells of `scale` metres, shaped by `meshCreatorMethod` when given, and keeps
  /// the resolution for the operations below. Throws std::logic_error without a MeshFilter.
  void Generate(glm::vec2 resolution, float scale, IMeshCreatorMethod* meshCreatorMethod);
  /// Copies the source's vertices, triangles, texture coordinates, colours and normals.
  void ResetToMesh(const Mesh& sourceMesh);
  /// Stitches this tile's edge to `other` (a tile of this one's resolution): for BOTTOM, the
  /// first row takes the heights of the other's last row. The other directions change no
  /// height. The mesh is rebuilt in every case. A tile of another size is refused with
  /// std::invalid_argument and both are left as they were.
  void SnapToTerrain(const MeshTerrain& other, SNAP_DIRECTION snapDirection);
  /// Colours every vertex by its height through `terrainColorData`; nothing without one.
  void UpdateHeightColors();

  Ref<TerrainColorData> terrainColorData;

 private:
  void OnCreate() override;
  void OnDestroy() override;

  void TakeComponents();
  /// The mesh to work on; throws when the object has no MeshFilter with a mesh.
  Mesh& WorkingMesh() const;
  void UpdateCollider();

  Ref<cf::MeshFilter> meshFilter;
  Ref<cf::MeshCollider> meshCollider;
  glm::vec2 resolution{0};
  Ref<Mesh> ownMesh;  ///< The mesh made by Generate, released with the component.
};

}  // namespace cf
