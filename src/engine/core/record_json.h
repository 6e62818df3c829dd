#pragma once

// Plain reflected records (types with a Describe function that are not engine objects) as compact
// JSON text: what save files and caches hold.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace cf {

/// Compact JSON of a record: its fields in listed order (base first), nested records and lists as
/// JSON objects and arrays. A float is written as the shortest text that reads back to the same
/// float; 64-bit integers are exact. The same record always gives the same bytes.
std::string RecordToJsonText(const TypeInfo& type, const void* record);

/// Reads a record from JSON text. Keys that name no field are skipped, and fields without a key
/// keep their values. Throws ContentError, naming the record type and the place, when the text is
/// not JSON or a value has the wrong JSON type; the record is then left as it was only when read
/// through FromJsonText.
void RecordFromJsonText(std::string_view text, const TypeInfo& type, void* record);

/// Both need an engine in use, whose type registry describes the record.
template <class T>
std::string ToJsonText(const T& record) {
  static_assert(Described<T> && !std::is_base_of_v<Object, T>, "a reflected plain record");
  return RecordToJsonText(Engine::Current().Types().Get<T>(), &record);
}

/// See RecordFromJsonText. A copyable record is read into a copy first, so a throw leaves it whole.
template <class T>
void FromJsonText(std::string_view text, T& record) {
  static_assert(Described<T> && !std::is_base_of_v<Object, T>, "a reflected plain record");
  const TypeInfo& type = Engine::Current().Types().Get<T>();
  if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
    T read = record;
    RecordFromJsonText(text, type, &read);
    record = std::move(read);
  } else {
    RecordFromJsonText(text, type, record);
  }
}

}  // namespace cf
