#include "backend/localized_text_behaviour.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "backend/localized_translate.h"
#include "engine/scene/scene_object.h"

namespace cf {

void LocalizedTextBehaviour::Describe(TypeBuilder<LocalizedTextBehaviour>& type) {
  type.Named("Pellix.Localization.LocalizedTextBehaviour")
      .Base<Component>()
      .Field("LocalizedKey", &LocalizedTextBehaviour::LocalizedKey)
      .Field("CaseType", &LocalizedTextBehaviour::CaseType)
      .Field("UsesEndedValue", &LocalizedTextBehaviour::UsesEndedValue)
      .Field("DefaultValue", &LocalizedTextBehaviour::DefaultValue)
      .Field("TextMeshSortingLayer", &LocalizedTextBehaviour::TextMeshSortingLayer);
}

void LocalizedTextBehaviour::OnFirstFrame() {
  text = GetComponent<Text>();
  if (!text) {
    mesh = GetComponent<TextMesh>();
    if (!mesh) throw std::logic_error("LocalizedText need a Text or TextMesh component !");
    isText = false;
  }
  SetEndedValue(DefaultValue);
}

void LocalizedTextBehaviour::SetEndedValue(std::string value) {
  _endedValue = std::move(value);
  UpdateText();
}

void LocalizedTextBehaviour::UpdateText() {
  if (!LocalizedTranslate::IsInitialized()) return;
  std::string shown = LocalizedTranslate::GetLocalized(LocalizedKey);
  if (UsesEndedValue) shown = LocalizedTranslate::WithValue(shown, _endedValue);
  if (CaseType != TEXTCASE_TYPE::ORIGINAL_CASE) {
    const bool upper = CaseType == TEXTCASE_TYPE::UPPER_CASE;
    std::transform(shown.begin(), shown.end(), shown.begin(), [upper](unsigned char c) {
      return static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    });
  }
  if (text)
    text->SetText(shown);
  else if (mesh)
    mesh->SetText(shown);
}

}  // namespace cf
