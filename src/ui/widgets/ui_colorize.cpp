/*
 * Keeps an element's image and text in the colour of a shared UIColorData asset. Listen registers
 * UpdateColor with the asset's event and applies the current colour; UnListen takes it off again.
 * Replace colorData only while not listening, because UnListen removes the handler from the asset
 * set at that moment.
 */
#include "ui/widgets/ui_colorize.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace cf {

void UIColorData::Describe(TypeBuilder<UIColorData>& type) {
  type.Named("UI.UIColorData")
      .Base<Asset>()
      .Field("color", &UIColorData::color)
      .Method("OnValidate", &UIColorData::OnValidate);
}

void UIColorData::SetColor(glm::vec4 value) {
  color = value;
  OnValidate();
}

void UIColorize::Describe(TypeBuilder<UIColorize>& type) {
  type.Named("UI.UIColorize")
      .Base<Component>()
      .Field("colorData", &UIColorize::colorData)
      .Method("UpdateColor", &UIColorize::UpdateColor);
}

void UIColorize::OnCreate() { Listen(); }
void UIColorize::OnEnable() { Listen(); }
void UIColorize::OnDisable() { UnListen(); }
void UIColorize::OnDestroy() { UnListen(); }

void UIColorize::Listen() {
  if (!colorData) return;
  // OnCreate and OnEnable both come here; removing first keeps a single registration.
  colorData->uiColorUpdatedEvent.Remove(this, &UIColorize::UpdateColor);
  colorData->uiColorUpdatedEvent.Add(this, &UIColorize::UpdateColor);
  // Picks up a colour changed while this component was not listening.
  UpdateColor();
}

void UIColorize::UnListen() {
  if (colorData) colorData->uiColorUpdatedEvent.Remove(this, &UIColorize::UpdateColor);
}

void UIColorize::UpdateColor() {
  if (!colorData) return;
  if (Ref<Image> image = GetComponent<Image>()) image->SetColor(colorData->color);
  if (Ref<Text> label = GetComponent<Text>()) label->SetColor(colorData->color);
}

}  // namespace cf
