/*
 * Gives JSON-backed records their default behaviour: writing and object access both go through the
 * virtual ToJSON, and JSONObjectClass simply keeps the object it was given.
 */
#include "toolkit/json_based_class.h"

#include <typeinfo>

namespace cf {

void JSONBasedClass::WriteTo(std::string& out, int indent, int depth) const {
  if (const std::shared_ptr<JSONObject> json = ToJSON())
    json->WriteTo(out, indent, depth);
  else
    out += "{}";
}

const JSONObject* JSONBasedClass::AsObject() const {
  // Keeps the object alive behind the returned raw pointer, which is good only until the next
  // AsObject call on this record may replace it.
  lastObject = ToJSON();
  return lastObject.get();
}

JSONObject* JSONBasedClass::AsObject() {
  lastObject = ToJSON();
  return lastObject.get();
}

void JSONBasedClass::Init(const std::shared_ptr<JSONObject>& json,
                          std::optional<std::string_view>) {
  Init(json);
}

std::string JSONBasedClass::GetPageIndex(std::string_view) const {
  throw NotImplementedError(std::string("GetPageIndex is not implemented by ") +
                            typeid(*this).name() + ": a record listed by key must override it");
}

bool JSONBasedClass::IsSame(const JSONBasedClass&) const { return false; }

bool JSONBasedClass::Update(const JSONBasedClass&) { return true; }

void JSONObjectClass::Init(const std::shared_ptr<JSONObject>& json) {
  data = json ? json : MakeJSONObject();
}

std::shared_ptr<JSONObject> JSONObjectClass::ToJSON() const {
  // Without data each call makes a new object that is not stored, so edits to it do not reach the
  // record.
  return data ? data : MakeJSONObject();
}

std::string JSONObjectClass::GetPageIndex(std::string_view) const { return ToJSON()->ToString(); }

}  // namespace cf
