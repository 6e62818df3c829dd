#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/camera.h"
#include "engine/render/material.h"

namespace cf {

/// The base of the one-pass effects below: a component on a camera's object that draws the
/// camera's image through a material made from `shader` when it is created, after handing the
/// shader its properties. Without a shader the image goes through unchanged.
class SinglePassScreenEffect : public Component, public ImageEffect {
 public:
  static void Describe(TypeBuilder<SinglePassScreenEffect>& type);

  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

  Ref<Shader> shader;
  Ref<Material> material;  ///< Made from `shader`; owned by the effect.

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  /// Sets the material's properties for this image.
  virtual void SetProperties(Material& target) = 0;
  void MakeMaterial();
};

/// Dissolves the image into `DissolveColor` where the mask's red is below the progress, with a
/// soft edge `Gradient` wide. The mask follows the camera: its offset is the camera's x and y
/// times `PerspectiveFactor`.
class Dissolve final : public SinglePassScreenEffect {
 public:
  static void Describe(TypeBuilder<Dissolve>& type);

  float Progress = 0;  ///< 0 (the image) to 1 (all dissolved).
  float Gradient = 1;  ///< Width of the edge, 0 to 1.
  glm::vec2 Offset{0, 0};
  glm::vec2 Scale{1, 1};
  Ref<Texture> DissolveMask;
  glm::vec4 DissolveColor{0, 0, 0, 1};
  float PerspectiveFactor = 1;

 private:
  void SetProperties(Material& target) override;
};

/// Streaks the image away from a point on the screen, more the farther from it. The strength
/// eases toward `Progress` over about `smoothTime` seconds of game time and scales with the
/// screen's density, so that streaks are as long to the eye on every screen.
class DirectionalBlur final : public SinglePassScreenEffect {
 public:
  static void Describe(TypeBuilder<DirectionalBlur>& type);

  static constexpr float DefaultDpi = 458;
  /// The screen's dots per inch; DefaultDpi when it does not say.
  static float Dpi();

  float smoothTime = 0.1f;  ///< Seconds.
  float Progress = 0;       ///< 0 (sharp) to 1.
  float blurStrength = 0.002f;
  glm::vec2 ScreenSpaceCenter{0.5f, 0.5f};  ///< 0 to 1 across the image.
  float actualProgress = 0;
  float progressVelocity = 0;  ///< Per second, kept by the easing.

 protected:
  /// Makes the material only when the device compiles the shader; else logs "Shader not
  /// supported" and switches the effect off.
  void OnCreate() override;

 private:
  void SetProperties(Material& target) override;
};

/// Bends the image by the red and green of `Mask` (0.5 is still), up to `Force` of its size;
/// the mask's blue delays each pixel within the progress, over `Gradient`.
class Deform final : public SinglePassScreenEffect {
 public:
  static void Describe(TypeBuilder<Deform>& type);

  float Progress = 0;  ///< 0 (the image) to 1.
  float Force = 0.05f;
  float Gradient = 1;
  glm::vec2 Offset{0, 0};
  glm::vec2 Scale{1, 1};
  Ref<Texture> Mask;

 private:
  void SetProperties(Material& target) override;
};

/// A ring that runs out from `Origin` and pushes the image outward as it passes, `WaveWidth`
/// wide; it appears and fades as the progress goes from 0 to 1.
class ShockWave final : public SinglePassScreenEffect {
 public:
  static void Describe(TypeBuilder<ShockWave>& type);

  float Progress = 0;  ///< 0 (not yet) to 1 (gone past the screen's edges).
  float WaveWidth = 0.1f;
  float Force = 0.1f;
  glm::vec2 Origin{0.5f, 0.5f};  ///< 0 to 1 across the image.

 private:
  void SetProperties(Material& target) override;
};

/// Inverts the image's colours inside a circle that grows from `Center` until, at a progress of
/// 1, it covers the screen.
class Inverter final : public SinglePassScreenEffect {
 public:
  static void Describe(TypeBuilder<Inverter>& type);

  float Progress = 0;
  glm::vec2 Center{0.5f, 0.5f};  ///< 0 to 1 across the image.

 private:
  void SetProperties(Material& target) override;
};

/// Blurs the camera's image at a quarter of its size: a four-tap down-sample, then `iterations`
/// four-tap passes whose taps spread by `blurSpread` texels each time. With a `targetTexture`,
/// the blurred image goes there and the camera's image stays sharp.
class BlurController final : public Component, public ImageEffect {
 public:
  static void Describe(TypeBuilder<BlurController>& type);

  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

  int32_t iterations = 3;
  float blurSpread = 0.6f;
  Ref<Shader> blurShader;  ///< Averages its taps ("shaders/multi_tap").
  Ref<RenderTexture> targetTexture;

 private:
  void OnDestroy() override;
  /// The blur material, made on first use; null (and the effect off, with an error logged) when
  /// the device does not compile the shader.
  Material* BlurMaterial();

  Ref<Material> material;
};

}  // namespace cf
