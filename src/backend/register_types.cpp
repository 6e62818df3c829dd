#include "backend/register_types.h"

#include "backend/localized_text_behaviour.h"

namespace cf::backend {

void RegisterTypes(TypeRegistry& types) {
  using Case = TEXTCASE_TYPE;
  types.Enum<Case>("Pellix.Localization.TEXTCASE_TYPE")
      .Value("ORIGINAL_CASE", Case::ORIGINAL_CASE)
      .Value("UPPER_CASE", Case::UPPER_CASE)
      .Value("LOWER_CASE", Case::LOWER_CASE);
  types.Register<LocalizedTextBehaviour>();
}

}  // namespace cf::backend
