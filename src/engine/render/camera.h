#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ray.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"

namespace cf {

enum class CameraClearFlags {
  SolidColor,  ///< Clear colour and depth.
  Depth,       ///< Clear depth only, drawing over what is there.
  Nothing,
};

/// A component on a camera's object that reworks the camera's finished image: `source` holds it,
/// and the effect draws the result into `destination` (with Graphics::Blit). Effects run in the
/// order of their components, each one's destination the next one's source.
class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

/// Draws the objects of its culling mask's layers with a parallel projection, into its target
/// texture or the screen. Cameras draw in order of depth, lowest first. Screen points are in
/// pixels of the target from its bottom left, with z the distance in front of the camera.
class Camera final : public Component {
 public:
  static void Describe(TypeBuilder<Camera>& type);

  /// The first enabled camera tagged "MainCamera"; null when there is none.
  static Ref<Camera> Main();

  float OrthographicSize() const { return orthographicSize; }
  void SetOrthographicSize(float size) { orthographicSize = size; }
  float NearClipPlane() const { return nearClipPlane; }
  void SetNearClipPlane(float distance) { nearClipPlane = distance; }
  float FarClipPlane() const { return farClipPlane; }
  void SetFarClipPlane(float distance) { farClipPlane = distance; }
  CameraClearFlags ClearFlags() const { return clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags = flags; }
  glm::vec4 BackgroundColor() const { return backgroundColor; }
  void SetBackgroundColor(glm::vec4 color) { backgroundColor = color; }
  /// Bit i set: the camera draws layer i.
  uint32_t CullingMask() const { return cullingMask; }
  void SetCullingMask(uint32_t mask) { cullingMask = mask; }
  bool DrawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u;
  }
  float Depth() const { return depth; }
  void SetDepth(float order) { depth = order; }
  Ref<RenderTexture> TargetTexture() const { return targetTexture; }
  void SetTargetTexture(Ref<RenderTexture> target) { targetTexture = std::move(target); }
  /// When set, the opaque queue draws with this material in place of each renderer's own, and
  /// casts no shadows: for a camera that needs of opaque things only where they hide its other
  /// draws.
  Ref<Material> OpaqueReplacement() const { return opaqueReplacement; }
  void SetOpaqueReplacement(Ref<Material> material) { opaqueReplacement = std::move(material); }

  /// Pixels of the target: its texture, or the screen.
  glm::ivec2 PixelSize() const;
  float Aspect() const;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  /// From the near plane at `screen`, along the view.
  Ray ScreenPointToRay(glm::vec2 screen) const;

  /// The enabled components of its object that rework its image, in order.
  std::vector<ImageEffect*> ImageEffects() const;

  /// Draws now (when a GPU is attached), outside the frame's order.
  void Render();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// World from camera, without scale.
  glm::mat4 CameraToWorld() const;

  float orthographicSize = 5;  ///< Half the view's height, in world units.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1};
  uint32_t cullingMask = ~0u;
  float depth = 0;
  Ref<RenderTexture> targetTexture;
  Ref<Material> opaqueReplacement;
};

}  // namespace cf
