#pragma once

// A sample scene of the run layer as the program runs it: every library registered as the
// program registers them, a data folder of its own, a wall clock the test sets, and the software
// renderer's hidden window at a phone's size. Taps go through the engine's pointer and the scene's
// event system, on a stepped clock. With CF_SCREENS_SCREENSHOTS set to a folder, Save() writes
// the screen there as <name>.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/register_types.h"
#include "engine/assets/asset.h"
#include "engine/particles/register_types.h"
#include "engine/physics/register_types.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/register_types.h"
#include "engine/render/render_system.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_types.h"
#include "engine/ui/text.h"
#include "framework/register_types.h"
#include "game/register_types.h"
#include "geometry/register_types.h"
#include "persistence/register_types.h"
#include "startup/register_types.h"
#include "support/temp_dir.h"
#include "toolkit/register_types.h"
#include "ui/screens/register_types.h"
#include "ui/widgets/register_types.h"

namespace cf::test {

class SampleScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1080, kHeight = 1920;

  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Kept to the program's end: closing it would unload the driver.
    if (!window)
      window = new Window(WindowOptions{.width = kWidth, .height = kHeight, .hidden = true});
  }

  SampleScene() { Start(); }

  void Start() {
    EngineOptions options{
        .dataFolder = data.Path(), .wallClock = [this] { return now; }, .echoLog = false};
    const char* assets = std::getenv("CF_ASSETS");
    options.assetsFolder = assets ? assets : "assets";
    if (const char* generated = std::getenv("CF_GENERATED_ASSETS"))
      options.generatedAssetsFolder = generated;
    options.device.screenWidth = kWidth;
    options.device.screenHeight = kHeight;
    engine.emplace(std::move(options));
    engine->Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level == LogLevel::Error) errors.push_back(entry.message + " " + entry.stackTrace);
    });
    TypeRegistry& types = engine->Types();
    assets::RegisterTypes(types);
    scene::RegisterTypes(types);
    animation::RegisterTypes(types);
    RegisterPhysicsTypes(types);
    RegisterParticleTypes(types);
    render::RegisterTypes(types);
    render::AddLoaders(*engine);
    ui::RegisterTypes(types);
    toolkit::RegisterTypes(types);
    startup::RegisterStartup(*engine);
    RegisterPersistence(*engine);
    framework::RegisterTypes(types);
    geometry::RegisterTypes(types);
    widgets::RegisterTypes(types);
    game::RegisterTypes(types);
    screens::RegisterTypes(types);
    UseSceneFiles(World::Of(*engine));
    RenderSystem::Of(*engine).AttachDevice(window->Samples());
  }
  void Restart() {
    engine.reset();
    Start();
  }

  World& GetWorld() { return World::Of(*engine); }
  void Load(const std::string& name) {
    GetWorld().LoadScene("samples/" + name);
    Frame();
    Frame();
  }
  void Frame() { engine->Step(1.0 / 60); }
  void Run(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) Frame();
  }

  Ref<SceneObject> Object(const std::string& path) {
    Ref<SceneObject> found = GetWorld().Find(path);
    EXPECT_TRUE(found) << path;
    return found;
  }
  template <class T>
  Ref<T> Find(const std::string& path) {
    Ref<SceneObject> object = Object(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  std::string TextOf(const std::string& path) {
    Ref<Text> text = Find<Text>(path);
    return text ? text->GetText() : "";
  }

  /// A tap in the middle of the object's rectangle, through the pointer, over a few frames.
  void Tap(const std::string& path) {
    Ref<RectTransform> rect = Find<RectTransform>(path);
    ASSERT_TRUE(rect) << path;
    const auto corners = rect->GetWorldCorners();
    const glm::vec2 middle = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    Input& input = Input::Of(*engine);
    input.QueueDown(middle);
    Frame();
    input.QueueUp(middle);
    Frame();
    Frame();
  }

  /// Draws a frame and, when asked for, saves it.
  void Save(const std::string& name) {
    Frame();
    Texture2D pixels(kWidth, kHeight);
    Graphics::SetActiveTarget(nullptr);
    Graphics::ReadPixels(pixels, {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)}, 0,
                         0);
    if (const char* folder = std::getenv("CF_SCREENS_SCREENSHOTS")) {
      const std::vector<uint8_t> png = pixels.EncodeToPNG();
      std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
  }

  static inline Window* window = nullptr;
  TempDir data;
  int64_t now = 1'700'000'000'000;  ///< Unix milliseconds.
  std::optional<Engine> engine;
  std::vector<std::string> errors;
};

}  // namespace cf::test
