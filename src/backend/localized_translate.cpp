#include "backend/localized_translate.h"

#include <stdexcept>

#include "backend/api_response.h"
#include "backend/language_converter.h"
#include "backend/web_request.h"
#include "engine/core/engine.h"
#include "persistence/static_data_store.h"
#include "toolkit/drune_log.h"

namespace cf {

namespace {

struct TranslateState {
  std::unique_ptr<LocalizedTranslate> _instance;
};

TranslateState& State() { return Engine::Current().Static<TranslateState>(); }

bool IsWord(const JSONNode& node) {
  return node.IsObject() && node.Count() > 0 && node[0].IsString();
}
bool IsGroup(const JSONNode& node) {
  return node.IsObject() && node.Count() > 0 && node[0].IsObject();
}

}  // namespace

void WordTranslation::Init(const std::shared_ptr<JSONObject>& json) {
  translations.clear();
  if (json)
    for (const auto& [code, text] : json->Entries()) translations[code] = text->Value();
}

std::shared_ptr<JSONObject> WordTranslation::ToJSON() const {
  throw NotImplementedError("A translation is not written back");
}

std::string WordTranslation::GetPageIndex(std::string_view) const {
  throw NotImplementedError("A translation has no page index");
}

std::optional<std::string> WordTranslation::TryGetTranslation(const std::string& language) const {
  const auto found = translations.find(language);
  if (found == translations.end()) return std::nullopt;
  return found->second;
}

std::string WordTranslation::ToString() const {
  std::string text;
  for (const auto& [code, word] : translations) text += "{" + code + ", " + word + "} ";
  return text;
}

void LocalizedTranslate::Fill(const JSONObject& json) {
  std::map<std::string, std::shared_ptr<WordTranslation>> table;
  auto add = [&](const std::string& key, const JSONPtr& node) {
    auto word = std::make_shared<WordTranslation>();
    word->Init(std::dynamic_pointer_cast<JSONObject>(node));
    if (!table.emplace(key, word).second)
      throw std::runtime_error("Two translations have the key " + key);
  };
  // A group's words take only the group's own key: deeper groups do not add the outer ones.
  auto walk = [&](auto& self, const JSONObject& object, const std::string* group) -> void {
    for (const auto& [key, node] : object.Entries()) {
      if (IsWord(*node))
        add(group ? *group + "_" + key : key, node);
      else if (IsGroup(*node))
        self(self, *node->AsObject(), &key);
    }
  };
  walk(walk, json, nullptr);
  _translates = std::move(table);
}

LocalizedTranslate* LocalizedTranslate::Init(const std::optional<std::string>& route,
                                             const std::optional<std::string>& path) {
  TranslateState& state = State();
  if (state._instance) return state._instance.get();
  if (!route && !path) return nullptr;
  state._instance = std::make_unique<LocalizedTranslate>();
  LocalizedTranslate* table = state._instance.get();
  table->_routeToBack = route;
  try {
    const JSONPtr file = path ? DruneStaticData::Instance()->GetJSON(*path, nullptr) : nullptr;
    if (!file || !file->IsObject()) throw std::runtime_error("Invalid Content.");
    table->Fill(*file->AsObject());
  } catch (const std::exception& failure) {
    DruneLog::LogError(std::string(failure.what()));
  }
  return table;
}

bool LocalizedTranslate::IsInitialized() { return State()._instance != nullptr; }

Promise<bool> LocalizedTranslate::LoadBack(const std::optional<std::string>& route) {
  if (!route) {
    Promise<bool> none;
    none.Resolve(false);
    return none;
  }
  return WebRequest::PostRequest(*route, nullptr, 5000).Then([this](const JSONPtr& reply) {
    auto object = std::dynamic_pointer_cast<JSONObject>(reply);
    if (!object) return false;
    const APIResponse response(object);
    if (!response.IsSuccess() || !response.Data) return false;
    Fill(*response.Data);
    _backfailed = false;
    return true;
  });
}

std::string LocalizedTranslate::GetLocalized(const std::string& key,
                                             const std::optional<std::string>& language) {
  LocalizedTranslate* table = State()._instance.get();
  if (!table) throw std::logic_error("LocalizedTranslate not initialized.");
  const std::string code = language.value_or(LanguageConverter::GetSystemLanguageFormated());
  if (table->_backfailed) table->LoadBack(table->_routeToBack);
  const auto found = table->_translates.find(key);
  if (found == table->_translates.end()) return key;
  if (auto text = found->second->TryGetTranslation(code)) return *text;
  if (auto english = found->second->TryGetTranslation("en")) return *english;
  throw std::out_of_range("The translation of " + key + " has neither " + code + " nor en");
}

std::string LocalizedTranslate::WithValue(const std::string& text, const std::string& value) {
  std::string result;
  size_t from = 0;
  for (size_t at; (at = text.find("{0}", from)) != std::string::npos; from = at + 3)
    result += text.substr(from, at - from) + value;
  return result + text.substr(from);
}

}  // namespace cf
