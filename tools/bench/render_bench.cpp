// Frames of a block of 600 toy buildings, drawn by the software renderer with the sun's shadows:
// how long one takes, and how many draw calls and triangles it asks for.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/register_types.h"
#include "engine/render/render_system.h"
#include "support/city_scene.h"
#include "whole_game.h"

namespace cf {
namespace {

void CityFrame(benchmark::State& state) {
  bench::EndSharedGame();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The window outlives the benchmark: closing it unloads the GPU driver.
  static Window* window = new Window({.width = 64, .height = 64, .hidden = true});
  EngineOptions options;
  options.echoLog = false;
  const char* assets = std::getenv("CF_ASSETS");
  options.assetsFolder = assets ? assets : CF_DEFAULT_ASSETS;
  Engine engine(options);
  render::RegisterTypes(engine.Types());
  RenderSystem::Of(engine).AttachDevice(window->Samples());
  const test::CityScene city =
      test::CityScene::Build(World::Of(engine), {.cell = 18});  // 540 x 360
  Graphics::SetActiveTarget(city.target);
  Texture2D pixel(1, 1);
  FrameStats stats;
  for (auto _ : state) {
    engine.Step(1.0 / 60);
    stats = Graphics::Stats();
    // Reading a pixel waits for the GPU, so that the frame's drawing is in its time.
    Graphics::ReadPixels(pixel, {0, 0, 1, 1}, 0, 0);
  }
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}

BENCHMARK(CityFrame)->Name("render/city_frame")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cf
