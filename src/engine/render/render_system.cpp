/*
 * Runs the drawing of each frame: counts are reset in the input phase, and the draw phase sorts
 * the cameras by depth, draws them one after another and then runs the overlays on top. A camera
 * with image effects is drawn into a texture borrowed from the pool and passed from effect to
 * effect. Cameras, renderers and lights may be added at any time, but drawing waits until
 * AttachDevice has made the device.
 */
#include "engine/render/render_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/camera_pass.h"
#include "engine/render/gpu_device.h"
#include "engine/render/light.h"
#include "engine/render/register_types.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

namespace cf {

namespace {

// The frame's counts start with the frame, so that blits made by updates count too.
constexpr int kResetStatsOrder = -1000;
constexpr int64_t kSweepEveryFrames = 120;

// A second add of the same item changes nothing, so it is neither listed twice nor moved from its
// place.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  if (std::find(list.begin(), list.end(), Ref<T>(&item)) == list.end()) list.emplace_back(&item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
  std::erase(list, Ref<T>(&item));
}

}  // namespace

RenderSystem::RenderSystem(Engine& owner) : engine(owner) {
  engine.AddPhase(FramePhase::Input, kResetStatsOrder, [this] { stats = {}; });
  engine.AddPhase(FramePhase::Draw, 0, [this] { DrawFrame(); });
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::AttachDevice(int samples) {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // The prefix has 10 characters, so version[10] is the first digit of the version: "OpenGL ES
  // 3.2" passes, while "OpenGL ES 2.0" and a desktop "4.6.0" throw. This comes first so that a
  // refused context leaves no loaders or device behind.
  if (!version || std::strncmp(version, "OpenGL ES ", 10) != 0 || version[10] < '3')
    throw std::runtime_error(fmt::format("drawing needs OpenGL ES 3.0; the context offers {}",
                                         version ? version : "none"));
  render::AddLoaders(engine);
  screenSamples = std::max(samples, 0);
  device = std::make_unique<GpuDevice>(engine, stats, screenSamples);
}

void RenderSystem::DetachDevice() { device.reset(); }

void RenderSystem::Add(Camera& camera) { AddOnce(cameras, camera); }
void RenderSystem::Remove(Camera& camera) { RemoveFrom(cameras, camera); }
void RenderSystem::Add(Renderer& renderer) { AddOnce(renderers, renderer); }
void RenderSystem::Remove(Renderer& renderer) { RemoveFrom(renderers, renderer); }
void RenderSystem::Add(Light& light) { AddOnce(lights, light); }
void RenderSystem::Remove(Light& light) { RemoveFrom(lights, light); }

void RenderSystem::DrawFrame() {
  if (!device) return;
  if (engine.Time().FrameCount() % kSweepEveryFrames == 0) device->Sweep();
  // Sorts a copy, so `cameras` keeps the order of enabling and may change while the cameras draw.
  // The sort is stable, so that order also settles equal depths: cameras of depth 1, 0, 1 draw as
  // second, first, third.
  std::vector<Ref<Camera>> order = cameras;
  std::stable_sort(order.begin(), order.end(), [](const Ref<Camera>& a, const Ref<Camera>& b) {
    return a->Depth() < b->Depth();
  });
  if (!drawsWholeFrames) {
    DrawKeptTargets(order);
    return;
  }
  // Without multisampling on the screen, what goes to the screen is drawn aside and smoothed.
  const bool smooth = screenSamples == 0 && std::any_of(order.begin(), order.end(), [](auto& c) {
                        return !c->TargetTexture();
                      });
  Ref<RenderTexture> aside;
  if (smooth) {
    const glm::ivec2 size = glm::max(Screen::Of(engine).Size(), glm::ivec2(1));
    aside = RenderTexturePool::Of(engine).GetTemporary(size.x, size.y, 24);
  }
  for (const Ref<Camera>& camera : order)
    if (camera) DrawCamera(*camera, aside.Get());
  // Smoothing waits until the last camera has drawn, so it works on the combined image, and it
  // comes before the overlays, which therefore stay unsmoothed.
  if (aside) {
    const Shader* fxaa = device->EngineShader("fxaa");
    Material smoothing{Ref<Shader>(const_cast<Shader*>(fxaa))};
    Graphics::Blit(aside.Get(), nullptr, &smoothing);
    RenderTexturePool::Of(engine).ReleaseTemporary(aside);
  }
  const bool screenDrawn =
      std::any_of(order.begin(), order.end(), [](auto& c) { return c && !c->TargetTexture(); });
  DrawOverlays(screenDrawn);
  device->CheckErrors("drawing a frame");
}

void RenderSystem::DrawKeptTargets(const std::vector<Ref<Camera>>& order) {
  for (const Ref<Camera>& camera : order)
    if (camera && camera->TargetTexture() && camera->ClearFlags() == CameraClearFlags::Nothing)
      DrawCamera(*camera, nullptr);
  device->CheckErrors("drawing the kept targets");
}

void RenderSystem::AddOverlay(int order, std::function<void()> draw) {
  // upper_bound finds the place after the entries of equal order, so overlays of the same order
  // run as they were registered: adding 0, 10 and 0 again puts the newcomer between the two.
  auto at = std::upper_bound(overlays.begin(), overlays.end(), order,
                             [](int wanted, const auto& entry) { return wanted < entry.first; });
  overlays.insert(at, {order, std::move(draw)});
}

void RenderSystem::DrawOverlays(bool screenDrawn) {
  if (overlays.empty()) return;
  // Cleared only when no camera drew to the screen, as clearing would otherwise wipe the cameras'
  // image.
  if (!screenDrawn) {
    device->BindTarget(nullptr);
    device->Clear(true, {0, 0, 0, 1}, true);
  }
  for (auto& [order, draw] : overlays) {
    // Caught for each overlay on its own, so one that fails is logged and the rest still draw.
    try {
      draw();
    } catch (const std::exception& error) {
      engine.Logger().Error(fmt::format("drawing over the screen failed: {}", error.what()));
    }
  }
}

// A camera without a target texture goes straight to the screen here, without the smoothing pass
// that DrawFrame may add.
void RenderSystem::RenderCamera(Camera& camera) {
  if (device) DrawCamera(camera, nullptr);
}

void RenderSystem::DrawCamera(Camera& camera, RenderTexture* screen) {
  RenderTexture* target = camera.TargetTexture().Get();
  const bool toScreen = !target;
  // From here on a null target means the real screen; otherwise it is the camera's own texture or
  // the one that DrawFrame set aside.
  if (toScreen) target = screen;
  std::vector<ImageEffect*> effects = camera.ImageEffects();
  if (effects.empty()) {
    CameraPass(*this, *device, camera).Draw(target);
    return;
  }
  RenderTexturePool& pool = RenderTexturePool::Of(engine);
  const glm::ivec2 size = device->TargetSize(target);
  const int samples = target ? target->Samples() : std::max(screenSamples, 1);
  Ref<RenderTexture> current = pool.GetTemporary(size.x, size.y, 24, samples);
  CameraPass(*this, *device, camera).Draw(current.Get());
  for (size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    // Two effects into a texture run scene to A, A to B, B to target. For the real screen the last
    // effect also writes to a pool texture, since an effect needs a texture to write to, and the
    // blit below brings it over.
    Ref<RenderTexture> destination =
        last && target ? Ref<RenderTexture>(target) : pool.GetTemporary(size.x, size.y);
    try {
      effects[i]->OnRenderImage(*current, *destination);
    } catch (const std::exception& error) {
      // An effect need not be a component; one that isn't is logged without a name.
      auto* component = dynamic_cast<Component*>(effects[i]);
      engine.Logger().Error(fmt::format("an image effect failed: {}", error.what()),
                            component ? component->LogName() : std::string());
    }
    // Released only after the destination was taken and the effect has run; earlier, the pool
    // could hand out the same texture as both source and destination.
    pool.ReleaseTemporary(current);
    current = destination;
  }
  // With a target, `current` is by now the target itself, not a pool texture, so there is nothing
  // to copy or give back.
  if (!target) {
    Graphics::Blit(current.Get(), nullptr);
    pool.ReleaseTemporary(current);
  }
}

}  // namespace cf
