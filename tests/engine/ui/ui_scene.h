#pragma once

// A fixture for interface tests: an engine with a screen of a chosen size and one canvas over
// it, at one canvas unit a pixel, and builders of rectangles placed from the lower left. The GPU
// variant draws into the test program's hidden window and reads the screen back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/register_types.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_update.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_types.h"
#include "engine/ui/text.h"

namespace cf::test {

inline EngineOptions UiEngineOptions(int width, int height) {
  EngineOptions options;
  options.echoLog = false;
  const char* assets = std::getenv("CF_ASSETS");
  options.assetsFolder = assets ? assets : "assets";
  options.device.screenWidth = width;
  options.device.screenHeight = height;
  return options;
}

struct UiScene : ::testing::Test {
  explicit UiScene(int width = 200, int height = 200) : engine(UiEngineOptions(width, height)) {
    render::RegisterTypes(engine.Types());
    render::AddLoaders(engine);
    ui::RegisterTypes(engine.Types());
    canvasObject = world.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  }

  /// A rectangle under `parent` (the canvas when null) with its lower-left corner at `at` from
  /// the parent's lower-left corner.
  Ref<RectTransform> Place(const char* name, glm::vec2 at, glm::vec2 size,
                           Ref<Transform> parent = nullptr) {
    Ref<SceneObject> object =
        world.CreateObject(name, parent ? parent : canvasObject->TransformRef());
    Ref<RectTransform> rect = object->AddComponent<RectTransform>();
    rect->SetLayout(glm::vec2(0), glm::vec2(0), glm::vec2(0), size, at);
    return rect;
  }
  Ref<Image> PlaceImage(const char* name, glm::vec2 at, glm::vec2 size, glm::vec4 color,
                        Ref<Transform> parent = nullptr) {
    Ref<Image> image = Place(name, at, size, parent)->Owner().AddComponent<Image>();
    image->SetColor(color);
    return image;
  }
  /// A texture of `size` texels painted by `paint(x, y)`, and a sprite of all of it.
  template <class Paint>
  Ref<Sprite> MakeSprite(glm::ivec2 size, Paint paint, glm::vec4 border = {}) {
    auto texture = std::make_unique<Texture2D>(size.x, size.y);
    texture->SetFilter(FilterMode::Point);
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x) texture->SetPixel(x, y, paint(x, y));
    texture->Apply();
    Ref<Texture2D> kept = assets.Add(std::move(texture));
    return assets.Add(std::make_unique<Sprite>(
        kept, Rect{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, glm::vec2(0.5f),
        100.0f, border));
  }
  void Frame() { engine.Step(1.0 / 60); }

  Engine engine;
  World& world = World::Of(engine);
  Assets& assets = engine.Static<Assets>();
  Ref<SceneObject> canvasObject;
  Ref<Canvas> canvas;
  Ref<CanvasScaler> scaler;
};

/// As UiScene, drawn by the GPU of the test program's hidden window into its lower-left corner.
struct GpuUiScene : UiScene {
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Kept to the program's end: closing it would unload the driver, whose allocations at exit
    // would then read as leaks.
    if (!window) window = new Window(WindowOptions{.width = 256, .height = 256, .hidden = true});
  }

  GpuUiScene() { RenderSystem::Of(engine).AttachDevice(window->Samples()); }

  /// Draws a frame and reads the screen back.
  std::unique_ptr<Texture2D> DrawAndRead() {
    Frame();
    const glm::ivec2 size = Screen::Of(engine).Size();
    auto pixels = std::make_unique<Texture2D>(size.x, size.y);
    Graphics::SetActiveTarget(nullptr);
    Graphics::ReadPixels(*pixels, {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, 0,
                         0);
    return pixels;
  }
  static Color32 At(const Texture2D& pixels, int x, int y) {
    return pixels.GetPixels32()[static_cast<size_t>(y * pixels.Width() + x)];
  }

  static inline Window* window = nullptr;
};

}  // namespace cf::test
