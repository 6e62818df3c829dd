#pragma once

#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "toolkit/serializable_dictionary.h"
#include "toolkit/singletons.h"

namespace cf {

/// Texts by key that ship with the game: the back-end client's local copies of its data,
/// translation tables and media descriptions. A settings asset, the resource "DruneStaticData".
/// Set changes it for the run only: the asset is never written back. Main thread.
class DruneStaticData final : public AssetSingleton<DruneStaticData> {
 public:
  static void Describe(TypeBuilder<DruneStaticData>& type);

  /// The text under `key`; `fallback` for an empty or absent key.
  std::string Get(std::string_view key, std::string_view fallback = "") const;
  /// The text under `key` parsed as JSON; `fallback` for an empty or absent key. Throws
  /// JSONParseError when the text is not JSON.
  JSONPtr GetJSON(std::string_view key, JSONPtr fallback = MakeJSONObject()) const;
  /// Sets the text under `key`; an empty key is ignored.
  void Set(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void Remove(std::string_view key);

  StringStringDictionary data;  ///< Key to text, as authored.

 private:
  void OnInit() override {}
};

}  // namespace cf
