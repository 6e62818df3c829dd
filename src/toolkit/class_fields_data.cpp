/*
 * Keeps one named value both boxed and in a slot chosen by its declared type, and describes the
 * slots as a reflected record. The type has to be set before the value, because SetValue picks the
 * slot by it and GetValue uses it to read the slot back. References and enumerations have no fixed
 * C++ type here, so SetValue unpacks them through their ValueType's copy and write operations.
 */
#include "toolkit/class_fields_data.h"

#include <utility>

#include "toolkit/drune_log.h"
#include "toolkit/introspection_extensions.h"

namespace cf {

// Defined here rather than in the header, so that the GetValue template can report a mismatch
// without the header including the log.
void detail::LogTypeMismatch(const std::string& declared, const std::string& requested) {
  DruneLog::LogError(DruneLog::LogSource::Shop, "Data is of type \"" + declared +
                                                    "\" and the requested type is \"" + requested +
                                                    "\"... returning default(" + declared + ")");
}

void ClassFieldsData::Describe(TypeBuilder<ClassFieldsData>& type) {
  // These strings, not the member names, identify the fields in the record, so changing one breaks
  // the match with text written under the former name.
  type.Named("Drune.Reflection.ClassFieldsData")
      .Field("name", &ClassFieldsData::name)
      .Field("_int", &ClassFieldsData::intValue)
      .Field("_float", &ClassFieldsData::floatValue)
      .Field("_double", &ClassFieldsData::doubleValue)
      .Field("_long", &ClassFieldsData::longValue)
      .Field("_uint", &ClassFieldsData::uintValue)
      .Field("_string", &ClassFieldsData::stringValue)
      .Field("_bool", &ClassFieldsData::boolValue)
      .Field("_engineObject", &ClassFieldsData::engineObject)
      .Field("_vector2", &ClassFieldsData::vector2)
      .Field("_vector3", &ClassFieldsData::vector3)
      .Field("_enum", &ClassFieldsData::enumValue)
      .Field("_type", &ClassFieldsData::typeName);
}

ClassFieldsData::ClassFieldsData(std::string fieldName, BoxedValue value, const ValueType* type)
    : name(std::move(fieldName)) {
  // The type goes first: without a declared type SetValue returns before it fills a slot.
  SetType(type);
  SetValue(std::move(value));
}

// Keeps the pointer, so the ValueType must outlive this object, and keeps the name in step with
// it. Slots stay as they are; call SetValue afterwards to fill the one for the new type.
void ClassFieldsData::SetType(const ValueType* type) {
  declared = type;
  typeName = type ? ValueTypeName(*type) : std::string();
}

namespace {

/// Copies the value into `slot` when it is a V.
template <class V>
bool Fill(const BoxedValue& value, V& slot) {
  // As compares exact C++ types, so an int64_t is not narrowed into the int32_t slot.
  const V* held = value.As<V>();
  if (held) slot = *held;
  return held != nullptr;
}

bool IsEngineObject(const ValueType& type) {
  const TypeInfo* reflected = type.Reflected();
  // Records have a TypeInfo too, so the kind has to be checked as well.
  return reflected && reflected->GetKind() == TypeInfo::Kind::Object;
}

/// Hears the id of the object that a reference names, as a copy of it asks for it.
struct ReferenceReader final : CopyContext {
  ObjectId Remap(ObjectId original) override {
    // Returning the id unchanged lets the copy go on naming the same object.
    id = original;
    return original;
  }
  ObjectId id;
};

/// The object that the reference `value` (of any object type) names.
Ref<Object> ReferencedObject(const ValueType& type, const void* value) {
  // The reference's C++ type is unknown here, so a throwaway copy is made just to have Copy pass
  // the id to Remap. The id is then resolved among the current objects; without one the result is
  // null.
  ReferenceReader reader;
  const std::shared_ptr<void> scratch = type.New();
  type.Copy(scratch.get(), value, reader);
  return Ref<Object>(reader.id ? detail::CurrentObjects().Resolve(reader.id) : nullptr);
}

}  // namespace

// The box is replaced first, so it holds the new value even when no slot is filled. Slots of other
// types are not cleared and may hold earlier values.
void ClassFieldsData::SetValue(BoxedValue val) {
  otherTypes = std::move(val);
  if (!declared || !otherTypes.HasValue()) return;
  const ValueType& type = *declared;
  if (otherTypes.Type()->CppType() != type.CppType()) return;  // not of the declared type
  // The chain stops at the first match, and as the box has one C++ type, at most one slot is
  // written.
  const bool filled = Fill(otherTypes, intValue) || Fill(otherTypes, floatValue) ||
                      Fill(otherTypes, doubleValue) || Fill(otherTypes, longValue) ||
                      Fill(otherTypes, uintValue) || Fill(otherTypes, stringValue) ||
                      Fill(otherTypes, boolValue);
  if (filled || IsList(&type)) return;
  if (IsEngineObject(type)) {
    engineObject = ReferencedObject(type, otherTypes.Data());
    return;
  }
  if (Fill(otherTypes, vector2) || Fill(otherTypes, vector3)) return;
  if (type.IsEnumeration()) {
    // Enumerations are stored as their number: read it through their JSON form.
    WriteContext names;
    const JSONPtr written = type.Write(otherTypes.Data(), names);
    if (written && written->IsNumber()) {
      enumValue = written->AsLong();
    } else if (const EnumInfo* info = FindCurrentEnumInfo(type.CppType()); info && written) {
      // The JSON holds text instead of a number: a name the enumeration does not know gives 0, and
      // without enumeration information enumValue keeps its former number.
      enumValue = info->ValueOf(written->Value()).value_or(0);
    }
  }
}

BoxedValue ClassFieldsData::GetValue() const {
  // Without a declared type no slot can be chosen.
  if (!declared) return otherTypes;
  const std::type_index type = declared->CppType();
  // A new box is made from the slot, so a direct change to a member such as intValue shows in the
  // result.
  if (type == typeid(int32_t)) return BoxedValue::Of(intValue);
  if (type == typeid(float)) return BoxedValue::Of(floatValue);
  if (type == typeid(double)) return BoxedValue::Of(doubleValue);
  if (type == typeid(int64_t)) return BoxedValue::Of(longValue);
  if (type == typeid(uint32_t)) return BoxedValue::Of(uintValue);
  if (type == typeid(std::string)) return BoxedValue::Of(stringValue);
  if (type == typeid(bool)) return BoxedValue::Of(boolValue);
  if (type == typeid(glm::vec2)) return BoxedValue::Of(vector2);
  if (type == typeid(glm::vec3)) return BoxedValue::Of(vector3);
  return otherTypes;
}

std::string ClassFieldsData::ToString() const {
  // "Game.Items.Sword" is cut to "Sword", while a name without a dot, such as "int32", stays
  // whole.
  const size_t dot = typeName.rfind('.');
  const std::string simple = dot == std::string::npos ? typeName : typeName.substr(dot + 1);
  const BoxedValue value = GetValue();
  return simple + " " + name + " = " + (value.HasValue() ? value.ToString() : "null");
}

bool ClassFieldsData::IsList(const ValueType* type) {
  return IntrospectionExtensions::IsList(type);
}

const TypeInfo* ClassFieldsData::Type() const {
  // Goes by the name rather than the declared pointer, so it also works on a record read back from
  // text.
  return IntrospectionExtensions::GetTypeFromString(typeName);
}

}  // namespace cf
