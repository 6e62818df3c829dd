#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/json.h"
#include "toolkit/json_based_class.h"
#include "toolkit/json_extensions.h"

namespace cf {

/// One entry of the data cache's JSON side: its items (normally a JSON array), how long they
/// count and when they were written. Stored as {"data": [...], "lifetime": ms, "date": ms}.
///
/// Items read back from the stored text are plain JSON until ConvertToList or Extract turns them
/// into records, which then take the place of their elements: a cached array holds live records.
/// A record is not to be shared between threads; the data cache locks its own.
class CachedData final : public JSONBasedClass {
 public:
  CachedData() = default;
  /// Read from a stored object (see Init).
  explicit CachedData(const std::shared_ptr<JSONObject>& json) { Init(json); }
  /// Written in this run: `lifetime` milliseconds from `date` (Unix milliseconds).
  CachedData(JSONPtr data, int64_t lifetime, double date)
      : data(std::move(data)), lifetime(lifetime), date(date) {}

  using JSONBasedClass::Init;
  /// Reads "data", "lifetime" and "date", and marks the items as read back. Data that is one
  /// object becomes an array of it; data that is a text is parsed as JSON (a JSONParseError
  /// reaches the caller).
  void Init(const std::shared_ptr<JSONObject>& json) override;
  std::shared_ptr<JSONObject> ToJSON() const override;

  /// Whether the items are there and still count: a negative lifetime never ends, and a
  /// lifetime of 0 never counts.
  bool IsValid() const;
  /// As IsValid; `valid` gets the items when valid, null otherwise.
  bool IsValid(JSONPtr& valid) const;
  /// The items when they are an array, else null.
  std::shared_ptr<JSONArray> GetJSONArray() const;

  /// The items as records of type T, in order; none when they are no array. Items read back are
  /// made into records (from each element that is an object), which replace their elements;
  /// otherwise the elements that already are T records are taken as they are.
  template <JSONRecord T>
  std::optional<RecordList<T>> ConvertToList();
  /// The first item as a T record (made with Init(json, id) when the items were read back),
  /// which replaces the first element; null when there are no items, or when the first item,
  /// written in this run, is no T.
  template <JSONRecord T>
  std::shared_ptr<T> Extract(std::optional<std::string_view> id = {});

  JSONPtr data;            ///< The items; null when none.
  int64_t lifetime = 0;    ///< Milliseconds; negative: forever.
  double date = 0;         ///< Unix milliseconds (UTC) when written.
  bool fromCache = false;  ///< The items were read back and are plain JSON still.
};

template <JSONRecord T>
std::optional<RecordList<T>> CachedData::ConvertToList() {
  JSONArray* items = data ? data->AsArray() : nullptr;
  if (!items) return std::nullopt;
  if (!fromCache) return JSONExtensions::SetIntoList<T>(*items);
  RecordList<T> records;
  for (size_t i = 0; i < items->Count(); ++i) {
    const JSONPtr item = items->At(i);
    if (!item->IsObject()) continue;
    std::shared_ptr<T> record = JSONExtensions::ConvertInto<T>(item);
    items->Set(i, record);
    records.push_back(std::move(record));
  }
  fromCache = false;
  return records;
}

template <JSONRecord T>
std::shared_ptr<T> CachedData::Extract(std::optional<std::string_view> id) {
  JSONArray* items = data ? data->AsArray() : nullptr;
  if (!items || items->Count() == 0) return nullptr;
  std::shared_ptr<T> first = fromCache ? JSONExtensions::ConvertInto<T>(items->At(0), id)
                                       : std::dynamic_pointer_cast<T>(items->At(0));
  if (first) items->Set(0, first);  // an element of another kind stays as it is
  return first;
}

}  // namespace cf
