// The cinderfall program: reads its flags, opens the window, runs the engine's frames until the
// window closes or the process is asked to stop.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>

#include "app/data_folder.h"
#include "app/game_start.h"
#include "app/settings.h"
#include "engine/core/engine.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

namespace {

namespace fs = std::filesystem;

// What the command line asked for. An empty dataDir or settings stands for the default place,
// which Run and ReadSettings work out; without a size the window keeps the one WindowOptions
// starts with.
struct Flags {
  std::string dataDir;
  std::string settings;
  std::string scene = cf::app::kFirstScene;
  std::optional<glm::ivec2> size;
};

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
            // Each side has two to five digits and no leading zero, so 10 to 99999: 540x960
            // passes, 9x960 and 0540x960 do not. The std::stoi calls below rely on this, as they
            // can then neither fail nor overflow.
            static const std::regex form(R"(([1-9][0-9]{1,4})x([1-9][0-9]{1,4}))");
            return std::regex_match(text, form) ? "" : "expected WIDTHxHEIGHT, such as 540x960";
          },
          "WIDTHxHEIGHT"));
  // Help and version arrive as exceptions that derive from ParseError, so they must be caught
  // before it, or they would be reported as bad flags. For these two, app.exit prints the text and
  // returns 0.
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
    // For 540x960 the x is at index 3, which gives 540 from the first three characters and 960
    // from index 4 on.
    const size_t x = size.find('x');
    flags.size = glm::ivec2(std::stoi(size.substr(0, x)), std::stoi(size.substr(x + 1)));
  }
  return flags;
}

// The order of the locals matters, as they are destroyed in reverse: the engine goes while its
// window still exists, and the data folder's lock is let go after both.
int Run(const Flags& flags) {
  // Read before the data folder is made, so a faulty settings file ends the program without
  // creating anything.
  const cf::Settings settings = cf::app::ReadSettings(flags.settings);
  // Taken before the window opens, so that a second copy goes at once.
  const cf::app::DataFolder data(flags.dataDir.empty() ? cf::app::DefaultDataFolder()
                                                       : fs::path(flags.dataDir));
  // A folder that cannot be written only earns this warning; one held by another game has already
  // thrown DataFolderBusy.
  if (!data.Problem().empty()) fmt::print(stderr, "cinderfall: {}\n", data.Problem());
  cf::WindowOptions options;
  if (flags.size) {
    options.width = flags.size->x;
    options.height = flags.size->y;
  }
  cf::Window window(options);

  cf::EngineOptions engineOptions;
  engineOptions.dataFolder = data.Path();
  engineOptions.assetsFolder = cf::app::AssetsFolder();
  engineOptions.generatedAssetsFolder = cf::app::GeneratedAssetsFolder();
  // random_device gives an unsigned int, so the cast widens the value without adding randomness to
  // the upper half.
  engineOptions.seed = static_cast<uint64_t>(std::random_device{}());
  window.FillDeviceInfo(engineOptions.device);
  engineOptions.device.installMode = cf::app::kInstallMode;

  cf::Engine engine(std::move(engineOptions));
  engine.Time().SetTargetFrameRate(60);
  cf::app::RegisterLibraries(engine, settings);
  cf::RenderSystem::Of(engine).AttachDevice(window.Samples());
  cf::World& world = cf::World::Of(engine);
  cf::Input& input = cf::Input::Of(engine);
  cf::Screen& screen = cf::Screen::Of(engine);

  cf::app::LoadFirstScene(engine, flags.scene);

  cf::FramePacer pacer;
  // A quit asked for during Step, as by QuitAction, is noticed here, after that frame was swapped.
  // Closing the window leaves through the break below, with no further step.
  while (!engine.QuitRequested()) {
    const cf::WindowEvents events = window.Poll(input, screen);
    if (events.quit) {
      world.SetFocus(false);  // quitting first counts as losing focus
      break;
    }
    // When one poll reports both a loss and a gain, the later call decides: the world ends up
    // focused, and by the same order not paused.
    if (events.focusLost) world.SetFocus(false);
    if (events.focusGained) world.SetFocus(true);
    if (events.minimised) world.SetPaused(true);
    if (events.restored) world.SetPaused(false);
    // No Step runs while minimised, so the engine stands still. The pacer is restarted after each
    // wait so that the time out of sight does not count as one long frame.
    if (window.IsMinimised()) {
      window.WaitForEvents(250);  // next to no work while out of sight
      pacer.Restart();
      continue;
    }
    // Taken before the step, so the coming frame is already drawn at the requested size.
    if (auto wanted = screen.TakeRequestedResolution()) window.SetDrawableSize(*wanted);
    // The target rate is read anew for each frame, so a change from the initial 60 takes effect at
    // the next one.
    engine.Step(pacer.Pace(engine.Time().TargetFrameRate()));
    window.Swap();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Flags flags = ReadFlags(argc, argv);
  // Past a file-size limit a write fails like one on a full disk, instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  // A SettingsError, a DataFolderBusy or a missing first scene ends here as one line on stderr and
  // code 1, against code 2 for a bad flag. By then Run's locals have been destroyed, so the lock
  // is free.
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
