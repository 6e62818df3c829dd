/*
 * Keeps two ordered dictionaries, on/off switches by name and texts by key, and carries both to
 * and from JSON. The methods set a switch through AffectIndependentSymbol, which drops empty
 * names; lists of names first become a dictionary, so a duplicate is caught before anything is
 * stored. The Remove methods erase nothing: they store false or an empty text, which ToJSON still
 * writes.
 */
#include "toolkit/symbols_manager.h"

#include <stdexcept>

namespace cf {

namespace {

/// Every name of `symbols` with the same switch; a name listed twice is the caller's mistake.
OrderedDictionary<std::string, bool> SwitchesOf(const std::vector<std::string>& symbols,
                                                bool enabled) {
  OrderedDictionary<std::string, bool> switches;
  // TryAdd answers false for a name already present, so the list A, B, A throws at its third name,
  // while the result is still local.
  for (const std::string& symbol : symbols)
    if (!switches.TryAdd(symbol, enabled))
      throw std::invalid_argument("the symbol '" + symbol +
                                  "' is listed twice; name each symbol once");
  return switches;
}

}  // namespace

void SymbolsManager::Describe(TypeBuilder<SymbolsManager>& type) {
  type.Named("Pellix.Admin.SymbolsManager")
      .Base<Asset>()
      .Field("independentSymbols", &SymbolsManager::independentSymbols)
      .Field("dependentSymbols", &SymbolsManager::dependentSymbols);
}

void SymbolsManager::AffectIndependentSymbol(std::string_view symbol, bool enabled) {
  if (symbol.empty()) return;
  independentSymbols.Set(std::string(symbol), enabled);
}

void SymbolsManager::AddIndependentSymbols(const std::vector<std::string>& symbols) {
  AffectIndependentSymbols(SwitchesOf(symbols, true));
}

void SymbolsManager::RemoveIndependentSymbols(const std::vector<std::string>& symbols) {
  AffectIndependentSymbols(SwitchesOf(symbols, false));
}

void SymbolsManager::AffectIndependentSymbols(const OrderedDictionary<std::string, bool>& symbols) {
  for (const auto& [symbol, enabled] : symbols) AffectIndependentSymbol(symbol, enabled);
}

bool SymbolsManager::ContainsIndependentSymbol(std::string_view symbol) const {
  // A symbol that is absent and one that is switched off give the same answer.
  return independentSymbols.Get(std::string(symbol)).value_or(false);
}

void SymbolsManager::SetDependentSymbol(std::string_view key, std::string_view symbol) {
  if (symbol.empty()) {
    RemoveDependentSymbol(key);
    return;
  }
  dependentSymbols.Set(std::string(key), std::string(symbol));
}

void SymbolsManager::RemoveDependentSymbol(std::string_view key) {
  // Set also adds a key that was absent, so removing an unknown key leaves it listed with an empty
  // text.
  dependentSymbols.Set(std::string(key), std::string());
}

std::string SymbolsManager::GetDependentSymbol(std::string_view key) const {
  return dependentSymbols.Get(std::string(key)).value_or(std::string());
}

void SymbolsManager::Init(const std::shared_ptr<JSONObject>& json) {
  if (!json) return;
  const JSONNode& independent = (*json)["independentSymbols"];
  if (const JSONArray* names = independent.AsArray()) {
    independentSymbols.Clear();
    // A repeated name is no error here, unlike in AddIndependentSymbols: the list "A", "", "A"
    // ends as the single switch A, on.
    for (const JSONPtr& name : names->Items())
      if (name->IsString()) AffectIndependentSymbol(name->Value(), true);
  } else if (const JSONObject* switches = independent.AsObject()) {
    independentSymbols.Clear();
    for (const auto& [name, enabled] : switches->Entries())
      AffectIndependentSymbol(name, enabled->AsBool());
  }
  if (const JSONObject* symbols = (*json)["dependentSymbols"].AsObject()) {
    dependentSymbols.Clear();
    // Stores directly instead of through SetDependentSymbol; an empty symbol keeps its key, so a
    // removed entry survives the round trip through ToJSON.
    for (const auto& [key, symbol] : symbols->Entries()) dependentSymbols.Set(key, symbol->Value());
  }
}

std::shared_ptr<JSONObject> SymbolsManager::ToJSON() const {
  auto independent = MakeJSONObject();
  for (const auto& [symbol, enabled] : independentSymbols)
    independent->Set(symbol, JSONNode::MakeBool(enabled));
  // Set, not Add: a removed dependent symbol is the empty text, which Add would leave out.
  auto dependent = MakeJSONObject();
  for (const auto& [key, symbol] : dependentSymbols)
    dependent->Set(key, JSONNode::MakeString(symbol));
  auto json = MakeJSONObject();
  json->Set("independentSymbols", independent);
  json->Set("dependentSymbols", dependent);
  return json;
}

}  // namespace cf
