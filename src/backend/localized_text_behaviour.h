#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace cf {

/// The letter case a translated text is shown in.
enum class TEXTCASE_TYPE : int32_t { ORIGINAL_CASE = 0, UPPER_CASE = 1, LOWER_CASE = 2 };

/// Shows a translated key on its object's UI text or, without one, its 3D text mesh. Without a
/// translation table it leaves the authored text. With `UsesEndedValue` the translation's "{0}"
/// is replaced by the current value.
class LocalizedTextBehaviour final : public Component {
 public:
  static void Describe(TypeBuilder<LocalizedTextBehaviour>& type);

  const std::string& EndedValue() const { return _endedValue; }
  /// Sets the value and refreshes the text.
  void SetEndedValue(std::string value);
  template <class V>
  void SetValue(const V& value) {
    SetEndedValue(fmt::format("{}", value));
  }
  void UpdateText();

  std::string LocalizedKey;
  TEXTCASE_TYPE CaseType = TEXTCASE_TYPE::ORIGINAL_CASE;
  bool UsesEndedValue = false;
  std::string DefaultValue;
  /// Kept for content written with it; the engine's renderers order by number, not by layer name.
  std::string TextMeshSortingLayer;
  bool isText = true;  ///< The target is a UI text, else a 3D text mesh.

 private:
  void OnFirstFrame() override;

  std::string _endedValue;
  Ref<Text> text;
  Ref<TextMesh> mesh;
};

}  // namespace cf
