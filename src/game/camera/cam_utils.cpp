/*
 * Converts between world, screen and canvas measures, using the main camera for the view's size
 * and a given camera for canvas positions. The game-area test builds on the view's size, so it too
 * throws when there is no main camera.
 */
#include "game/camera/cam_utils.h"

#include <stdexcept>

#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"

namespace cf {

glm::vec2 CamUtils::OrthoCamSize(float width, float height, bool matchHeight) {
  const Camera* main = Camera::Main().Get();
  if (!main) throw std::logic_error("the view's size needs a main camera (tagged MainCamera)");
  const float s = main->OrthographicSize();
  // With size 10 on a 1080 by 1920 screen, matching the height gives (5.625, 10); otherwise the
  // first value is 10 * 1920 / 1080, about 17.8.
  return matchHeight ? glm::vec2(s * width / height, s) : glm::vec2(s * height / width, s);
}

glm::vec2 CamUtils::OrthoCamSize(bool matchHeight) {
  const Screen& screen = Screen::Of(Engine::Current());
  return OrthoCamSize(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()),
                      matchHeight);
}

bool CamUtils::IsInGameArea(glm::vec3 position) {
  const glm::vec2 v = OrthoCamSize(true);
  // The view's vertical half extent bounds world z, and the height y is ignored.
  return -v.x < position.x && position.x < v.x && -v.y < position.z && position.z < v.y;
}

glm::vec2 CamUtils::UICenterToSCreen(const SceneObject& uiElement) {
  const Ref<RectTransform> rect = uiElement.GetComponent<RectTransform>();
  const Ref<Canvas> canvas = uiElement.GetComponentInParent<Canvas>();
  if (!rect || !canvas) return {0, 0};
  const glm::vec3 at = rect->Position();
  const float scale = canvas->ScaleFactor();
  const float halfHeight = static_cast<float>(Screen::Of(Engine::Current()).Height()) / 2;
  return glm::vec2(at.x * scale, at.y * scale) + glm::vec2(0, halfHeight);
}

glm::vec3 CamUtils::WorldToCanvasPosition(glm::vec3 worldPos, const RectTransform& canvasRect,
                                          const Camera& cam) {
  const glm::vec2 pixels(cam.PixelSize());
  const glm::vec2 viewport = glm::vec2(cam.WorldToScreenPoint(worldPos)) / pixels;
  const Rect rect = canvasRect.GetRect();
  const float w = rect.width, h = rect.height;
  // Moves the origin from the corner to the centre: viewport (0.75, 0.5) on an 800 by 600
  // rectangle gives (600 - 400, 300 - 300) = (200, 0).
  return {viewport.x * w - w * 0.5f, viewport.y * h - h * 0.5f, 0};
}

}  // namespace cf
