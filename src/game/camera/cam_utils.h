#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace cf::CamUtils {

/// Half extents of the main camera's view, its orthographic size s: (s × width / height, s) when
/// matching the height, else (s × height / width, s). Throws std::logic_error without a main
/// camera.
glm::vec2 OrthoCamSize(float width, float height, bool matchHeight);
/// The same for the screen's size in pixels.
glm::vec2 OrthoCamSize(bool matchHeight);
/// Whether `position` lies strictly inside the view's half extents around the origin, on x and z.
bool IsInGameArea(glm::vec3 position);
/// Where an interface element's centre is on the screen, in pixels, with y from the screen's
/// middle height; (0, 0) for an element that is no rectangle or has no canvas above it.
glm::vec2 UICenterToSCreen(const SceneObject& uiElement);
/// Where `worldPos` appears on `canvasRect`, relative to the rectangle's centre, in its units.
glm::vec3 WorldToCanvasPosition(glm::vec3 worldPos, const RectTransform& canvasRect,
                                const Camera& cam);

}  // namespace cf::CamUtils
