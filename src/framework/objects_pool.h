#pragma once

#include <vector>

#include "framework/poolable_object.h"
#include "startup/framework_singleton.h"

namespace cf {

/// A pre-fill entry of the pool, authored in scene data.
struct PoolDescriptor {
  static void Describe(TypeBuilder<PoolDescriptor>& type);
  Ref<PoolableObject> pO;  ///< The template.
  int32_t count = 0;       ///< Copies made when the pool is created.
  Ref<Transform> parent;   ///< Parent of the copies; may be empty.
  int32_t limit = -1;      ///< Most copies of the template; any negative value: no limit.
};

/// The game's one pool of scene objects that come and go many times (flames, splashes, coin
/// pop-ups): it keeps the copies made of each template, hands out the earliest-made idle copy,
/// grows on demand up to a limit and takes copies back when their users release them. Copies are
/// made up front from the pre-fill list; handing one out and taking it back allocates nothing.
/// A template may go before the pool (with its city, or its building): once a frame the pool
/// drops the lists of templates that are gone and destroys their idle copies; a copy of such a
/// template that is still in use is destroyed when it comes back, and never handed out again.
/// Main thread only.
class ObjectsPool final : public Framework::Utils::Singleton<ObjectsPool> {
 public:
  static void Describe(TypeBuilder<ObjectsPool>& type);

  /// Makes `count` copies of `source` (injected, under `parent`, else the default parent, else
  /// at the scene's root), named "<template>_<n>", idle. False when the template already has
  /// `limit` copies or more (tested once, before any copy).
  bool Add(PoolableObject& source, int count, int limit = -1, Ref<Transform> parent = nullptr);
  /// Hands out the first idle copy of `source`, growing by one copy when `expand` is set (with
  /// the template's pre-fill parent and, when `limit` is -1, its limit). Null when none.
  Ref<PoolableObject> GetAvailable(PoolableObject& source, bool expand = true, int limit = -1);
  template <class T>
  Ref<T> GetAvailable(PoolableObject& source, bool expand = true, int limit = -1) {
    return GetAvailable(source, expand, limit).template As<T>();
  }
  /// Hands out the first idle copy whose type is exactly T; never grows.
  template <class T>
  Ref<T> GetAvailable() {
    return Take(Types().Get<T>()).template As<T>();
  }
  bool Has(const PoolableObject& source) const { return FindTemplate(source) != nullptr; }

  /// Takes every item back, directly to AVAILABLE (a copy whose template is gone is destroyed).
  void SetAllAvailable();
  void SetAllAvailable(const PoolableObject& source);
  template <class T>
  void SetAllAvailable() {
    if (TypeList* list = FindType(Types().Get<T>())) MakeAvailable(list->items);
  }

  /// The copies of `source` in use, in creation order.
  std::vector<Ref<PoolableObject>> GetAllInUse(const PoolableObject& source) const;
  /// The items of exactly type T in use, in creation order.
  template <class T>
  std::vector<Ref<T>> GetAllInUse() {
    std::vector<Ref<T>> inUse;
    if (TypeList* list = FindType(Types().Get<T>()))
      for (const Ref<PoolableObject>& item : list->items)
        if (item && item->State() == PoolObjectState::IN_USE)
          inUse.push_back(item.template As<T>());
    return inUse;
  }

  /// Takes one item back; whether it was handed out. A copy whose template is gone leaves the
  /// pool and is destroyed.
  bool Recycle(PoolableObject& item);
  /// Forgets the item everywhere.
  void Remove(const PoolableObject& item);
  /// Empties the template's list; its copies stay filed by type and are not destroyed.
  void RemoveTemplate(const PoolableObject& source);
  /// Destroys every pooled object and empties both look-ups.
  void Clean();

  /// Items handed out and not yet taken back, in hand-out order.
  const std::vector<Ref<PoolableObject>>& ActiveObjects() const { return activeObjects; }

  std::vector<PoolDescriptor> pools;  ///< The pre-fill list.
  Ref<Transform> defaultParent;

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  struct TemplateList {
    Ref<PoolableObject> source;
    std::vector<Ref<PoolableObject>> items;  ///< In creation order.
  };
  struct TypeList {
    const TypeInfo* type = nullptr;
    std::vector<Ref<PoolableObject>> items;
  };

  static TypeRegistry& Types() { return Engine::Current().Types(); }
  TemplateList* FindTemplate(const PoolableObject& source);
  const TemplateList* FindTemplate(const PoolableObject& source) const;
  TypeList* FindType(const TypeInfo& type);
  const PoolDescriptor* Descriptor(const PoolableObject& source) const;
  /// Hands out `item`: into activeObjects, then IN_USE.
  Ref<PoolableObject> HandOut(PoolableObject& item);
  Ref<PoolableObject> Take(const TypeInfo& type);
  void MakeAvailable(const std::vector<Ref<PoolableObject>>& items);
  void ReserveActive();
  /// Whether `item` was made from a template that no longer exists.
  static bool TemplateGone(const PoolableObject& item);
  /// Drops the lists and descriptors of templates that no longer exist, and destroys their idle
  /// copies.
  void DropGoneTemplates();
  /// Takes a copy of a gone template out of the pool, switches it off and destroys its object.
  void Retire(PoolableObject& item);

  std::vector<TypeList> hashToPool;
  std::vector<TemplateList> templateToPool;
  std::vector<std::pair<ObjectId, PoolDescriptor>> templateToPoolDesc;
  std::vector<Ref<PoolableObject>> activeObjects;
};

}  // namespace cf
