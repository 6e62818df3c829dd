/*
 * Loads scenes and materials from JSON files written by each test, as content on disk would be,
 * and checks the picture drawn or the error raised. Every test gets its own engine on its own
 * temporary folder, so files from one test cannot reach another. References between files are
 * asset paths without the extension.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/asset.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "support/gpu_scene.h"
#include "support/temp_dir.h"

namespace cf::test {
namespace {

/// An engine with a GPU on a temporary assets folder that holds the engine's shaders.
struct SceneFileTest : ::testing::Test {
  // This fixture does not derive from GpuScene, so it runs that suite's setup itself; the
  // constructor below needs the window it provides.
  static void SetUpTestSuite() { GpuScene::SetUpTestSuite(); }

  SceneFileTest() {
    // The shaders must be in place before an engine is pointed at the folder. The copy takes the
    // files directly in that directory and does not descend into subfolders.
    std::filesystem::copy(RenderEngineOptions().assetsFolder / "shaders", folder / "shaders");
    EngineOptions options = RenderEngineOptions();
    options.assetsFolder = folder.Path();
    engine = std::make_unique<Engine>(options);
    // Scene files name their components by type, such as "Engine.Camera", so the types must be
    // registered before anything is loaded.
    scene::RegisterTypes(engine->Types());
    render::RegisterTypes(engine->Types());
    render::AddLoaders(*engine);
    RenderSystem::Of(*engine).AttachDevice(GpuScene::window->Samples());
    UseSceneFiles(World::Of(*engine));
  }

  void Write(const std::string& path, const std::string& text) {
    // An output stream does not create missing directories and would fail without this. The stream
    // below closes at the end of its statement, so the file is complete when Write returns.
    std::filesystem::create_directories((folder / path).parent_path());
    std::ofstream(folder / path) << text;
  }

  // Declared before the engine so that it is destroyed after it: the folder stays while the engine
  // shuts down.
  TempDir folder;
  std::unique_ptr<Engine> engine;
};

TEST_F(SceneFileTest, ASceneOfCameraLightAndMeshFromJsonDraws) {
  Write("targets/view.json",
        R"({"type": "Engine.RenderTexture", "width": 16, "height": 16, "depthBits": 24})");
  // With a black base the emission alone gives the colour, (255, 128, 0) in bytes.
  Write("materials/ember.json", R"({"type": "Engine.Material", "shader": "shaders/unlit",
      "properties": {"_BaseColor": [0, 0, 0, 1], "_EmissionColor": [1, 0.5, 0, 1]}})");
  // Both triangles run clockwise as seen from -Z, where the camera stands.
  Write("meshes/quad.json", R"({"type": "Engine.Mesh",
      "vertices": [[-1, -1, 0], [-1, 1, 0], [1, 1, 0], [1, -1, 0]],
      "subMeshes": [[0, 1, 2, 0, 2, 3]]})");
  // The mask of 1 shows layer 0 alone. The hidden quad spans 0.5 to 2.5 on both axes, so it would
  // cover the top right pixel, near (1.9, 1.9), if layer 3 were drawn.
  Write("scenes/view.json", R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "tag": "MainCamera",
     "components": [{"type": "Engine.Camera", "orthographicSize": 2, "clearFlags": "SolidColor",
                     "backgroundColor": [0, 0, 1, 1], "cullingMask": 1,
                     "targetTexture": "targets/view"}]},
    {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Engine.Light", "shadows": "None"}]},
    {"name": "Ember", "components": [{"type": "Engine.MeshFilter", "mesh": "meshes/quad"},
                                     {"type": "Engine.MeshRenderer", "materials": ["materials/ember"]}]},
    {"name": "Hidden", "layer": 3, "position": [1.5, 1.5, 0],
     "components": [{"type": "Engine.MeshFilter", "mesh": "meshes/quad"},
                    {"type": "Engine.MeshRenderer", "materials": ["materials/ember"]}]}
  ]})");
  World::Of(*engine).LoadScene("view");
  engine->Step(1.0 / 60);
  Ref<Camera> camera = Camera::Main();
  ASSERT_TRUE(camera);
  Ref<RenderTexture> target = camera->TargetTexture();
  Texture2D pixels(16, 16);
  Graphics::SetActiveTarget(target);
  Graphics::ReadPixels(pixels, {0, 0, 16, 16}, 0, 0);
  // Index 8 * 16 + 8 is a pixel at the centre, on the ember quad; 15 * 16 + 15 is the top right
  // corner.
  EXPECT_EQ(pixels.GetPixels32()[8 * 16 + 8], Color32(255, 128, 0, 255));
  EXPECT_EQ(pixels.GetPixels32()[15 * 16 + 15], Color32(0, 0, 255, 255)) << "layer 3 is culled";
  EXPECT_EQ(Light::Sun()->Shadows(), LightShadows::None);
}

TEST_F(SceneFileTest, BrokenMaterialIsRefusedWithItsFileAndPlace) {
  Write("materials/bad.json",
        R"({"type": "Engine.Material", "shader": "shaders/unlit", "properties": {"_Glow": true}})");
  // A try block and not EXPECT_THROW, because the error's file and line are examined as well.
  try {
    engine->Static<Assets>().Load<Material>("materials/bad");
    FAIL() << "no error";
  } catch (const ContentError& error) {
    EXPECT_NE(error.file.find("materials/bad.json"), std::string::npos);
    // The whole material is written on a single line, and lines count from 1.
    EXPECT_EQ(error.where.line, 1);
  }
}

}  // namespace
}  // namespace cf::test
