/*
 * Turns a camera's transform, orthographic size and clip planes into matrices, and converts points
 * between the world and the target's pixels. Enabling a camera adds it to the current engine's
 * RenderSystem and disabling removes it; Main searches that list, and Render hands the camera to
 * the same system. The projection and both point conversions work from the same half extents, so a
 * change to one must be made in all three.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"

namespace cf {

void Camera::Describe(TypeBuilder<Camera>& type) {
  type.Named("Engine.Camera")
      .Base<Component>()
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("targetTexture", &Camera::targetTexture)
      .Field("opaqueReplacement", &Camera::opaqueReplacement);
}

Ref<Camera> Camera::Main() {
  for (const Ref<Camera>& camera : RenderSystem::Of(Engine::Current()).Cameras())
    if (camera && camera->Owner().CompareTag("MainCamera")) return camera;
  return nullptr;
}

void Camera::OnEnable() { RenderSystem::Of(Engine::Current()).Add(*this); }

void Camera::OnDisable() { RenderSystem::Of(Engine::Current()).Remove(*this); }

glm::ivec2 Camera::PixelSize() const {
  if (const RenderTexture* target = targetTexture.Get()) return {target->Width(), target->Height()};
  // A screen that reports 0 by 0 counts as 1 by 1, which keeps Aspect from dividing by zero.
  return glm::max(Screen::Of(Engine::Current()).Size(), glm::ivec2(1));
}

float Camera::Aspect() const {
  const glm::ivec2 size = PixelSize();
  return static_cast<float>(size.x) / static_cast<float>(size.y);
}

glm::mat4 Camera::CameraToWorld() const {
  const Transform& transform = GetTransform();
  // Scale is left out, so a scaled object does not stretch the picture and view depth stays in
  // world units.
  return glm::translate(glm::mat4(1), transform.Position()) * glm::mat4_cast(transform.Rotation());
}

glm::mat4 Camera::ViewMatrix() const { return glm::inverse(CameraToWorld()); }

glm::mat4 Camera::ProjectionMatrix() const {
  const float halfHeight = orthographicSize;
  const float halfWidth = orthographicSize * Aspect();
  // View space is left-handed like the world: x right, y up, z into the picture.
  return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane,
                         farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const glm::vec3 view = glm::vec3(ViewMatrix() * glm::vec4(world, 1));
  const glm::vec2 size = PixelSize();
  const glm::vec2 half(orthographicSize * Aspect(), orthographicSize);
  // With orthographicSize 5 on a 1080 pixel high target, a point 2.5 units above the centre gives
  // 0.5 here and pixel 810 below.
  const glm::vec2 normalised = glm::vec2(view) / half;  // -1 to 1 across the view
  return {(normalised * 0.5f + 0.5f) * size, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  const glm::vec2 size = PixelSize();
  const glm::vec2 half(orthographicSize * Aspect(), orthographicSize);
  // Undoes WorldToScreenPoint: pixel 810 of 1080 gives 0.5, and times a half height of 5 that is
  // 2.5 units up.
  const glm::vec2 view = (glm::vec2(screen) / size * 2.0f - 1.0f) * half;
  return glm::vec3(CameraToWorld() * glm::vec4(view, screen.z, 1));
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  // Under a parallel projection the rays share one direction, and only the origin depends on the
  // pixel.
  return {ScreenToWorldPoint(glm::vec3(screen, nearClipPlane)), GetTransform().Forward()};
}

std::vector<ImageEffect*> Camera::ImageEffects() const {
  std::vector<ImageEffect*> effects;
  for (const Ref<Component>& component : Owner().Components()) {
    Component* found = component.Get();
    // ImageEffect is not a Component, so the cast has to look at the object's real type; other
    // components and empty references give null.
    if (auto* effect = dynamic_cast<ImageEffect*>(found); effect && found->IsActiveAndEnabled())
      effects.push_back(effect);
  }
  return effects;
}

void Camera::Render() { RenderSystem::Of(Engine::Current()).RenderCamera(*this); }

}  // namespace cf
