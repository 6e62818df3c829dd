#pragma once

// A block of toy buildings to draw: a grid of boxes of a dozen shapes sharing one lit material,
// each with its own emission colour, on a lawn under the sun, seen from straight above by a
// camera that draws into a render texture, one building a cell of pixels. The render tests check
// instancing against it and the benchmarks time its frames.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/scene/world.h"

namespace cf::test {

struct CitySceneOptions {
  int columns = 30;
  int rows = 20;
  int meshes = 12;  ///< Shapes of building, dealt out over the grid.
  int cell = 8;     ///< Pixels of the target for each building, across and up.
};

struct CityScene {
  CitySceneOptions options;
  Ref<Camera> camera;
  Ref<RenderTexture> target;

  /// The emission colour of the building at a place of the grid: black, lit buildings show it
  /// exactly.
  glm::vec4 Emission(int column, int row) const {
    return glm::vec4(static_cast<float>(column * 8 % 256) / 255,
                     static_cast<float>(row * 12 % 256) / 255,
                     static_cast<float>((column + row) % options.meshes * 20 % 256) / 255, 1);
  }
  /// The middle of a building's roof, on the lowest roof of all.
  glm::vec3 Roof(int column, int row) const {
    return {static_cast<float>(column) + 0.5f, 0.4f, static_cast<float>(row) + 0.5f};
  }

  static CityScene Build(World& world, CitySceneOptions options = {}) {
    Assets& assets = world.GetEngine().Static<Assets>();
    CityScene city{options, nullptr, nullptr};
    city.target = assets.Add(std::make_unique<RenderTexture>(options.columns * options.cell,
                                                             options.rows * options.cell, 24));
    const glm::vec3 middle(options.columns / 2.0f, 0, options.rows / 2.0f);
    Ref<SceneObject> eye = world.CreateObject("Camera");
    eye->GetTransform().SetPosition(middle + glm::vec3(0, 20, 0));
    eye->GetTransform().LookAt(middle, {0, 0, 1});
    city.camera = eye->AddComponent<Camera>();
    city.camera->SetOrthographicSize(options.rows / 2.0f);
    city.camera->SetFarClipPlane(100);
    city.camera->SetTargetTexture(city.target);

    Ref<Shader> lit = assets.Load<Shader>("shaders/lit");
    auto material = [&](glm::vec4 color) {
      Ref<Material> made = assets.Add(std::make_unique<Material>(lit));
      made->SetColor("_BaseColor", color);
      return made;
    };
    auto place = [&](Ref<Mesh> mesh, Ref<Material> look, glm::vec3 at) {
      Ref<SceneObject> object = world.CreateObject("Building");
      object->GetTransform().SetPosition(at);
      object->AddComponent<MeshFilter>()->SetMesh(mesh);
      Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
      renderer->SetMaterial(look);
      return renderer;
    };
    place(assets.Add(Primitives::Plane({200, 200})), material({0.5f, 0.7f, 0.4f, 1}), middle);
    std::vector<Ref<Mesh>> shapes;
    for (int i = 0; i < options.meshes; ++i)
      shapes.push_back(
          assets.Add(Primitives::Cube({0.5f, 0.8f + 0.1f * static_cast<float>(i), 0.5f})));
    const Ref<Material> building = material({0, 0, 0, 1});
    for (int row = 0; row < options.rows; ++row)
      for (int column = 0; column < options.columns; ++column)
        place(shapes[static_cast<size_t>((column * 7 + row) % options.meshes)], building,
              {static_cast<float>(column) + 0.5f, 0, static_cast<float>(row) + 0.5f})
            ->SetColor("_EmissionColor", city.Emission(column, row));
    Ref<SceneObject> sun = world.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({60, 30, 0});
    sun->AddComponent<Light>();
    return city;
  }
};

}  // namespace cf::test
