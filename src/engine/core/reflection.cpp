/*
 * Looks up reflected types, fields and enumerations, and reads, writes and copies records through
 * those descriptions. Record functions take untyped pointers: a field is found along the base
 * chain, the record pointer is upcast to the type that declares it, and the field's own value type
 * does the conversion. Faults in content go through the read context, which adds the place. Codecs
 * for rotations and raw JSON objects follow at the end.
 */
#include "engine/core/reflection.h"

#include <charconv>

#include "engine/core/engine.h"

namespace cf {

void Object::Describe(TypeBuilder<Object>& type) { type.Named("Engine.Object"); }

// A line of 0 means the place is unknown and is left out of the text. The base class is built
// before the members, so the text is formatted before `inFile` is moved from.
ContentError::ContentError(std::string inFile, SourcePosition at, const std::string& what)
    : std::runtime_error(at.line > 0 ? fmt::format("{}:{}:{}: {}", inFile, at.line, at.column, what)
                                     : fmt::format("{}: {}", inFile, what)),
      file(std::move(inFile)),
      where(at),
      message(what) {}

Ref<Object> ReadContext::ResolveReference(const JSONNode& name, const TypeInfo& wanted) {
  Fail(name, fmt::format("a reference to a {} cannot be read here", wanted.FullName()));
  throw std::logic_error("unreachable");  // an override of Fail that returned
}

void ReadContext::Fail(const JSONNode& at, const std::string& message) {
  throw ContentError("content", at.Position(), message);
}

JSONPtr WriteContext::NameReference(Object* object) {
  return object ? JSONNode::MakeString(object->Name()) : JSONNode::MakeNull();
}

// "Engine.Rect" gives "Rect", and a name without a dot is returned whole. The view points into
// `fullName`, so it must not outlive this description.
std::string_view TypeInfo::SimpleName() const {
  std::string_view name = fullName;
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// Compares descriptions by address, so both must come from the same registry. Interfaces are
// searched recursively, which also finds their bases.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* type = this; type; type = type->base) {
    if (type == &other) return true;
    for (const TypeInfo* implemented : type->interfaces)
      if (implemented->IsA(other)) return true;
  }
  return false;
}

// Searches from the most derived type upwards, so a name listed again in a derived type hides the
// base's. `declaredBy` is written on a hit and left untouched otherwise; callers need it because a
// field's address is computed from its declaring type's pointer.
const FieldInfo* TypeInfo::FindField(std::string_view name, const TypeInfo** declaredBy) const {
  for (const TypeInfo* type = this; type; type = type->base)
    for (const FieldInfo& field : type->fields)
      if (field.name == name) {
        if (declaredBy) *declaredBy = type;
        return &field;
      }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name, const TypeInfo** declaredBy) const {
  for (const TypeInfo* type = this; type; type = type->base)
    for (const MethodInfo& method : type->methods)
      if (method.name == name) {
        if (declaredBy) *declaredBy = type;
        return &method;
      }
  return nullptr;
}

// A base or interface may lie at another address than the whole object, so the pointer goes
// through one typed cast per step instead of being reused. With an interface 16 bytes in, 0x1000
// becomes 0x1010.
void* TypeInfo::Upcast(void* pointer, const TypeInfo& to) const {
  if (!pointer) return nullptr;
  if (this == &to) return pointer;
  for (size_t i = 0; i < interfaces.size(); ++i)
    if (void* found = interfaces[i]->Upcast(toInterfaces[i](pointer), to)) return found;
  return base ? base->Upcast(toBase(pointer), to) : nullptr;
}

// Tests whether an order was set, not whether it is nonzero: a type that sets 0 under a base with
// 50 gets 0.
int TypeInfo::ExecutionOrder() const {
  for (const TypeInfo* type = this; type; type = type->base)
    if (type->executionOrder) return *type->executionOrder;
  return 0;
}

// Engine objects have no `construct`, so they throw here and are made through NewObject, which
// reports an abstract type with null instead.
std::shared_ptr<void> TypeInfo::Construct() const {
  if (!construct) throw std::logic_error(fullName + " cannot be made by default construction");
  return construct();
}

std::unique_ptr<Object> TypeInfo::NewObject() const { return newObject ? newObject() : nullptr; }

// When two names share a value, the one listed first wins.
const std::string* EnumInfo::NameOf(int64_t value) const {
  for (const auto& [name, number] : values)
    if (number == value) return &name;
  return nullptr;
}

std::optional<int64_t> EnumInfo::ValueOf(std::string_view name) const {
  for (const auto& [known, number] : values)
    if (known == name) return number;
  return std::nullopt;
}

// Finds a type from the start of its registration, so the description may still be filling while
// its Describe runs; lookup by name succeeds once Describe has finished.
const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto found = byType.find(type);
  return found == byType.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const {
  auto found = byName.find(fullName);
  return found == byName.end() ? nullptr : found->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto found = enums.find(type);
  return found == enums.end() ? nullptr : found->second.get();
}

// JSON has no NaN or infinity, so those become 0. Widening 0.1f directly would give about
// 0.100000001490116; going through the text "0.1" gives the double 0.1.
JSONPtr MakeFloatNumber(float value) {
  if (!std::isfinite(value)) return JSONNode::MakeNumber(0);
  // The shortest text that reads back to this float, as a double, so it writes the same way.
  const std::string text = fmt::format("{}", value);
  double shortest = 0;
  std::from_chars(text.data(), text.data() + text.size(), shortest);
  return JSONNode::MakeNumber(shortest);
}

const EnumInfo* FindEnumInfo(ReadContext& context, std::type_index type) {
  return context.types.FindEnum(type);
}

const EnumInfo* FindCurrentEnumInfo(std::type_index type) {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->Types().FindEnum(type) : nullptr;
}

// Unlike TypeRegistry::Get, this does not register a missing type but throws.
const TypeInfo& CurrentTypeOf(std::type_index type, const char* name) {
  if (const TypeInfo* found = Engine::Current().Types().Find(type)) return *found;
  throw std::logic_error(std::string("type is not reflected: ") + name);
}

TypeRegistry& CurrentTypes() { return Engine::Current().Types(); }

// Fields are set in the order of the JSON members, so a fault midway leaves the earlier ones
// already changed. Fields without a member keep their values.
void ReadRecordFields(const TypeInfo& type, void* record, const JSONNode& json,
                      ReadContext& context) {
  if (!json.IsObject()) context.Fail(json, "expected an object of " + type.FullName());
  for (const auto& [key, value] : json.AsObject()->Entries()) {
    const TypeInfo* declaredBy = nullptr;
    const FieldInfo* field = type.FindField(key, &declaredBy);
    if (!field) {
      if (context.skipUnknownFields) continue;
      context.Fail(*value, fmt::format("{} has no field '{}'", type.FullName(), key));
    }
    field->type->Read(field->In(type.Upcast(record, *declaredBy)), *value, context);
  }
}

std::shared_ptr<JSONObject> WriteRecordFields(const TypeInfo& type, const void* record,
                                              WriteContext& context) {
  auto object = MakeJSONObject();
  // Upcast and the field addresses take mutable pointers; Write receives the field as const.
  void* self = const_cast<void*>(record);
  type.ForEachField([&](const TypeInfo& declaredBy, const FieldInfo& field) {
    object->Set(field.name, field.type->Write(field.In(type.Upcast(self, declaredBy)), context));
  });
  return object;
}

// Both pointers must be to records of exactly `type`, since the same casts are applied to each.
void CopyRecordFields(const TypeInfo& type, void* to, const void* from, CopyContext& context) {
  void* source = const_cast<void*>(from);
  type.ForEachField([&](const TypeInfo& declaredBy, const FieldInfo& field) {
    field.type->Copy(field.In(type.Upcast(to, declaredBy)),
                     field.In(type.Upcast(source, declaredBy)), context);
  });
}

void ValueCodec<glm::quat>::Read(glm::quat& value, const JSONNode& json, ReadContext& context) {
  glm::vec3 degrees{};
  ValueCodec<glm::vec3>::Read(degrees, json, context);
  value = QuaternionFromEuler(degrees);
}

// Rotations are stored as three Euler angles. Several sets of angles can mean one rotation, so the
// numbers written may differ from those read.
JSONPtr ValueCodec<glm::quat>::Write(const glm::quat& value, WriteContext& context) {
  return ValueCodec<glm::vec3>::Write(EulerFromQuaternion(value), context);
}

namespace {

/// A copy of `object` that shares nothing with it.
std::shared_ptr<JSONObject> DeepCopy(const JSONNode& object) {
  JSONPtr parsed = JSONNode::Parse(object.ToString());
  // Points at the object while sharing ownership of the parsed node, which keeps it alive.
  return std::shared_ptr<JSONObject>(parsed, parsed->AsObject());
}

}  // namespace

void ValueCodec<std::shared_ptr<JSONObject>>::Read(std::shared_ptr<JSONObject>& value,
                                                   const JSONNode& json, ReadContext& context) {
  if (json.IsNull()) {
    value = nullptr;
    return;
  }
  if (!json.IsObject()) context.Fail(json, "expected a JSON object");
  // Copied so that later edits to the value do not reach the content it was read from.
  value = DeepCopy(json);
}

JSONPtr ValueCodec<std::shared_ptr<JSONObject>>::Write(const std::shared_ptr<JSONObject>& value,
                                                       WriteContext&) {
  return value ? JSONPtr(DeepCopy(*value)) : JSONNode::MakeNull();
}

void ValueCodec<std::shared_ptr<JSONObject>>::Copy(std::shared_ptr<JSONObject>& to,
                                                   const std::shared_ptr<JSONObject>& from,
                                                   CopyContext&) {
  to = from ? DeepCopy(*from) : nullptr;
}

}  // namespace cf
