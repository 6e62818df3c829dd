// Smoothing the normals of a hilly ground whose every triangle has its own vertices (as flat-shaded
// and extruded meshes do): the cost should grow in step with the triangles.

#include <benchmark/benchmark.h>

#include <glm/gtc/noise.hpp>
#include <memory>

#include "engine/core/engine.h"
#include "geometry/mesh_creator.h"
#include "geometry/smooth_normals.h"
#include "whole_game.h"

namespace cf {
namespace {

/// A grid of `cells` × `cells` / 2 cells (two triangles each) on rolling noise, with split
/// vertices.
std::unique_ptr<Mesh> SplitHills(int cellsAcross) {
  Mesh grid;
  const glm::vec2 resolution(static_cast<float>(cellsAcross), static_cast<float>(cellsAcross / 2));
  MeshCreator::CreatePlane(grid, resolution, 1, nullptr);
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> triangles;
  for (uint32_t index : grid.Triangles()) {
    glm::vec3 at = grid.Vertices()[index];
    at.y = 4 * glm::perlin(glm::vec2(at.x, at.z) * 0.05f);
    triangles.push_back(static_cast<uint32_t>(vertices.size()));
    vertices.push_back(at);
  }
  auto hills = std::make_unique<Mesh>();
  hills->SetVertices(std::move(vertices));
  hills->SetTriangles(std::move(triangles));
  return hills;
}

template <int cellsAcross>
void SmoothNormalsOf(benchmark::State& state) {
  bench::EndSharedGame();
  Engine engine(EngineOptions{.echoLog = false});
  const std::unique_ptr<Mesh> hills = SplitHills(cellsAcross);
  for (auto _ : state) SmoothNormals::RecalculateNormals(*hills, 40);
  state.counters["triangles"] = static_cast<double>(hills->TriangleCount());
}

// 316 × 158 cells make 100k triangles; twice as many each way make 400k.
BENCHMARK(SmoothNormalsOf<316>)->Name("normals/100k")->Unit(benchmark::kMillisecond);
BENCHMARK(SmoothNormalsOf<632>)->Name("normals/400k")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cf
