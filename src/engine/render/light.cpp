/*
 * Enabled lights register with the current engine's render system and leave it when disabled, so
 * the sun is picked from enabled lights only.
 */
#include "engine/render/light.h"

#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"

namespace cf {

void Light::Describe(TypeBuilder<Light>& type) {
  type.Named("Engine.Light")
      .Base<Component>()
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("shadowResolution", &Light::shadowResolution)
      .Field("ambientSky", &Light::ambientSky)
      .Field("ambientGround", &Light::ambientGround);
}

Ref<Light> Light::Sun() {
  const auto& lights = RenderSystem::Of(Engine::Current()).Lights();
  // Only the front entry is given out, however many are listed. The emptiness test comes first
  // because front() of an empty container is undefined.
  return lights.empty() ? nullptr : lights.front();
}

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

void Light::OnEnable() { RenderSystem::Of(Engine::Current()).Add(*this); }

void Light::OnDisable() { RenderSystem::Of(Engine::Current()).Remove(*this); }

}  // namespace cf
