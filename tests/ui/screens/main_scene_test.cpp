// The resident scene with its screens over the first city, played through the pointer. With
// CF_SCREENS_SCREENSHOTS set to a folder, the drawn tests save Home and the loading overlay there
// as home_<width>x<height>.png and loading_<width>x<height>.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/game_start.h"
#include "app/settings.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

constexpr const char* kHome = "Screens/SafeArea/Flow/Home";
constexpr const char* kLoading = "Loading/SafeArea";

class MainScene : public ::testing::Test {
 protected:
  void Open(glm::ivec2 size) {
    EngineOptions options;
    options.dataFolder = data.Path();
    const char* assets = std::getenv("CF_ASSETS");
    options.assetsFolder = assets ? assets : "assets";
    if (const char* generated = std::getenv("CF_GENERATED_ASSETS"))
      options.generatedAssetsFolder = generated;
    options.seed = 5;
    options.wallClock = [] { return int64_t{1'767'000'000'000}; };
    options.echoLog = false;
    options.device.screenWidth = size.x;
    options.device.screenHeight = size.y;
    engine.emplace(options);
    engine->Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.level == LogLevel::Error) errors.push_back(entry.message);
    });
    app::RegisterLibraries(*engine, Settings{});
    app::LoadFirstScene(*engine, "main");
  }
  void StepSeconds(double seconds) { engine->StepFrames(static_cast<int>(seconds * 60 + 0.5)); }
  int State() { return GameFlow::Instance()->CurrentState()->id; }

  /// A screen rectangle: left, bottom, right, top.
  glm::vec4 Bounds(const std::string& path) {
    Ref<SceneObject> object = World::Of(*engine).Find(path);
    EXPECT_TRUE(object) << path;
    if (!object) return {};
    const auto corners = object->GetComponent<RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
  }
  void Tap(const std::string& path) {
    const glm::vec2 at = Middle(path);
    Input::Of(*engine).QueueDown(at);
    engine->StepFrames(1);
    Input::Of(*engine).QueueUp(at);
    engine->StepFrames(1);
  }
  /// Each block inside the screen and clear of the others.
  void ExpectLaidOut(const std::string& screen, const std::vector<const char*>& blocks,
                     glm::ivec2 size) {
    std::vector<glm::vec4> boxes;
    for (const char* block : blocks) boxes.push_back(Bounds(screen + "/" + block));
    for (size_t i = 0; i < boxes.size(); ++i) {
      const glm::vec4 box = boxes[i];
      const std::string where =
          std::string(blocks[i]) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
      EXPECT_GE(box.x, 0) << where;
      EXPECT_GE(box.y, 0) << where;
      EXPECT_LE(box.z, size.x) << where;
      EXPECT_LE(box.w, size.y) << where;
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const glm::vec4 other = boxes[j];
        EXPECT_TRUE(box.z <= other.x || other.z <= box.x || box.w <= other.y || other.w <= box.y)
            << where << " overlaps " << blocks[j];
      }
    }
  }
  /// Draws the next frame, the only one drawn (the software renderer is slow), and reads it back.
  std::unique_ptr<Texture2D> Shoot(const std::string& name, glm::ivec2 size) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Kept to the program's end: closing it would unload the driver.
    if (!window) window = new Window(WindowOptions{.width = 1280, .height = 1920, .hidden = true});
    RenderSystem::Of(*engine).AttachDevice(window->Samples());
    engine->StepFrames(1);
    auto pixels = std::make_unique<Texture2D>(size.x, size.y);
    Graphics::SetActiveTarget(nullptr);
    Graphics::ReadPixels(*pixels, {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, 0,
                         0);
    RenderSystem::Of(*engine).DetachDevice();
    if (const char* folder = std::getenv("CF_SCREENS_SCREENSHOTS")) {
      const std::vector<uint8_t> png = pixels->EncodeToPNG();
      std::ofstream(std::string(folder) + "/" + name + "_" + std::to_string(size.x) + "x" +
                        std::to_string(size.y) + ".png",
                    std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
    return pixels;
  }
  static Color32 At(const Texture2D& pixels, glm::vec2 at) {
    const size_t x = static_cast<size_t>(at.x), y = static_cast<size_t>(at.y);
    return pixels.GetPixels32()[y * static_cast<size_t>(pixels.Width()) + x];
  }
  glm::vec2 Middle(const std::string& path) {
    const glm::vec4 box = Bounds(path);
    return {(box.x + box.z) / 2, (box.y + box.w) / 2};
  }

  test::TempDir data;
  std::optional<Engine> engine;
  std::vector<std::string> errors;
  static inline Window* window = nullptr;
};

TEST_F(MainScene, HomeButtonStartsPlayOnceTheCityHasLoaded) {
  Open({540, 960});
  StepSeconds(0.5);
  Ref<CanvasGroup> overlay = World::Of(*engine).Find("Loading")->GetComponent<CanvasGroup>();
  EXPECT_TRUE(overlay->BlocksRaycasts());
  Tap(std::string(kHome) + "/Erupt/Button");
  StepSeconds(0.1);
  EXPECT_EQ(State(), GameStates::Home) << "the loading overlay takes the press";

  StepSeconds(2);
  EXPECT_FALSE(overlay->BlocksRaycasts());
  EXPECT_EQ(
      World::Of(*engine).Find(std::string(kHome) + "/City/Name")->GetComponent<Text>()->GetText(),
      "Emberton");
  EXPECT_TRUE(errors.empty()) << errors.front();
  Tap(std::string(kHome) + "/Erupt/Button");
  StepSeconds(0.1);
  EXPECT_EQ(State(), GameStates::InGame);
  StepSeconds(0.5);
  EXPECT_FALSE(World::Of(*engine).Find(kHome)->GetComponent<CanvasGroup>()->BlocksRaycasts());
  EXPECT_LT(World::Of(*engine).Find(kHome)->GetComponent<CanvasGroup>()->Alpha(), 0.01f)
      << "Home has played its outro";
}

TEST_F(MainScene, ScreensFitPhonesTabletsAndLandscape) {
  for (glm::ivec2 size : {glm::ivec2{540, 960}, glm::ivec2{1080, 2340}, glm::ivec2{768, 1024},
                          glm::ivec2{1280, 720}}) {
    errors.clear();
    Open(size);
    StepSeconds(0.5);
    ExpectLaidOut(kLoading, {"Title", "Volcano", "Text"}, size);
    StepSeconds(3);
    ExpectLaidOut(kHome, {"Title", "City", "Erupt", "Hint"}, size);
    EXPECT_TRUE(errors.empty()) << errors.front();
    engine.reset();
  }
}

TEST_F(MainScene, DrawsTheLoadingOverlayAndHome) {
  for (glm::ivec2 size : {glm::ivec2{1080, 1920}, glm::ivec2{1280, 720}}) {
    Open(size);
    StepSeconds(0.6);
    const auto loading = Shoot("loading", size);
    const Color32 night = At(*loading, {4, 4});
    EXPECT_TRUE(night.b > night.r && night.b > night.g && night.r < 60) << "the overlay's night";
    StepSeconds(3);
    const auto home = Shoot("home", size);
    // Left of the label, on the button's face.
    const glm::vec4 button = Bounds(std::string(kHome) + "/Erupt/Button");
    const Color32 lava =
        At(*home, {button.x + (button.z - button.x) * 0.06f, (button.y + button.w) / 2});
    EXPECT_TRUE(lava.r > 200 && lava.g > 60 && lava.g < 170 && lava.b < 90)
        << int(lava.r) << " " << int(lava.g) << " " << int(lava.b);
    EXPECT_TRUE(errors.empty()) << errors.front();
    engine.reset();
  }
}

}  // namespace
}  // namespace cf
