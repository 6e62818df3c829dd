// cinderfall-playtest: the shipped game on a stepped clock with no window, played by a bot
// through the pointer alone; a city not won by the limit is given up for the next one. One
// JSON line a city on standard output, the log on standard error; exits 0 only when every city
// was won and nothing logged an error.

#include <fmt/format.h>
#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/game_start.h"
#include "engine/core/engine.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "playtest/bot.h"

namespace {

namespace fs = std::filesystem;

/// The wall clock at the start of every run, in Unix milliseconds: runs from one seed match.
constexpr int64_t kStartMilliseconds = 1'767'000'000'000;

struct Options {
  int levels = 1;
  uint64_t seed = 1;
  std::string dataDir;
  std::string settings;
  bool idle = false;
  bool noShop = false;
  bool staff = false;
  double maxSeconds = 180;
  std::string shots;
  std::string screen = "540x960";  ///< Width x height in pixels.
};

/// A window size written as <width>x<height>, each a whole number of pixels from 1 to 8192.
std::optional<glm::ivec2> ReadScreenSize(const std::string& text) {
  int width = 0, height = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x')
    return std::nullopt;
  if (width < 1 || height < 1 || width > 8192 || height > 8192) return std::nullopt;
  return glm::ivec2(width, height);
}

const CLI::Validator kScreenSize(
    [](std::string& text) -> std::string {
      return ReadScreenSize(text) ? "" : "expected a size such as 540x960, not " + text;
    },
    "WxH");

/// Accepts a number above 0.
const CLI::Validator kPositive(
    [](std::string& text) -> std::string {
      try {
        if (std::stod(text) > 0) return "";
      } catch (const std::exception&) {
      }
      return "expected a number above 0, not " + text;
    },
    "POSITIVE");

Options ReadOptions(int argc, char** argv) {
  Options options;
  CLI::App app{"Plays Cinderfall with a bot, on a stepped clock and with no window.",
               "cinderfall-playtest"};
  app.add_option("--levels", options.levels, "Cities to play")
      ->check(kPositive)
      ->capture_default_str();
  app.add_option("--seed", options.seed, "Seed of the game's random generator")
      ->capture_default_str();
  app.add_option("--data-dir", options.dataDir,
                 "Folder of the player's data (default: a new empty one, removed at the end)");
  app.add_option("--settings", options.settings,
                 "Settings file (default: $XDG_CONFIG_HOME/cinderfall/settings.json)");
  app.add_flag("--idle", options.idle, "Start the level, then never touch");
  app.add_flag("--no-shop", options.noShop, "Never buy a boost");
  app.add_flag("--staff", options.staff, "Play as a staff device");
  app.add_option("--max-seconds", options.maxSeconds, "Game time for each city")
      ->check(kPositive)
      ->capture_default_str();
  app.add_option("--shots", options.shots,
                 "Folder for PNGs of each screen and of the play (draws offscreen)");
  app.add_option("--screen", options.screen, "Size of the screen in pixels")
      ->check(kScreenSize)
      ->capture_default_str();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    std::exit(app.exit(help));
  } catch (const CLI::ParseError& error) {
    fmt::print(stderr, "cinderfall-playtest: {} (see cinderfall-playtest --help)\n", error.what());
    std::exit(2);
  }
  return options;
}

/// A new empty folder, removed with its contents at the end of the scope.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "cinderfall-playtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  fs::path path;
};

/// The screen as drawn, written as <folder>/<name>.png under each of `names`.
void SaveScreen(const fs::path& folder, const std::vector<std::string>& names, cf::Window& window) {
  const glm::ivec2 size = window.DrawableSize();
  cf::Texture2D pixels(size.x, size.y);
  cf::Graphics::SetActiveTarget(nullptr);
  cf::Graphics::ReadPixels(pixels, {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)},
                           0, 0);
  const std::vector<uint8_t> png = pixels.EncodeToPNG();
  for (const std::string& name : names)
    std::ofstream(folder / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

int Run(const Options& options) {
  const cf::Settings settings = cf::app::ReadSettings(options.settings);
  std::optional<ScratchFolder> scratch;
  if (options.dataDir.empty()) scratch.emplace();
  const cf::app::DataFolder data(scratch ? scratch->path : fs::path(options.dataDir));
  if (!data.Problem().empty()) fmt::print(stderr, "cinderfall-playtest: {}\n", data.Problem());

  // Pictures need a GPU; the offscreen driver gives one with no display.
  const glm::ivec2 screen = ReadScreenSize(options.screen).value_or(glm::ivec2(540, 960));
  std::unique_ptr<cf::Window> window;
  if (!options.shots.empty()) {
    fs::create_directories(options.shots);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window = std::make_unique<cf::Window>(
        cf::WindowOptions{.width = screen.x, .height = screen.y, .hidden = true});
  }

  int64_t now = kStartMilliseconds;
  constexpr double kFrame = 1.0 / 60;
  cf::EngineOptions engineOptions;
  engineOptions.dataFolder = data.Path();
  engineOptions.assetsFolder = cf::app::AssetsFolder();
  engineOptions.generatedAssetsFolder = cf::app::GeneratedAssetsFolder();
  engineOptions.seed = options.seed;
  engineOptions.wallClock = [&now] { return now; };
  if (window) window->FillDeviceInfo(engineOptions.device);
  engineOptions.device.screenWidth = window ? window->DrawableSize().x : screen.x;
  engineOptions.device.screenHeight = window ? window->DrawableSize().y : screen.y;
  engineOptions.device.installMode =
      options.staff ? cf::InstallMode::DeveloperBuild : cf::app::kInstallMode;

  cf::Engine engine(std::move(engineOptions));
  engine.Time().SetTargetFrameRate(60);
  cf::app::RegisterLibraries(engine, settings);
  cf::app::LoadFirstScene(engine, cf::app::kFirstScene);

  // The software renderer takes a tenth of a second a frame: only the frames asked for are drawn
  // whole. The frames between draw only the textures that add up over frames (the lava's burn
  // marks), so that a picture shows all that the play left behind. Without pictures no GPU is
  // attached, and nothing is drawn at all.
  int frame = 0;
  std::vector<std::string> wantedShots;  ///< Names for the next frame's picture.
  cf::RenderSystem& render = cf::RenderSystem::Of(engine);
  if (window) {
    render.AttachDevice(window->Samples());
    render.SetDrawsWholeFrames(false);
  }
  auto step = [&] {
    const bool draw = window && !wantedShots.empty();
    if (window) render.SetDrawsWholeFrames(draw);
    engine.Step(kFrame);
    if (draw) {
      SaveScreen(options.shots, wantedShots, *window);
      wantedShots.clear();
    }
    ++frame;
    now = kStartMilliseconds + frame * 1000 / 60;
  };
  auto shot = [&](const std::string& name) { wantedShots.push_back(name); };
  cf::playtest::Bot bot(engine,
                        {.idle = options.idle,
                         .shop = !options.noShop,
                         .maxSeconds = options.maxSeconds,
                         .frameSeconds = kFrame},
                        step, shot);
  // Every city asked for is played in turn: one not won is given up at the limit.
  bool allWon = true;
  for (int city = 0; city < options.levels; ++city) {
    const cf::playtest::CityReport report = bot.PlayCity();
    fmt::print("{}\n", report.ToJsonLine());
    std::fflush(stdout);
    allWon = allWon && report.won;
    if (!report.won && city + 1 < options.levels) bot.SkipCity();
  }
  // Quitting first counts as losing focus, as it does for the game.
  cf::World::Of(engine).SetFocus(false);
  const bool clean = engine.Logger().ErrorCount() == 0;
  return allWon && clean ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ReadOptions(argc, argv);
  // Past a file-size limit a write fails like one on a full disk, instead of killing the bot.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return Run(options);
  } catch (const std::exception& error) {
    fmt::print(stderr, "cinderfall-playtest: {}\n", error.what());
    return 1;
  }
}
