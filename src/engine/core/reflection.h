#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/object.h"

namespace cf {

class TypeInfo;
class TypeRegistry;
class ValueType;

/// A fault in authored content, with the file and the place in it.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, SourcePosition where, const std::string& message);
  std::string file;
  SourcePosition where;
  std::string message;  ///< Without the file and place.
};

/// What reading a value needs beyond the JSON: names of objects and assets resolved, and faults
/// reported with their place. The scene loader provides one.
class ReadContext {
 public:
  explicit ReadContext(TypeRegistry& types) : types(types) {}
  virtual ~ReadContext() = default;

  /// The object or asset that `name` names, as a `wanted`; throws ContentError when there is none.
  virtual Ref<Object> ResolveReference(const JSONNode& name, const TypeInfo& wanted);
  /// Throws a ContentError at `at`.
  [[noreturn]] virtual void Fail(const JSONNode& at, const std::string& message);

  TypeRegistry& types;
  /// Whether record keys that name no field are skipped instead of refused: saved records, which
  /// an older or newer build may have written.
  bool skipUnknownFields = false;
};

/// What writing a value needs: how to name a referenced object.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  /// The name under which `object` is written; null writes it as JSON null.
  virtual JSONPtr NameReference(Object* object);
};

/// What copying a value needs: references into the copied hierarchy are redirected to the copy.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  virtual ObjectId Remap(ObjectId original) { return original; }
};

/// How one C++ value type reads from content, writes and copies.
class ValueType {
 public:
  virtual ~ValueType() = default;
  virtual std::string Name() const = 0;
  virtual void Read(void* value, const JSONNode& json, ReadContext& context) const = 0;
  virtual JSONPtr Write(const void* value, WriteContext& context) const = 0;
  virtual void Copy(void* to, const void* from, CopyContext& context) const = 0;
  /// Storage for one value, for method arguments held by bound events.
  virtual std::shared_ptr<void> New() const = 0;
  /// The reflected type, for records and references; null for plain values.
  virtual const TypeInfo* Reflected() const { return nullptr; }
  /// The type of the elements of a list (std::vector); null for every other value.
  virtual const ValueType* ListElement() const { return nullptr; }
  virtual bool IsEnumeration() const { return false; }
  virtual std::type_index CppType() const = 0;
};

template <class V>
const ValueType& ValueTypeOf();

/// One reflected field: a name, a value type and where it lies in its owner.
struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  std::function<void*(void*)> address;  ///< From the declaring type's pointer to the field.
  std::vector<std::any> markers;

  template <class M>
  const M* Marker() const {
    for (const std::any& marker : markers)
      if (const M* found = std::any_cast<M>(&marker)) return found;
    return nullptr;
  }
  void* In(void* owner) const { return address(owner); }
};

/// One reflected method. Arguments are pointers to values of exactly the parameter types.
struct MethodInfo {
  std::string name;
  std::vector<const ValueType*> parameters;
  const ValueType* result = nullptr;  ///< Null for void.
  std::function<std::shared_ptr<void>(void* owner, std::span<void* const> arguments)> invoke;
  std::vector<std::any> markers;

  template <class M>
  const M* Marker() const {
    for (const std::any& marker : markers)
      if (const M* found = std::any_cast<M>(&marker)) return found;
    return nullptr;
  }
};

/// The reflected description of one C++ type, listed once in its `Describe` function.
class TypeInfo {
 public:
  enum class Kind { Object, Record };

  const std::string& FullName() const { return fullName; }
  /// The last dot-separated part of the full name.
  std::string_view SimpleName() const;
  const TypeInfo* Base() const { return base; }
  std::type_index CppType() const { return cppType; }
  Kind GetKind() const { return kind; }

  bool IsA(const TypeInfo& other) const;
  template <class M>
  bool HasMarker(bool inherited = true) const {
    for (const TypeInfo* type = this; type; type = inherited ? type->base : nullptr)
      for (const std::any& marker : type->markers)
        if (std::any_cast<M>(&marker)) return true;
    return false;
  }
  /// The type's own marker of type M (not inherited), or null.
  template <class M>
  const M* Marker() const {
    for (const std::any& marker : markers)
      if (const M* found = std::any_cast<M>(&marker)) return found;
    return nullptr;
  }
  /// Abstract bases other than `Base()` under which the type may be found, in listed order.
  const std::vector<const TypeInfo*>& Interfaces() const { return interfaces; }

  /// Fields of the whole chain, base first, each with its declaring type.
  template <class F>
  void ForEachField(F&& visit) const {
    if (base) base->ForEachField(visit);
    for (const FieldInfo& field : fields) visit(*this, field);
  }
  const std::vector<FieldInfo>& OwnFields() const { return fields; }
  const FieldInfo* FindField(std::string_view name, const TypeInfo** declaredBy = nullptr) const;
  const MethodInfo* FindMethod(std::string_view name, const TypeInfo** declaredBy = nullptr) const;
  template <class F>
  void ForEachMethod(F&& visit) const {
    if (base) base->ForEachMethod(visit);
    for (const MethodInfo& method : methods) visit(*this, method);
  }

  /// Converts a pointer to this type into a pointer to `to`, a base or interface of it; null when
  /// `to` is neither.
  void* Upcast(void* pointer, const TypeInfo& to) const;

  /// Execution order of components: lower runs first; inherited unless the type sets its own.
  int ExecutionOrder() const;

  bool IsConstructible() const { return static_cast<bool>(construct); }
  /// Neither a record that can be made by default construction nor an engine object that can be
  /// made: an abstract base or an interface.
  bool IsAbstract() const { return !construct && !newObject; }
  /// A new default-constructed instance, owned by the caller, as a pointer to this type.
  std::shared_ptr<void> Construct() const;
  /// A new engine object of this type (Kind::Object only); null for abstract types.
  std::unique_ptr<Object> NewObject() const;
  /// A pointer to this type for an engine object of it.
  void* FromObject(Object& object) const { return fromObject(&object); }

  /// Engine callbacks that the type leaves empty, found out as they are first called.
  mutable uint32_t emptyCallbacks = 0;

 private:
  template <class T>
  friend class TypeBuilder;
  friend class TypeRegistry;

  std::string fullName;
  std::type_index cppType = typeid(void);
  Kind kind = Kind::Record;
  const TypeInfo* base = nullptr;
  std::function<void*(void*)> toBase;
  std::vector<const TypeInfo*> interfaces;
  std::vector<std::function<void*(void*)>> toInterfaces;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<std::any> markers;
  std::optional<int> executionOrder;
  std::function<std::shared_ptr<void>()> construct;
  std::function<std::unique_ptr<Object>()> newObject;
  std::function<void*(Object*)> fromObject;
};

/// The names of one enumeration's values, for content and the inspector.
class EnumInfo {
 public:
  const std::string& FullName() const { return fullName; }
  const std::vector<std::pair<std::string, int64_t>>& Values() const { return values; }
  const std::string* NameOf(int64_t value) const;
  std::optional<int64_t> ValueOf(std::string_view name) const;

 private:
  friend class TypeRegistry;
  template <class E>
  friend class EnumBuilder;
  std::string fullName;
  std::vector<std::pair<std::string, int64_t>> values;
};

template <class E>
class EnumBuilder {
 public:
  explicit EnumBuilder(EnumInfo& info) : info(info) {}
  EnumBuilder& Value(std::string name, E value) {
    info.values.emplace_back(std::move(name), static_cast<int64_t>(value));
    return *this;
  }

 private:
  EnumInfo& info;
};

/// Describes a type: its name, base, fields, methods and markers. A type's `Describe` is handed
/// one.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info, TypeRegistry& registry) : info(info), registry(registry) {}

  TypeBuilder& Named(std::string fullName);

  template <class B>
  TypeBuilder& Base();

  template <class I>
  TypeBuilder& Implements();

  template <class... Markers>
  TypeBuilder& Mark(Markers... markers) {
    (info.markers.emplace_back(std::move(markers)), ...);
    return *this;
  }

  TypeBuilder& ExecutionOrder(int order) {
    info.executionOrder = order;
    return *this;
  }

  /// A field of T (or of one of its bases), with optional markers.
  template <class C, class M, class... Markers>
  TypeBuilder& Field(std::string name, M C::*member, Markers... markers) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo field;
    field.name = std::move(name);
    field.type = &ValueTypeOf<M>();
    field.address = [member](void* owner) -> void* {
      return &(static_cast<C*>(static_cast<T*>(owner))->*member);
    };
    (field.markers.emplace_back(std::move(markers)), ...);
    info.fields.push_back(std::move(field));
    return *this;
  }

  template <class C, class R, class... P, class... Markers>
  TypeBuilder& Method(std::string name, R (C::*method)(P...), Markers... markers) {
    return AddMethod<R, P...>(
        std::move(name),
        [method](void* owner, auto&&... args) -> decltype(auto) {
          return (static_cast<C*>(static_cast<T*>(owner))->*method)(args...);
        },
        markers...);
  }

  template <class C, class R, class... P, class... Markers>
  TypeBuilder& Method(std::string name, R (C::*method)(P...) const, Markers... markers) {
    return AddMethod<R, P...>(
        std::move(name),
        [method](void* owner, auto&&... args) -> decltype(auto) {
          return (static_cast<const C*>(static_cast<T*>(owner))->*method)(args...);
        },
        markers...);
  }

 private:
  template <class R, class... P, class Call, class... Markers>
  TypeBuilder& AddMethod(std::string name, Call call, Markers... markers) {
    MethodInfo method;
    method.name = std::move(name);
    method.parameters = {&ValueTypeOf<std::decay_t<P>>()...};
    if constexpr (!std::is_void_v<R>) method.result = &ValueTypeOf<std::decay_t<R>>();
    method.invoke = [call](void* owner, std::span<void* const> arguments) -> std::shared_ptr<void> {
      return Invoke<R, P...>(call, owner, arguments, std::index_sequence_for<P...>{});
    };
    (method.markers.emplace_back(std::move(markers)), ...);
    info.methods.push_back(std::move(method));
    return *this;
  }

  template <class R, class... P, class Call, size_t... I>
  static std::shared_ptr<void> Invoke(const Call& call, void* owner,
                                      std::span<void* const> arguments, std::index_sequence<I...>) {
    if (arguments.size() != sizeof...(P)) throw std::invalid_argument("wrong number of arguments");
    if constexpr (std::is_void_v<R>) {
      call(owner, *static_cast<std::decay_t<P>*>(arguments[I])...);
      return nullptr;
    } else {
      return std::make_shared<std::decay_t<R>>(
          call(owner, *static_cast<std::decay_t<P>*>(arguments[I])...));
    }
  }

  TypeInfo& info;
  TypeRegistry& registry;
};

template <class T>
concept Described = requires(TypeBuilder<T>& builder) {
  T::Describe(builder);
};

/// Every reflected type and enumeration of one engine, by C++ type and by full name. Each library
/// registers its own types in its one `RegisterTypes` function.
class TypeRegistry {
 public:
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  /// Registers T (once; a second call returns the same description).
  template <Described T>
  const TypeInfo& Register();

  template <class E>
  EnumBuilder<E> Enum(std::string fullName) {
    auto info = std::make_unique<EnumInfo>();
    info->fullName = std::move(fullName);
    EnumInfo& added = *info;
    enums[std::type_index(typeid(E))] = std::move(info);
    return EnumBuilder<E>(added);
  }

  /// T's description; T is registered first when it is not yet.
  template <class T>
  const TypeInfo& Get() {
    if (const TypeInfo* found = Find(std::type_index(typeid(T)))) return *found;
    if constexpr (Described<T>)
      return Register<T>();
    else
      throw std::logic_error(std::string("type is not reflected: ") + typeid(T).name());
  }

  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* Find(std::string_view fullName) const;
  const EnumInfo* FindEnum(std::type_index type) const;

  /// Every registered type in registration order.
  const std::vector<std::unique_ptr<TypeInfo>>& All() const { return types; }

 private:
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums;
};

// ---------------------------------------------------------------------------------------------
// Implementation of the templates above.

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Named(std::string fullName) {
  info.fullName = std::move(fullName);
  return *this;
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T>);
  info.base = &registry.template Get<B>();
  info.toBase = [](void* pointer) -> void* { return static_cast<B*>(static_cast<T*>(pointer)); };
  return *this;
}

template <class T>
template <class I>
TypeBuilder<T>& TypeBuilder<T>::Implements() {
  static_assert(std::is_base_of_v<I, T>);
  info.interfaces.push_back(&registry.template Get<I>());
  info.toInterfaces.push_back(
      [](void* pointer) -> void* { return static_cast<I*>(static_cast<T*>(pointer)); });
  return *this;
}

template <Described T>
const TypeInfo& TypeRegistry::Register() {
  if (const TypeInfo* found = Find(std::type_index(typeid(T)))) return *found;
  auto owned = std::make_unique<TypeInfo>();
  TypeInfo& info = *owned;
  info.cppType = std::type_index(typeid(T));
  byType[info.cppType] = &info;  // early, so that a field of the type's own type resolves
  types.push_back(std::move(owned));
  if constexpr (std::is_base_of_v<Object, T>) {
    info.kind = TypeInfo::Kind::Object;
    info.fromObject = [](Object* object) -> void* { return static_cast<T*>(object); };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.newObject = [] { return std::unique_ptr<Object>(new T()); };
  } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.construct = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
  }
  TypeBuilder<T> builder(info, *this);
  T::Describe(builder);
  if (info.fullName.empty())
    throw std::logic_error(std::string("a reflected type has no name: ") + typeid(T).name());
  if (Find(info.fullName)) throw std::logic_error("two reflected types are named " + info.fullName);
  byName.emplace(info.fullName, &info);
  return info;
}

}  // namespace cf

#include "engine/core/value_types.h"
