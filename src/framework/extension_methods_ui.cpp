/*
 * Eases a transform's scale over frames, maps screen pixels onto the reference canvas and replaces
 * a colour's alpha.
 */
#include "framework/extension_methods_ui.h"

#include <glm/glm.hpp>

#include "engine/platform/screen.h"

namespace cf::ExtensionMethodsUI {

Routine RescaleGraphicsRoutine(Ref<Transform> rt, glm::vec3 targetScale, float speed,
                               EasingDelegate easing) {
  if (!rt) co_return;
  const glm::vec3 start = rt->LocalScale();
  for (float timer = 0; timer < 1;) {
    rt->SetLocalScale(glm::mix(start, targetScale, easing(0, 1, timer)));
    // Adds the frame's share of the duration: 0.02 s at a speed of 0.5 adds 0.04.
    timer += Engine::Current().Time().DeltaTime() / speed;
    co_await EndOfFrame();
    // The transform may have gone during the wait, so it is tested again before use.
    if (!rt) co_return;
  }
  rt->SetLocalScale(targetScale);
}

glm::vec3 GetPositionInCanvas(glm::vec3 position, bool heightBased) {
  const Screen& screen = Screen::Of(Engine::Current());
  const auto width = static_cast<float>(screen.Width());
  const auto height = static_cast<float>(screen.Height());
  const float x =
      heightBased ? position.x / height * kReferenceHeight : position.x / width * kReferenceWidth;
  // On a screen 2400 pixels high, a y of 1200 becomes 960.
  return {x, position.y / height * kReferenceHeight, position.z};
}

void SetAlpha(Graphic& graphic, float alpha) {
  glm::vec4 color = graphic.Color();
  color.a = alpha;
  graphic.SetColor(color);
}

}  // namespace cf::ExtensionMethodsUI
