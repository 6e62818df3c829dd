/*
 * Holds the size and format of render textures and lends out temporary ones from a pool. A request
 * is met by an idle texture that matches exactly, or else by a new one. Releasing only marks a
 * texture as idle, and a pass at the end of the frame removes those that stayed idle for
 * kIdleFrames frames.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/core/adopt.h"

namespace cf {

void RenderTexture::Describe(TypeBuilder<RenderTexture>& type) {
  type.Named("Engine.RenderTexture")
      .Base<Texture>()
      .Field("width", &RenderTexture::width)
      .Field("height", &RenderTexture::height)
      .Field("depthBits", &RenderTexture::depthBits)
      .Field("samples", &RenderTexture::samples);
}

RenderTexture::RenderTexture(int newWidth, int newHeight, int depth, int sampleCount)
    : depthBits(depth), samples(std::max(sampleCount, 1)) {
  width = std::max(newWidth, 1);
  height = std::max(newHeight, 1);
}

void RenderTexture::SetSize(int newWidth, int newHeight) {
  width = std::max(newWidth, 1);
  height = std::max(newHeight, 1);
  Changed();
}

RenderTexturePool::RenderTexturePool(Engine& owner) : engine(owner) {
  engine.AddPhase(FramePhase::EndOfFrame, 1000, [this] { DropIdle(); });
}

RenderTexturePool::~RenderTexturePool() {
  for (Entry& entry : entries)
    if (entry.texture) engine.Objects().Remove(entry.texture.Id());
}

Ref<RenderTexture> RenderTexturePool::GetTemporary(int width, int height, int depthBits,
                                                   int samples) {
  // Clamped as the constructor does, before the comparison: a 0 by 0 request would otherwise never
  // match the 1 by 1 texture made for it, and each such call would add another.
  width = std::max(width, 1);
  height = std::max(height, 1);
  samples = std::max(samples, 1);
  for (Entry& entry : entries) {
    RenderTexture* texture = entry.texture.Get();
    if (!entry.inUse && texture && texture->Width() == width && texture->Height() == height &&
        texture->DepthBits() == depthBits && texture->Samples() == samples) {
      entry.inUse = true;
      return entry.texture;
    }
  }
  auto made = std::make_unique<RenderTexture>(width, height, depthBits, samples);
  made->SetName("TempBuffer");
  // The engine takes ownership and the pool keeps only a reference, which is why dropping an entry
  // also removes its object by id.
  entries.push_back({Adopt(engine, std::move(made)), true, 0});
  return entries.back().texture;
}

void RenderTexturePool::ReleaseTemporary(const Ref<RenderTexture>& texture) {
  // A texture that isn't from the pool, or is already idle, is ignored, so a second release
  // doesn't restart its idle time.
  for (Entry& entry : entries)
    if (entry.texture == texture && entry.inUse) {
      entry.inUse = false;
      entry.releasedAt = engine.Time().FrameCount();
    }
}

size_t RenderTexturePool::InUseCount() const {
  return static_cast<size_t>(std::count_if(entries.begin(), entries.end(),
                                           [](const Entry& entry) { return entry.inUse; }));
}

void RenderTexturePool::DropIdle() {
  const int64_t frame = engine.Time().FrameCount();
  std::erase_if(entries, [&](const Entry& entry) {
    // The texture is already gone, so only the entry is left to drop, even if it is marked in use.
    if (!entry.texture) return true;
    if (entry.inUse || frame - entry.releasedAt < kIdleFrames) return false;
    engine.Objects().Remove(entry.texture.Id());
    return true;
  });
}

}  // namespace cf
