#pragma once

#include <vector>

#include "engine/render/texture.h"

namespace cf {

/// A texture that cameras and blits draw into. Its pixels live on the GPU only; with no GPU it
/// keeps its size and settings and holds nothing.
class RenderTexture final : public Texture {
 public:
  static void Describe(TypeBuilder<RenderTexture>& type);

  RenderTexture() = default;
  /// `depthBits` 0 (none), 16 or 24; `samples` 1 for none, else the multisampling wanted.
  RenderTexture(int width, int height, int depthBits = 0, int samples = 1);

  int DepthBits() const { return depthBits; }
  int Samples() const { return samples; }
  /// Changes the size (the GPU copy is made again, empty).
  void SetSize(int newWidth, int newHeight);

 private:
  int depthBits = 0;
  int samples = 1;
};

/// Temporary render targets of one engine, reused between operations and frames: one taken with
/// `GetTemporary` is given back with `ReleaseTemporary`; one left unused for a few frames goes.
class RenderTexturePool {
 public:
  explicit RenderTexturePool(Engine& engine);
  ~RenderTexturePool();

  static RenderTexturePool& Of(Engine& engine) { return engine.Static<RenderTexturePool>(); }

  Ref<RenderTexture> GetTemporary(int width, int height, int depthBits = 0, int samples = 1);
  /// Gives a temporary target back; others are left alone.
  void ReleaseTemporary(const Ref<RenderTexture>& texture);

  /// Targets held, in use or idle.
  size_t Count() const { return entries.size(); }
  size_t InUseCount() const;

  /// Frames an idle target is kept.
  static constexpr int kIdleFrames = 15;

 private:
  struct Entry {
    Ref<RenderTexture> texture;
    bool inUse = false;
    int64_t releasedAt = 0;  ///< Frame count when given back.
  };
  void DropIdle();

  Engine& engine;
  std::vector<Entry> entries;
};

}  // namespace cf
