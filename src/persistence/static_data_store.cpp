/*
 * Answers lookups from one dictionary of texts, parsing JSON anew on each request rather than
 * keeping the parsed tree.
 */
#include "persistence/static_data_store.h"

namespace cf {

void DruneStaticData::Describe(TypeBuilder<DruneStaticData>& type) {
  type.Named("Drune.Data.DruneStaticData").Base<Asset>().Field("data", &DruneStaticData::data);
}

std::string DruneStaticData::Get(std::string_view key, std::string_view fallback) const {
  if (key.empty()) return std::string(fallback);
  return data.Get(std::string(key)).value_or(std::string(fallback));
}

JSONPtr DruneStaticData::GetJSON(std::string_view key, JSONPtr fallback) const {
  // HasKey guards the At below, so a missing key never reaches it; a key present with an empty
  // text still goes to the parser, not to the fallback.
  if (key.empty() || !HasKey(key)) return fallback;
  return JSONNode::Parse(data.At(std::string(key)));
}

void DruneStaticData::Set(std::string_view key, std::string_view value) {
  if (key.empty()) return;
  data.Set(std::string(key), std::string(value));
}

bool DruneStaticData::HasKey(std::string_view key) const {
  return data.ContainsKey(std::string(key));
}

void DruneStaticData::Remove(std::string_view key) { data.Remove(std::string(key)); }

}  // namespace cf
