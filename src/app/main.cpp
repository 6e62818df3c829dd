// The cinderfall program: reads its flags, opens the window, runs the engine's frames until the
// window closes or the process is asked to stop.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>

#include "app/quit_action.h"
#include "app/settings.h"
#include "engine/animation/register_types.h"
#include "engine/assets/asset.h"
#include "engine/core/engine.h"
#include "engine/particles/register_types.h"
#include "engine/physics/register_types.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/register_types.h"
#include "engine/render/render_system.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "engine/ui/register_types.h"
#include "framework/register_types.h"
#include "persistence/register_types.h"
#include "startup/register_types.h"
#include "toolkit/pellix_encryption.h"
#include "toolkit/register_types.h"
#include "toolkit/workspace_settings.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultScene = "main";

struct Flags {
  std::string dataDir;
  std::string settings;
  std::string scene = kDefaultScene;
  std::optional<glm::ivec2> size;
};

fs::path FromEnvironment(const char* variable, const char* underHome) {
  if (const char* value = std::getenv(variable); value && *value) return value;
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : ".") / underHome;
}

fs::path AssetsFolder() {
  if (const char* value = std::getenv("CF_ASSETS"); value && *value) return value;
  return CF_DEFAULT_ASSETS;
}

/// Reads the flags; exits at once for --help, --version and a bad flag (one line, code 2).
Flags ReadFlags(int argc, char** argv) {
  Flags flags;
  CLI::App app{"Cinderfall: a one-finger volcano game.", "cinderfall"};
  app.set_version_flag("--version", "cinderfall " CF_VERSION);
  app.add_option("--data-dir", flags.dataDir,
                 "Folder of the player's data (default: $XDG_DATA_HOME/cinderfall)");
  app.add_option("--settings", flags.settings,
                 "Settings file (default: $XDG_CONFIG_HOME/cinderfall/settings.json)");
  app.add_option("--scene", flags.scene, "Scene to start with")->capture_default_str();
  std::string size;
  app.add_option("--size", size, "Window size in points, as WIDTHxHEIGHT (default: 540x960)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            static const std::regex form(R"(([1-9][0-9]{1,4})x([1-9][0-9]{1,4}))");
            return std::regex_match(text, form) ? "" : "expected WIDTHxHEIGHT, such as 540x960";
          },
          "WIDTHxHEIGHT"));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    std::exit(app.exit(help));
  } catch (const CLI::CallForVersion& version) {
    std::exit(app.exit(version));
  } catch (const CLI::ParseError& error) {
    fmt::print(stderr, "cinderfall: {} (see cinderfall --help)\n", error.what());
    std::exit(2);
  }
  if (!size.empty()) {
    const size_t x = size.find('x');
    flags.size = glm::ivec2(std::stoi(size.substr(0, x)), std::stoi(size.substr(x + 1)));
  }
  return flags;
}

/// Every library's reflected types, asset loaders and start-up work, lowest first.
void RegisterLibraries(cf::Engine& engine, const cf::Settings& settings) {
  cf::TypeRegistry& types = engine.Types();
  cf::assets::RegisterTypes(types);
  cf::scene::RegisterTypes(types);
  cf::animation::RegisterTypes(types);
  cf::RegisterPhysicsTypes(types);
  cf::RegisterParticleTypes(types);
  cf::render::RegisterTypes(types);
  cf::render::AddLoaders(engine);
  cf::ui::RegisterTypes(types);
  types.Register<cf::QuitAction>();
  cf::toolkit::RegisterTypes(types);
  cf::startup::RegisterStartup(engine, {.staffAccounts = settings.staffAccounts});
  cf::RegisterPersistence(engine);
  cf::framework::RegisterTypes(types);
  if (!settings.passPhrase.empty()) cf::PellixEncryption::SetPassPhrase(settings.passPhrase);
  cf::WorkspaceSettings::SetBackendUrl(settings.backendUrl);
}

/// A small lit scene made in code: what the window shows while the assets hold no main scene.
void BuildShowcase(cf::World& world, cf::SceneId scene) {
  using namespace cf;
  Engine& engine = world.GetEngine();
  Assets& assets = engine.Static<Assets>();
  Ref<Shader> lit = assets.Load<Shader>("shaders/lit");
  auto material = [&](glm::vec4 color) {
    Ref<Material> made = assets.Add(std::make_unique<Material>(lit));
    made->SetColor("_BaseColor", color);
    return made;
  };
  auto place = [&](const char* name, std::unique_ptr<Mesh> mesh, Ref<Material> look,
                   glm::vec3 position) {
    Ref<SceneObject> object = world.CreateObjectIn(scene, name);
    object->GetTransform().SetPosition(position);
    object->AddComponent<MeshFilter>()->SetMesh(assets.Add(std::move(mesh)));
    object->AddComponent<MeshRenderer>()->SetMaterial(look);
    return object;
  };
  place("Ground", Primitives::Plane({60, 60}), material({0.55f, 0.78f, 0.45f, 1}), {0, 0, 0});
  const glm::vec4 colors[] = {{0.95f, 0.55f, 0.35f, 1},
                              {0.98f, 0.85f, 0.4f, 1},
                              {0.45f, 0.7f, 0.95f, 1},
                              {0.9f, 0.9f, 0.92f, 1}};
  for (int i = 0; i < 9; ++i) {
    const float height = 1.5f + static_cast<float>((i * 7) % 5);
    place("Building", Primitives::Cube({2.5f, height, 2.5f}), material(colors[i % 4]),
          {static_cast<float>(i % 3 - 1) * 5, height / 2, static_cast<float>(i / 3 - 1) * 5});
  }
  Ref<SceneObject> sun = world.CreateObjectIn(scene, "Sun");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  Ref<SceneObject> eye = world.CreateObjectIn(scene, "Camera");
  eye->SetTag("MainCamera");
  eye->GetTransform().SetPosition({-30, 30, -30});
  eye->GetTransform().LookAt(glm::vec3(0));
  Ref<Camera> camera = eye->AddComponent<Camera>();
  camera->SetOrthographicSize(14);
  camera->SetFarClipPlane(200);
  camera->SetBackgroundColor({0.62f, 0.8f, 0.95f, 1});
}

/// Loads the first scene: the scene file of that name, or the scene made in code when the
/// default scene has no file yet. Throws when a scene asked for by name has no file.
void LoadFirstScene(cf::Engine& engine, const std::string& name) {
  cf::World& world = cf::World::Of(engine);
  if (engine.Static<cf::Assets>().Exists("scenes/" + name)) {
    cf::UseSceneFiles(world);
  } else if (name == kDefaultScene) {
    engine.Logger().Info("no scenes/main.json in the assets yet: showing a scene made in code");
    world.SetSceneSource(
        [](cf::World& into, cf::SceneId scene, const std::string&) { BuildShowcase(into, scene); });
  } else {
    throw std::runtime_error(fmt::format("--scene {}: there is no scenes/{}.json in {}", name, name,
                                         engine.Options().assetsFolder.string()));
  }
  world.LoadScene(name);
}

int Run(const Flags& flags) {
  const cf::Settings settings = cf::LoadSettings(flags.settings.empty() ? cf::DefaultSettingsPath()
                                                                        : fs::path(flags.settings));
  cf::WindowOptions options;
  if (flags.size) {
    options.width = flags.size->x;
    options.height = flags.size->y;
  }
  cf::Window window(options);

  cf::EngineOptions engineOptions;
  engineOptions.dataFolder = flags.dataDir.empty()
                                 ? FromEnvironment("XDG_DATA_HOME", ".local/share") / "cinderfall"
                                 : fs::path(flags.dataDir);
  engineOptions.assetsFolder = AssetsFolder();
  engineOptions.seed = static_cast<uint64_t>(std::random_device{}());
  window.FillDeviceInfo(engineOptions.device);
  fs::create_directories(engineOptions.dataFolder);

  cf::Engine engine(std::move(engineOptions));
  engine.Time().SetTargetFrameRate(60);
  RegisterLibraries(engine, settings);
  cf::RenderSystem::Of(engine).AttachDevice(window.Samples());
  cf::World& world = cf::World::Of(engine);
  cf::Input& input = cf::Input::Of(engine);
  cf::Screen& screen = cf::Screen::Of(engine);

  LoadFirstScene(engine, flags.scene);

  cf::FramePacer pacer;
  while (!engine.QuitRequested()) {
    const cf::WindowEvents events = window.Poll(input, screen);
    if (events.quit) {
      world.SetFocus(false);  // quitting first counts as losing focus
      break;
    }
    if (events.focusLost) world.SetFocus(false);
    if (events.focusGained) world.SetFocus(true);
    if (events.minimised) world.SetPaused(true);
    if (events.restored) world.SetPaused(false);
    if (window.IsMinimised()) {
      window.WaitForEvents(250);  // next to no work while out of sight
      pacer.Restart();
      continue;
    }
    if (auto wanted = screen.TakeRequestedResolution()) window.SetDrawableSize(*wanted);
    engine.Step(pacer.Pace(engine.Time().TargetFrameRate()));
    window.Swap();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Flags flags = ReadFlags(argc, argv);
  try {
    return Run(flags);
  } catch (const cf::PlatformError& error) {
    fmt::print(stderr, "cinderfall: {}\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    fmt::print(stderr, "cinderfall: {}\n", error.what());
    return 1;
  }
}
