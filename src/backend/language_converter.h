#pragma once

#include <map>
#include <string>

namespace cf {

/// The device's language as a code: of the back-end ("fr" or "en"), or of the local translation
/// tables. The device language is the engine's device fact, an English language name such as
/// "French" or "ChineseSimplified".
class LanguageConverter {
 public:
  static std::string SystemLanguage();
  /// The device language's code in the local (`local`) or back-end table; English's when the
  /// table lacks it.
  static std::string GetFromDictionnary(bool local);
  static std::string GetSystemLanguageFormated() { return GetFromDictionnary(true); }
  static std::string GetSystemLanguageFormatedForBack() { return GetFromDictionnary(false); }
  static const std::map<std::string, std::string>& GetDictionary(bool local);
};

}  // namespace cf
