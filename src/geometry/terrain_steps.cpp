/*
 * Runs a list of terrain operations from scene data, one after another, before the first update.
 * TerrainSteps hands each entry to Run, which checks the references that the action needs and
 * calls the tile or the mesh tools. Order matters: deformations work on the mesh that an earlier
 * step generated and build on each other's results.
 */
#include "geometry/terrain_steps.h"

#include <fmt/format.h>

#include <stdexcept>

namespace cf {

namespace {

// The local Ref ends on return, so the reference is good only while the terrain holds on to its
// mesh.
Mesh& MeshOf(const Ref<MeshTerrain>& terrain) {
  Ref<Mesh> mesh = terrain->GetMesh();
  if (!mesh)
    throw std::logic_error(
        fmt::format("{} has no mesh yet: generate it in an earlier step", terrain->LogName()));
  return *mesh;
}

void Run(const TerrainStep& step) {
  if (!step.terrain) throw std::invalid_argument("a terrain step needs its \"terrain\"");
  MeshTerrain& terrain = *step.terrain;
  switch (step.action) {
    case TerrainStepAction::Generate:
      if (step.noiseHeight != 0) {
        // The noise object lives only to the end of this block, so the pointer handed over is
        // valid just for the call.
        PerlinMeshCreatorMethod noise(step.noiseScale, step.noiseHeight);
        terrain.Generate(step.resolution, step.scale, &noise);
      } else {
        terrain.Generate(step.resolution, step.scale, nullptr);
      }
      break;
    case TerrainStepAction::Elevate:
      // The grid size comes from the tile as it was generated; the step's own `resolution` is read
      // only by Generate.
      MeshCreator::Elevate(MeshOf(step.terrain), terrain.Resolution(), step.at, step.radius,
                           step.height);
      break;
    case TerrainStepAction::Terrace:
      MeshCreator::Terrace(MeshOf(step.terrain), terrain.Resolution(), step.at, step.innerRadius,
                           step.outRadius, step.height);
      break;
    case TerrainStepAction::TerraceOnto:
      if (!step.other) throw std::invalid_argument("terracing onto a tile needs its \"other\"");
      // Both tiles need a mesh by now, but the one resolution passed is that of the tile being
      // changed.
      MeshCreator::Terrace2(MeshOf(step.terrain), MeshOf(step.other), terrain.Resolution(), step.at,
                            step.innerRadius, step.outRadius, step.height);
      break;
    case TerrainStepAction::Snap:
      if (!step.other) throw std::invalid_argument("snapping needs the \"other\" tile");
      terrain.SnapToTerrain(*step.other, step.direction);
      break;
    case TerrainStepAction::Colour:
      terrain.UpdateHeightColors();
      break;
  }
}

}  // namespace

void TerrainStep::Describe(TypeBuilder<TerrainStep>& type) {
  type.Named("Geometry.TerrainStep")
      .Field("action", &TerrainStep::action)
      .Field("terrain", &TerrainStep::terrain)
      .Field("other", &TerrainStep::other)
      .Field("resolution", &TerrainStep::resolution)
      .Field("scale", &TerrainStep::scale)
      .Field("noiseScale", &TerrainStep::noiseScale)
      .Field("noiseHeight", &TerrainStep::noiseHeight)
      .Field("at", &TerrainStep::at)
      .Field("radius", &TerrainStep::radius)
      .Field("innerRadius", &TerrainStep::innerRadius)
      .Field("outRadius", &TerrainStep::outRadius)
      .Field("height", &TerrainStep::height)
      .Field("direction", &TerrainStep::direction);
}

void TerrainSteps::Describe(TypeBuilder<TerrainSteps>& type) {
  type.Named("Geometry.TerrainSteps").Base<Component>().Field("steps", &TerrainSteps::steps);
}

void TerrainSteps::OnFirstFrame() {
  for (size_t i = 0; i < steps.size(); ++i) {
    try {
      Run(steps[i]);
    } catch (const std::exception& error) {
      // The exception ends the loop, while the changes of earlier steps stay. Its index counts
      // from 0, so a failure in the third entry begins with "step 2:".
      throw std::runtime_error(fmt::format("step {}: {}", i, error.what()));
    }
  }
}

}  // namespace cf
