#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>

#include "engine/core/rect.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace cf {

/// What the GPU was asked to draw in one frame, over every pass (shadows, cameras, blits).
struct FrameStats {
  int drawCalls = 0;
  int64_t triangles = 0;
  int64_t instances = 0;  ///< Objects drawn, counting each instance of an instanced draw.
};

/// Drawing outside a camera's scene: full-screen passes, reading pixels back. Each call works on
/// the engine in use, and does nothing when no GPU is attached to it. A null destination is the
/// screen.
namespace Graphics {

bool HasDevice();

/// Draws `source` over all of `destination` through `material`'s pass (a plain copy when the
/// material is null). The material's shader samples the source as `_MainTex`.
void Blit(const Texture* source, RenderTexture* destination, const Material* material = nullptr,
          int pass = 0);
/// As Blit, with offsets for the shader to sample the source at, in texels of the source: the
/// shader finds offsets[i] in `cf_TapOffsets[i]`, in texture coordinates, and how many there are
/// (8 at most) in `cf_TapCount`.
void BlitMultiTap(const Texture* source, RenderTexture* destination, const Material* material,
                  std::span<const glm::vec2> offsets);

/// Clears a target (null: the screen) to `color` and, when asked, its depth to the farthest. The
/// active target stays as it is.
void ClearRenderTarget(RenderTexture* target, bool clearDepth, bool clearColor, glm::vec4 color);

/// The target that ReadPixels reads from: a render texture, or null for the screen.
Ref<RenderTexture> ActiveTarget();
void SetActiveTarget(Ref<RenderTexture> target);

/// Copies the `source` rectangle of the active target (in pixels from its bottom left) into
/// `into` at (destX, destY). The texture's pixels change at once; Apply sends them to the GPU.
void ReadPixels(Texture2D& into, Rect source, int destX, int destY);

/// The counts of the frame under way, or of the last one once it has ended.
const FrameStats& Stats();

}  // namespace Graphics

/// What the GPU can do.
namespace SystemInfo {

/// Whether the GPU compiles the shader (always, with no GPU: nothing is compiled then).
bool SupportsShader(const Shader& shader);
/// The GPU's name, or "none".
std::string GraphicsDeviceName();

}  // namespace SystemInfo

}  // namespace cf
