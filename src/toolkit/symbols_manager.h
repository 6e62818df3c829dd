#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "toolkit/ordered_dictionary.h"
#include "toolkit/serializable_dictionary.h"
#include "toolkit/singletons.h"

namespace cf {

/// The build symbols: named on/off switches ("independent" symbols) and symbols chosen by a key
/// ("dependent" symbols, such as the one of the environment under "ENVIRONMENT"). The build
/// tooling reads them; nothing in the running game does, and the game never writes the asset
/// back. A settings asset, the resource "SymbolsManager". Main thread.
class SymbolsManager final : public AssetSingleton<SymbolsManager> {
 public:
  /// The data cache's key for the symbols; never prefixed with the environment.
  static constexpr std::string_view CACHE_KEY = "SYMBOLS";

  static void Describe(TypeBuilder<SymbolsManager>& type);

  /// The asset (see AssetSingleton).
  static Ref<SymbolsManager> Get() { return Instance(); }

  /// Sets the switch of `symbol`, adding it when new; an empty name is ignored.
  void AffectIndependentSymbol(std::string_view symbol, bool enabled);
  void AddIndependentSymbol(std::string_view symbol) { AffectIndependentSymbol(symbol, true); }
  /// Switches `symbol` off; it stays listed, and is added switched off when new.
  void RemoveIndependentSymbol(std::string_view symbol) { AffectIndependentSymbol(symbol, false); }
  /// The same for every name. Throws std::invalid_argument, changing nothing, when a name is
  /// listed twice.
  void AddIndependentSymbols(const std::vector<std::string>& symbols);
  void RemoveIndependentSymbols(const std::vector<std::string>& symbols);
  /// Sets every switch of `symbols`, in order.
  void AffectIndependentSymbols(const OrderedDictionary<std::string, bool>& symbols);
  /// Whether `symbol` is listed and on.
  bool ContainsIndependentSymbol(std::string_view symbol) const;

  /// Sets the symbol under `key`; an empty symbol is RemoveDependentSymbol.
  void SetDependentSymbol(std::string_view key, std::string_view symbol);
  /// Leaves `key` with the empty symbol: the key stays.
  void RemoveDependentSymbol(std::string_view key);
  /// The symbol under `key`; empty when the key is absent.
  std::string GetDependentSymbol(std::string_view key) const;

  /// Writes the symbols back; the game never does, so it does nothing.
  void Save() {}

  /// Reads "independentSymbols", as a list of names to switch on or as the object of switches
  /// that ToJSON writes, and "dependentSymbols", an object of key to symbol. Each member that is
  /// there replaces its whole dictionary; a missing one leaves it. A null `json` changes nothing.
  void Init(const std::shared_ptr<JSONObject>& json);
  /// {"independentSymbols": {name: bool, ...}, "dependentSymbols": {key: symbol, ...}}, in order.
  std::shared_ptr<JSONObject> ToJSON() const;

  StringBoolDictionary independentSymbols;  ///< Symbol name to on/off.
  StringStringDictionary dependentSymbols;  ///< Key to symbol; "" when removed.

 private:
  void OnInit() override {}
};

}  // namespace cf
