// Moving values of the data cache's JSON side into its typed side.

#include <string>

#include "persistence/data_cache.h"

namespace cf {

namespace {

/// Raises the data cache's transfer flag for the length of a conversion.
class Transfer {
 public:
  explicit Transfer(void (*set)(bool)) : set(set) { set(true); }
  ~Transfer() { set(false); }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

 private:
  void (*set)(bool);
};

/// Whether `text` is a JSON number as it stands, such as "12" or "-0.5" (not "012" or " 1").
bool IsJSONNumber(const std::string& text) {
  if (text.empty() || text.find_first_of(" \t\r\n") != std::string::npos) return false;
  try {
    return JSONNode::Parse(text)->IsNumber();
  } catch (const JSONParseError&) {
    return false;
  }
}

std::string RecordText(const JSONNode& value) { return "{\"value\":" + value.ToString() + "}"; }

}  // namespace

// Each conversion reads the value first and writes nothing when there is none.

void DataCache::ConvertIntKey(std::string_view key) {
  const Transfer transfer(&SetTransferingData);
  if (const JSONPtr value = GetValue(key)) SetInt(key, value->AsInt());
}

void DataCache::ConvertFloatKey(std::string_view key) {
  const Transfer transfer(&SetTransferingData);
  if (const JSONPtr value = GetValue(key)) SetFloat(key, value->AsFloat());
}

void DataCache::ConvertLongKey(std::string_view key) {
  const Transfer transfer(&SetTransferingData);
  if (const JSONPtr value = GetValue(key)) SetLong(key, value->AsLong());
}

void DataCache::ConvertStringKey(std::string_view key) {
  const Transfer transfer(&SetTransferingData);
  if (const JSONPtr value = GetValue(key)) SetString(key, value->Value());
}

void DataCache::ConvertBoolKey(std::string_view key) {
  const Transfer transfer(&SetTransferingData);
  if (const JSONPtr value = GetValue(key)) SetBool(key, value->AsBool());
}

// SetString also drops what memory held under the key, so the typed read parses the new text.

void DataCache::ConvertListKey(std::string_view key) {
  const Transfer transfer(&SetTransferingData);
  if (const JSONPtr value = GetValue(key)) SetString(key, RecordText(*value));
}

void DataCache::ConvertArrayKey(std::string_view key) { ConvertListKey(key); }

void DataCache::ConvertSerializableTypeKey(std::string_view key) { ConvertListKey(key); }

void DataCache::ConvertDictionaryKey(std::string_view key) {
  const Transfer transfer(&SetTransferingData);
  std::shared_ptr<JSONObject> object = GetJSONObject(key);
  if (!object) return;
  if (std::shared_ptr<JSONObject> inner = JSONExtensions::AsObject(object->Get("value")))
    object = inner;
  std::string keys, values;
  for (const auto& [name, value] : object->Entries()) {
    if (!keys.empty()) {
      keys += ',';
      values += ',';
    }
    if (IsJSONNumber(name))
      keys += name;
    else
      WriteJSONString(keys, name);
    values += value->ToString();
  }
  SetString(key, "{\"keys\":[" + keys + "],\"values\":[" + values + "]}");
}

}  // namespace cf
