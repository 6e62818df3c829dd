#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/graphics.h"

namespace cf {

class Camera;
class GpuDevice;
class Light;
class Renderer;

/// The drawing of one engine: the cameras, lights and renderers that are enabled, and, once a
/// GPU is attached, the GPU copies of meshes, textures and shaders and the frame's drawing
/// phase. With no GPU everything is kept and nothing is drawn. Reached as
/// `RenderSystem::Of(engine)`; main thread only.
class RenderSystem {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  static RenderSystem& Of(Engine& engine) { return engine.Static<RenderSystem>(); }

  /// Draws from now on with the OpenGL ES 3.0 context current on this thread, whose default
  /// framebuffer is the screen with `screenSamples` samples a pixel (0: none, and the frame gets
  /// a smoothing pass instead). Throws std::runtime_error when the context is not ES 3.0.
  void AttachDevice(int screenSamples);
  /// Lets the GPU copies go; the context must still be current.
  void DetachDevice();
  bool HasDevice() const { return device != nullptr; }

  /// While off (it is on at first), a frame draws only the cameras that keep what their target
  /// texture holds (clear flags Nothing): what they draw adds up over the frames, so a host that
  /// looks at a few frames alone still finds it whole there. Nothing else is drawn, over the
  /// screen neither.
  void SetDrawsWholeFrames(bool whole) { drawsWholeFrames = whole; }
  bool DrawsWholeFrames() const { return drawsWholeFrames; }
  GpuDevice& Device() const { return *device; }

  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Add(Light& light);
  void Remove(Light& light);
  /// Enabled cameras, in the order they were enabled.
  const std::vector<Ref<Camera>>& Cameras() const { return cameras; }
  const std::vector<Ref<Renderer>>& Renderers() const { return renderers; }
  const std::vector<Ref<Light>>& Lights() const { return lights; }

  /// Draws one camera now.
  void RenderCamera(Camera& camera);

  /// Registers drawing over the screen that follows every camera of each frame (interface
  /// canvases), lower `order` first. It runs only while a GPU is attached; a screen that no camera
  /// drew is cleared to black before it.
  void AddOverlay(int order, std::function<void()> draw);

  FrameStats& Stats() { return stats; }
  Ref<RenderTexture>& ActiveTarget() { return activeTarget; }
  int ScreenSamples() const { return screenSamples; }

 private:
  void DrawFrame();
  void DrawKeptTargets(const std::vector<Ref<Camera>>& order);
  void DrawCamera(Camera& camera, RenderTexture* screen);
  void DrawOverlays(bool screenDrawn);

  Engine& engine;
  std::unique_ptr<GpuDevice> device;
  std::vector<Ref<Camera>> cameras;
  std::vector<Ref<Renderer>> renderers;
  std::vector<Ref<Light>> lights;
  std::vector<std::pair<int, std::function<void()>>> overlays;  ///< Sorted by order.
  FrameStats stats;
  Ref<RenderTexture> activeTarget;
  int screenSamples = 0;
  bool drawsWholeFrames = true;
};

}  // namespace cf
