#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace cf {

class TypeInfo;
template <class T>
class TypeBuilder;

/// Names one engine object: a slot of the object table and the generation of the object that
/// held it. A generation is never reused within a process, so an id of a destroyed object never
/// names another one.
struct ObjectId {
  uint32_t slot = 0;
  uint64_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

/// Thrown when a Ref to a destroyed (or never set) object is used.
class DestroyedObjectError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

/// Base of everything the engine owns and hands out by Ref: scene objects, components, assets.
class Object {
 public:
  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  static void Describe(TypeBuilder<Object>& type);

  const std::string& Name() const { return name; }
  void SetName(std::string newName) { name = std::move(newName); }
  ObjectId Id() const { return id; }
  /// The reflected type; every engine object has one.
  const TypeInfo& Type() const { return *type; }
  /// False once destruction was asked for, though the object lives to the end of the frame.
  bool IsAlive() const { return !destroyRequested; }

 private:
  friend class ObjectTable;
  ObjectId id;
  const TypeInfo* type = nullptr;
  std::string name;
  bool destroyRequested = false;
};

/// The objects of one engine, by slot. Main thread only.
class ObjectTable {
 public:
  explicit ObjectTable(uint64_t firstGeneration);
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  /// Takes ownership and gives the object its id and type.
  Object& Adopt(std::unique_ptr<Object> object, const TypeInfo& type);
  /// The live object with this id, or null.
  Object* Resolve(ObjectId id) const;
  /// Marks the object as going; the owner removes it later with Remove.
  void RequestDestroy(Object& object) { object.destroyRequested = true; }
  /// Frees the slot and deletes the object now.
  void Remove(ObjectId id);
  /// Removes every object, one at a time, so that they may look each other up while they go.
  void Clear();
  size_t LiveCount() const { return slots.size() - freeSlots.size(); }

  /// Every live object, in slot order (for searches by type).
  template <class F>
  void ForEach(F&& visit) const {
    for (const Slot& slot : slots)
      if (slot.object) visit(*slot.object);
  }

 private:
  struct Slot {
    std::unique_ptr<Object> object;
    uint64_t generation = 0;
  };
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  uint64_t nextGeneration;
};

namespace detail {
/// The object table of the engine in use on this process (see Engine::Current).
ObjectTable& CurrentObjects();
}  // namespace detail

/// A checked handle to an engine object: a slot and a generation, resolved at each use. A Ref to
/// a destroyed object tests false; dereferencing it throws DestroyedObjectError. Never keep a raw
/// pointer to an engine object across a frame or a wait; keep a Ref.
template <class T>
class Ref {
 public:
  using element_type = T;
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id(object ? object->Id() : ObjectId{}) {}
  Ref(T& object) : id(object.Id()) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : id(other.Id()) {}

  /// The object, or null when it is gone.
  T* Get() const {
    if (!id) return nullptr;
    Object* object = detail::CurrentObjects().Resolve(id);
    return object ? static_cast<T*>(object) : nullptr;
  }
  T& operator*() const { return Checked(); }
  T* operator->() const { return &Checked(); }
  explicit operator bool() const { return Get() != nullptr; }

  /// The same object as a U, when it is one (null otherwise).
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  ObjectId Id() const { return id; }
  void Reset() { id = {}; }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return id == other.Id();
  }
  bool operator==(std::nullptr_t) const { return !*this; }

 private:
  T& Checked() const {
    T* object = Get();
    if (!object)
      throw DestroyedObjectError(id ? "use of a destroyed object" : "use of an unset reference");
    return *object;
  }
  ObjectId id;
};

}  // namespace cf
