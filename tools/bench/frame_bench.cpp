// The whole game's frame on the largest city in full blaze, with the finger down: one frame of
// the engine without drawing (and the memory allocations it makes), one frame drawn by the
// software renderer with its draw calls and triangles over every pass, and the load of a city.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "whole_game.h"

// Every call of the global operator new in this program, counted. --------------------------------

namespace {
std::atomic<uint64_t> allocations{0};

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
  if (void* memory = std::aligned_alloc(align, rounded)) return memory;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace cf::bench {
namespace {

constexpr int kScreenWidth = 540, kScreenHeight = 960;
/// Full blaze: this many destructibles burning at once, the lava flow full (the fires of its first
/// wave have mostly burned out by the time the flow is full).
constexpr int kBurning = 6;
constexpr double kMostSeconds = 150;

WholeGame& BlazingGame() {
  return SharedBlazingGame(kScreenWidth, kScreenHeight, kBurning, kMostSeconds);
}

void ReportCity(benchmark::State& state, const WholeGame& game, const Blaze& blaze) {
  state.counters["destructibles"] = game.CityDestructibles();
  state.counters["burning"] = blaze.burning;
  state.counters["destroyed"] = blaze.destroyed;
  state.counters["particles"] = blaze.particles;
  state.counters["flow"] = blaze.flow;
}

/// One frame of the whole engine, with nothing drawn.
void FramePeak(benchmark::State& state) {
  WholeGame& game = BlazingGame();
  const Blaze blaze = game.Measure();
  std::vector<uint64_t> perFrame;
  perFrame.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    state.PauseTiming();
    game.Steer();  // the player's part is no part of the frame
    state.ResumeTiming();
    const uint64_t before = allocations.load(std::memory_order_relaxed);
    game.Advance();
    perFrame.push_back(allocations.load(std::memory_order_relaxed) - before);
  }
  std::nth_element(perFrame.begin(), perFrame.begin() + perFrame.size() / 2, perFrame.end());
  state.counters["allocations"] = static_cast<double>(perFrame[perFrame.size() / 2]);
  ReportCity(state, game, blaze);
}

/// One frame drawn by the software renderer at the playtest's screen size.
void FrameDrawn(benchmark::State& state) {
  WholeGame& game = BlazingGame();
  const Blaze blaze = game.Measure();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The window outlives the benchmark: closing it unloads the GPU driver.
  static Window* window =
      new Window({.width = kScreenWidth, .height = kScreenHeight, .hidden = true});
  RenderSystem& render = RenderSystem::Of(game.GetEngine());
  render.AttachDevice(window->Samples());
  game.Step();  // the GPU copies are made
  Graphics::SetActiveTarget(nullptr);
  Texture2D pixel(1, 1);
  FrameStats stats;
  for (auto _ : state) {
    game.Step();
    stats = Graphics::Stats();
    // Reading a pixel waits for the GPU, so that the frame's drawing is in its time.
    Graphics::ReadPixels(pixel, {0, 0, 1, 1}, 0, 0);
  }
  render.DetachDevice();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["instances"] = static_cast<double>(stats.instances);
  ReportCity(state, game, blaze);
}

/// The largest city's scene loaded beside the resident ones, as the game loads it; it is
/// unloaded again outside the timing. One engine runs at a time, so this goes on with the
/// frame benchmarks' game, and ends it for the benchmarks that follow.
void CityLoad(benchmark::State& state) {
  WholeGame& game = BlazingGame();
  Engine& engine = game.GetEngine();
  World& world = World::Of(engine);
  // What the engine holds with the city unloaded, after each unload: the first may leave caches
  // filled for the run, the later ones should leave exactly as much.
  std::vector<size_t> unloaded;
  for (auto _ : state) {
    state.PauseTiming();
    if (const SceneId loaded = world.SceneByName(game.CityScene())) {
      world.UnloadSceneAsync(loaded);
      game.Advance();
      game.Advance();  // deferred destruction
      unloaded.push_back(engine.Objects().LiveCount());
    }
    state.ResumeTiming();
    world.LoadScene(game.CityScene(), LoadSceneMode::Additive);
  }
  state.counters["destructibles"] = game.CityDestructibles();
  if (unloaded.size() >= 3)
    state.counters["objects_left_per_load"] =
        (static_cast<double>(unloaded.back()) - static_cast<double>(unloaded[1])) /
        static_cast<double>(unloaded.size() - 2);
  EndSharedGame();
}

BENCHMARK(FramePeak)->Name("frame/peak")->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameDrawn)->Name("frame/drawn")->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(CityLoad)->Name("city/load")->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cf::bench
