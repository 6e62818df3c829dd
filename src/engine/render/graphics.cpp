/*
 * Draws full-screen passes and overlays, clears targets and reads pixels back through the current
 * engine's render system, and answers questions about the GPU. The two blits share one helper; it
 * and the overlay follow the same order: get the program, bind the target, use the program, then
 * set state, globals and inputs before the draw. The active target matters only to pixel reading,
 * since blits and clears are handed their destination. Without a device the drawing, clearing and
 * reading calls return before touching GL.
 */
#include "engine/render/graphics.h"

#include <algorithm>

#include "engine/render/gpu_device.h"
#include "engine/render/overlay.h"
#include "engine/render/render_system.h"

namespace cf {

namespace {

RenderSystem& System() { return RenderSystem::Of(Engine::Current()); }

void DrawBlit(const Texture* source, RenderTexture* destination, const Material* material, int pass,
              std::span<const glm::vec2> offsets) {
  RenderSystem& system = System();
  if (!system.HasDevice()) return;
  GpuDevice& device = system.Device();
  const Shader* shader = material ? material->GetShader().Get() : nullptr;
  // A material without a shader falls back to the plain copy too, yet its keywords and properties
  // are still passed on below.
  if (!shader) shader = device.EngineShader("blit");
  static const std::vector<std::string> noKeywords;
  // A negative pass is taken as pass 0.
  GpuProgram* program =
      device.Program(*shader, material ? material->Keywords() : noKeywords, std::max(pass, 0));
  if (!program) return;
  device.BindTarget(destination);
  device.UseProgram(*program);
  // A full-screen pass covers what is there, whatever the depth buffer holds.
  RenderState state = program->state;
  // Only this local copy of the state changes, so the program keeps its own for other draws.
  // Blending and whatever else the shader declares still apply.
  state.cull = CullMode::Off;
  state.depthTest = DepthTest::Always;
  state.depthWrite = false;
  device.ApplyState(state);
  ShaderGlobals globals;
  const glm::vec2 size = device.TargetSize(destination);
  // For a 1920 by 1080 target this is (1920, 1080, 1/1920, 1/1080).
  globals.screen = {size.x, size.y, 1 / size.x, 1 / size.y};
  const Clock& clock = Engine::Current().Time();
  globals.time = {clock.Time(), clock.DeltaTime(), 0, 0};
  device.ApplyGlobals(*program, globals, device.NextGlobalsStamp());
  device.ApplyProperties(*program, material, nullptr, source);
  if (!offsets.empty()) {
    // Offsets arrive in texels and leave in texture coordinates: with a texel of 1/256, an offset
    // of 2 becomes 2/256. With no source they all collapse to zero.
    const glm::vec2 texel = source ? glm::vec2(source->TexelSize()) : glm::vec2(0);
    std::vector<glm::vec2> scaled(offsets.begin(), offsets.end());
    for (glm::vec2& offset : scaled) offset *= texel;
    device.SetTapOffsets(*program, scaled);
  } else {
    // Uniforms stay with a GL program between draws, so a plain blit passes an empty set instead
    // of relying on what an earlier multi-tap left.
    device.SetTapOffsets(*program, {});
  }
  device.DrawFullScreen();
}

}  // namespace

bool Graphics::HasDevice() { return System().HasDevice(); }

void Graphics::Blit(const Texture* source, RenderTexture* destination, const Material* material,
                    int pass) {
  DrawBlit(source, destination, material, pass, {});
}

void Graphics::BlitMultiTap(const Texture* source, RenderTexture* destination,
                            const Material* material, std::span<const glm::vec2> offsets) {
  DrawBlit(source, destination, material, 0, offsets);
}

void Graphics::ClearRenderTarget(RenderTexture* target, bool clearDepth, bool clearColor,
                                 glm::vec4 color) {
  RenderSystem& system = System();
  if (!system.HasDevice()) return;
  system.Device().BindTarget(target);
  // The device takes colour before depth, the reverse of this function's parameters; both flags
  // are bools, so a swap would compile.
  system.Device().Clear(clearColor, color, clearDepth);
}

Ref<RenderTexture> Graphics::ActiveTarget() { return System().ActiveTarget(); }

void Graphics::SetActiveTarget(Ref<RenderTexture> target) {
  System().ActiveTarget() = std::move(target);
}

void Graphics::ReadPixels(Texture2D& into, Rect source, int destX, int destY) {
  RenderSystem& system = System();
  if (!system.HasDevice()) return;
  RenderTexture* target = system.ActiveTarget().Get();
  const glm::ivec2 targetSize = system.Device().TargetSize(target);
  // Clip to the target and to the texture.
  glm::ivec2 at(static_cast<int>(source.x), static_cast<int>(source.y));
  glm::ivec2 size(static_cast<int>(source.width), static_cast<int>(source.height));
  glm::ivec2 to(destX, destY);
  // How far either corner lies below zero, per axis. Reading from x = -3 into x = 2 with width 10
  // gives 3, so the read starts at 0, lands at 5 and keeps a width of 7.
  const glm::ivec2 under = glm::max(-at, glm::max(-to, glm::ivec2(0)));
  at += under;
  to += under;
  size -= under;
  size = glm::min(size, glm::min(targetSize - at, glm::ivec2(into.Width(), into.Height()) - to));
  // A rectangle wholly outside ends up zero or negative here, and must stop before the casts to
  // size_t turn it into a huge count.
  if (size.x <= 0 || size.y <= 0) return;
  std::vector<Color32> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
  system.Device().ReadPixels(target, at, size, pixels);
  into.SetPixels32(to.x, to.y, size.x, size.y, pixels);
}

void Graphics::DrawOverlay(std::span<const OverlayVertex> vertices,
                           std::span<const uint32_t> indices,
                           std::span<const OverlayBatch> batches) {
  RenderSystem& system = System();
  if (!system.HasDevice() || batches.empty()) return;
  GpuDevice& device = system.Device();
  static const std::vector<std::string> noKeywords;
  GpuProgram* program = device.Program(*device.EngineShader("ui"), noKeywords, 0);
  if (!program) return;
  device.BindTarget(nullptr);
  device.UseProgram(*program);
  device.ApplyState(program->state);
  ShaderGlobals globals;
  const glm::vec2 size = device.TargetSize(nullptr);
  // The time stays at its default of zero, so an overlay shader cannot animate from it.
  globals.screen = {size.x, size.y, 1 / size.x, 1 / size.y};
  device.ApplyGlobals(*program, globals, device.NextGlobalsStamp());
  int unit = 0;
  for (const GpuUniform& uniform : program->uniforms)
    if (uniform.name == "_MainTex") unit = uniform.unit;
  device.DrawOverlay(vertices, indices, batches, unit);
}

const FrameStats& Graphics::Stats() { return System().Stats(); }

bool SystemInfo::SupportsShader(const Shader& shader) {
  RenderSystem& system = System();
  if (!system.HasDevice()) return shader.IsSupported();
  // Run for its side effect: a failed compile is recorded in the shader, which the next line asks.
  // Only pass 0 without keywords is tried.
  system.Device().Program(shader, {}, 0);
  return shader.IsSupported();
}

std::string SystemInfo::GraphicsDeviceName() {
  if (!System().HasDevice()) return "none";
  // glGetString needs a GL context, hence the device test first, and may return null, from which a
  // std::string must not be built.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "unknown";
}

}  // namespace cf
