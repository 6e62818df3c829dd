/*
 * Looks up the text and rectangle once at creation, then derives both horizontal offsets from half
 * the preferred width in each late update.
 */
#include "framework/text_auto_resizer.h"

#include "engine/scene/scene_object.h"

namespace cf {

void TextAutoResizer::Describe(TypeBuilder<TextAutoResizer>& type) {
  type.Named("Framework.Utils.TextAutoResizer").Base<Component>();
}

void TextAutoResizer::OnCreate() {
  text = GetComponent<Text>();
  rect = GetComponent<RectTransform>();
}

void TextAutoResizer::OnLateUpdate() {
  if (!text || !rect) return;
  const float half = text->PreferredWidth() / 2;
  const glm::vec2 offsetMin = rect->OffsetMin();
  const glm::vec2 offsetMax = rect->OffsetMax();
  // A width of 120 needs -60 and 60; when both already hold, neither setter runs.
  if (offsetMin.x == -half && offsetMax.x == half) return;
  rect->SetOffsetMin({-half, offsetMin.y});
  rect->SetOffsetMax({half, offsetMax.y});
}

}  // namespace cf
