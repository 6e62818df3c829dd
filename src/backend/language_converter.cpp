#include "backend/language_converter.h"

#include "engine/core/engine.h"

namespace cf {

namespace {

const std::map<std::string, std::string> kBack{{"French", "fr"}, {"English", "en"}};
const std::map<std::string, std::string> kLocal{
    {"Afrikaans", "af"},  {"Arabic", "ar"},     {"Basque", "eu"},    {"Belarusian", "by"},
    {"Bulgarian", "bg"},  {"Catalan", "ca"},    {"Chinese", "zh"},   {"Czech", "cs"},
    {"Danish", "da"},     {"Dutch", "nl"},      {"English", "en"},   {"Estonian", "et"},
    {"Faroese", "fo"},    {"Finnish", "fi"},    {"French", "fr"},    {"German", "de"},
    {"Greek", "el"},      {"Hebrew", "iw"},     {"Hungarian", "hu"}, {"Icelandic", "is"},
    {"Indonesian", "in"}, {"Italian", "it"},    {"Japanese", "ja"},  {"Korean", "ko"},
    {"Latvian", "lv"},    {"Lithuanian", "lt"}, {"Norwegian", "no"}, {"Polish", "pl"},
    {"Portuguese", "pt"}, {"Romanian", "ro"},   {"Russian", "ru"},   {"SerboCroatian", "sh"},
    {"Slovak", "sk"},     {"Slovenian", "sl"},  {"Spanish", "es"},   {"Swedish", "sv"},
    {"Thai", "th"},       {"Turkish", "tr"},    {"Ukrainian", "uk"}, {"Vietnamese", "vi"},
    {"Unknown", "en"}};

}  // namespace

std::string LanguageConverter::SystemLanguage() { return Engine::Current().Device().language; }

const std::map<std::string, std::string>& LanguageConverter::GetDictionary(bool local) {
  return local ? kLocal : kBack;
}

std::string LanguageConverter::GetFromDictionnary(bool local) {
  const auto& table = GetDictionary(local);
  const auto found = table.find(SystemLanguage());
  return found != table.end() ? found->second : table.at("English");
}

}  // namespace cf
