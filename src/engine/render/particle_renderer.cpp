/*
 * Turns the living particles into one mesh of squares that face the camera. Bounds and draws both
 * go through Read, which refills a shared buffer with world-space positions, sizes and colours on
 * each call. The mesh is created with the component, refilled for each gather and let go when the
 * component is destroyed. Its vertices are already in world space, so the draw item gets no object
 * matrix here.
 */
#include "engine/render/particle_renderer.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace cf {

void ParticleRenderer::Describe(TypeBuilder<ParticleRenderer>& type) {
  type.Named("Engine.ParticleRenderer").Base<Renderer>();
}

void ParticleRenderer::OnCreate() { quads = CreateOwnedMesh(Owner().Name() + " particles"); }

void ParticleRenderer::OnDestroy() { ReleaseOwnedMesh(quads); }

const std::vector<ParticleRenderer::Quad>& ParticleRenderer::Read() const {
  read.clear();
  if (!system) system = GetComponent<ParticleSystem>();
  const ParticleSystem* source = system.Get();
  if (!source) return read;
  // Sized by the count first so that GetParticles has room to write, then cut to the number it
  // returned, so that no leftover entry becomes a square.
  particles.resize(static_cast<size_t>(source->ParticleCount()));
  particles.resize(static_cast<size_t>(source->GetParticles(particles)));
  const bool local = source->Main().simulationSpace == SimulationSpace::Local;
  const glm::mat4& world = GetTransform().LocalToWorld();
  for (const Particle& particle : particles)
    read.push_back({local ? glm::vec3(world * glm::vec4(particle.position, 1)) : particle.position,
                    source->CurrentSize(particle), source->CurrentColor(particle)});
  return read;
}

Bounds ParticleRenderer::WorldBounds() const {
  const std::vector<Quad>& living = Read();
  if (living.empty()) return {GetTransform().Position(), glm::vec3(0)};
  // Starts at the first particle, not at the origin, which would otherwise stretch the box towards
  // it.
  Bounds box{living.front().position, glm::vec3(0)};
  float largest = 0;
  for (const Quad& particle : living) {
    box.Encapsulate(particle.position);
    largest = std::max(largest, particle.size);
  }
  box.extents += glm::vec3(largest / 2);
  return box;
}

void ParticleRenderer::GatherDraws(const Camera& camera, std::vector<DrawItem>& into) {
  const Material* material = GetMaterial().Get();
  Mesh* mesh = quads.Get();
  if (!material || !mesh) return;
  const std::vector<Quad>& living = Read();
  if (living.empty()) return;
  const glm::vec3 right = camera.GetTransform().Right();
  const glm::vec3 up = camera.GetTransform().Up();
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> triangles;
  vertices.reserve(living.size() * 4);
  for (const Quad& particle : living) {
    const glm::vec3 across = right * (particle.size / 2);
    const glm::vec3 along = up * (particle.size / 2);
    // Index of this square's first corner: the third particle starts at 8, and its triangles are
    // 8, 9, 10 and 8, 10, 11, clockwise as the camera sees them.
    const auto first = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(),
                    {particle.position - across - along, particle.position - across + along,
                     particle.position + across + along, particle.position + across - along});
    colors.insert(colors.end(), 4, particle.color);
    uvs.insert(uvs.end(), {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)});
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  // Positions go in before the triangles, because SetTriangles throws on an index that names no
  // vertex.
  mesh->Clear();
  mesh->SetVertices(std::move(vertices));
  mesh->SetColors(std::move(colors));
  mesh->SetUVs(0, std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateBounds();
  DrawItem& item = into.emplace_back();
  item.mesh = mesh;
  FillItem(item, *material);
}

}  // namespace cf
