/*
 * Turns a reflected record into JSON text and back by walking its described fields. Reading parses
 * the whole text first and then fills the record in place; syntax faults and wrongly typed values
 * both surface as a ContentError named after the record type.
 */
#include "engine/core/record_json.h"

#include "engine/core/value_types.h"

namespace cf {

namespace {

/// Names the record type in faults, since record text has no file.
class RecordReadContext final : public ReadContext {
 public:
  RecordReadContext(TypeRegistry& types, const TypeInfo& record)
      : ReadContext(types), record(record) {
    skipUnknownFields = true;
  }
  [[noreturn]] void Fail(const JSONNode& at, const std::string& message) override {
    throw ContentError(record.FullName(), at.Position(), message);
  }

 private:
  const TypeInfo& record;
};

}  // namespace

std::string RecordToJsonText(const TypeInfo& type, const void* record) {
  WriteContext context;
  return WriteRecordFields(type, record, context)->ToString();
}

void RecordFromJsonText(std::string_view text, const TypeInfo& type, void* record) {
  JSONPtr json;
  try {
    json = JSONNode::Parse(text);
  } catch (const JSONParseError& error) {
    // Carries the parser's position over, so callers handle one exception type for both kinds of
    // fault.
    throw ContentError(type.FullName(), error.where, error.what());
  }
  RecordReadContext context(Engine::Current().Types(), type);
  ReadRecordFields(type, record, *json, context);
}

}  // namespace cf
