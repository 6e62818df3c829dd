#pragma once

// A fixture for tests that draw: one hidden window for the test program (drawn by the software
// renderer, with no display needed), an engine per test with a GPU attached, and small builders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/particles/particle_system.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/register_types.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

namespace cf::test {

inline EngineOptions RenderEngineOptions() {
  EngineOptions options;
  options.echoLog = false;
  const char* assets = std::getenv("CF_ASSETS");
  options.assetsFolder = assets ? assets : "assets";
  if (const char* generated = std::getenv("CF_GENERATED_ASSETS"))
    options.generatedAssetsFolder = generated;
  options.device.screenWidth = 64;
  options.device.screenHeight = 64;
  return options;
}

/// An engine with no GPU: what headless tests and the playtest bot run.
struct HeadlessScene : ::testing::Test {
  HeadlessScene() {
    render::RegisterTypes(engine.Types());
    render::AddLoaders(engine);
  }

  Ref<Material> MakeMaterial(const char* shader, glm::vec4 color = glm::vec4(1)) {
    Ref<Material> material = assets.Add(
        std::make_unique<Material>(assets.Load<Shader>(std::string("shaders/") + shader)));
    material->SetColor("_BaseColor", color);
    return material;
  }
  Ref<Mesh> Keep(std::unique_ptr<Mesh> mesh) { return assets.Add(std::move(mesh)); }
  /// A mesh drawn with a material at a place, on a layer.
  Ref<MeshRenderer> Place(Ref<Mesh> mesh, Ref<Material> material, glm::vec3 position,
                          int layer = 0) {
    Ref<SceneObject> object = world.CreateObject(mesh->Name());
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    object->AddComponent<MeshFilter>()->SetMesh(mesh);
    Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMaterial(material);
    return renderer;
  }
  /// A camera at `position` looking at `target`, showing `halfHeight` world units above and below
  /// the middle, drawing into `texture` (the screen when null).
  Ref<Camera> MakeCamera(glm::vec3 position, glm::vec3 target, float halfHeight,
                         Ref<RenderTexture> texture = nullptr) {
    Ref<SceneObject> object = world.CreateObject("Camera");
    object->GetTransform().SetPosition(position);
    object->GetTransform().LookAt(target, glm::abs(glm::normalize(target - position).y) > 0.99f
                                              ? glm::vec3(0, 0, 1)
                                              : glm::vec3(0, 1, 0));
    Ref<Camera> camera = object->AddComponent<Camera>();
    camera->SetOrthographicSize(halfHeight);
    camera->SetFarClipPlane(100);
    camera->SetBackgroundColor({0, 0, 0, 1});
    camera->SetTargetTexture(texture);
    return camera;
  }

  /// A particle system that holds these particles and makes no more; they stand still.
  Ref<ParticleSystem> StillParticles(std::vector<Particle> particles) {
    Ref<ParticleSystem> system = world.CreateObject("Particles")->AddComponent<ParticleSystem>();
    system->Stop(true);
    system->Main().simulationSpace = SimulationSpace::World;
    for (Particle& particle : particles) particle.startLifetime = particle.remainingLifetime = 1e6f;
    system->SetParticles(particles);
    return system;
  }

  Engine engine{RenderEngineOptions()};
  World& world = World::Of(engine);
  Assets& assets = engine.Static<Assets>();
};

/// As HeadlessScene, with the GPU of the test program's hidden window attached.
struct GpuScene : HeadlessScene {
  /// The window lives as long as the test program: closing it would unload the GPU driver, whose
  /// few allocations at exit would then read as leaks.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!window) window = new Window(WindowOptions{.width = 64, .height = 64, .hidden = true});
  }

  GpuScene() { RenderSystem::Of(engine).AttachDevice(window->Samples()); }

  /// A target for a camera, with a depth buffer.
  Ref<RenderTexture> MakeTarget(int width, int height) {
    return assets.Add(std::make_unique<RenderTexture>(width, height, 24));
  }
  /// The pixels of a target, read back.
  std::unique_ptr<Texture2D> ReadBack(Ref<RenderTexture> target) {
    auto pixels = std::make_unique<Texture2D>(target->Width(), target->Height());
    Graphics::SetActiveTarget(target);
    Graphics::ReadPixels(
        *pixels, {0, 0, static_cast<float>(target->Width()), static_cast<float>(target->Height())},
        0, 0);
    Graphics::SetActiveTarget(nullptr);
    return pixels;
  }
  /// The pixel under a world point, as `camera` drew it.
  static Color32 PixelOf(const Texture2D& pixels, const Camera& camera, glm::vec3 world) {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
    return pixels.GetPixels32()[static_cast<size_t>(y * pixels.Width() + x)];
  }
  void DrawFrame() { engine.Step(1.0 / 60); }

  static inline Window* window = nullptr;
};

}  // namespace cf::test
