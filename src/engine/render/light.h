#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace cf {

enum class LightShadows { None, Soft };

/// The sun: a directional light shining along its object's forward axis, with the sky's and the
/// ground's ambient light, and soft shadows from a shadow map. The first enabled one lights the
/// scene.
class Light final : public Component {
 public:
  static void Describe(TypeBuilder<Light>& type);

  /// The light in use; null when there is none.
  static Ref<Light> Sun();

  glm::vec3 Direction() const;
  glm::vec4 Color() const { return color; }
  void SetColor(glm::vec4 newColor) { color = newColor; }
  float Intensity() const { return intensity; }
  void SetIntensity(float value) { intensity = value; }
  LightShadows Shadows() const { return shadows; }
  void SetShadows(LightShadows mode) { shadows = mode; }
  float ShadowStrength() const { return shadowStrength; }
  void SetShadowStrength(float strength) { shadowStrength = strength; }
  int ShadowResolution() const { return shadowResolution; }
  void SetShadowResolution(int texels) { shadowResolution = texels; }
  glm::vec4 AmbientSky() const { return ambientSky; }
  void SetAmbientSky(glm::vec4 value) { ambientSky = value; }
  glm::vec4 AmbientGround() const { return ambientGround; }
  void SetAmbientGround(glm::vec4 value) { ambientGround = value; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec4 color{1, 0.96f, 0.88f, 1};
  float intensity = 0.8f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.55f;  ///< 0 (no darkening) to 1 (full).
  int shadowResolution = 2048;   ///< Texels of the shadow map on a side.
  glm::vec4 ambientSky{0.55f, 0.6f, 0.68f, 1};
  glm::vec4 ambientGround{0.36f, 0.34f, 0.33f, 1};
};

}  // namespace cf
