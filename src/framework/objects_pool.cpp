/*
 * Keeps copies of template objects and lends them out again and again. Add files each copy twice,
 * by template for GetAvailable and by type for Take, and activeObjects lists those handed out; a
 * copy's state tells whether it is free. Recycle and SetAllAvailable bring copies back, and
 * GetAvailable may grow a pool through Add when none is free. When a template is gone, its idle
 * copies are destroyed in the late update and the others as they come back. A state change may
 * call back into the pool, so lists can change across SetState.
 */
#include "framework/objects_pool.h"

#include <fmt/format.h>

#include <algorithm>

#include "startup/injection.h"

namespace cf {

void PoolDescriptor::Describe(TypeBuilder<PoolDescriptor>& type) {
  type.Named("Framework.Utils.PoolDescriptor")
      .Field("pO", &PoolDescriptor::pO)
      .Field("count", &PoolDescriptor::count)
      .Field("parent", &PoolDescriptor::parent)
      .Field("limit", &PoolDescriptor::limit);
}

void ObjectsPool::Describe(TypeBuilder<ObjectsPool>& type) {
  type.Named("Framework.Utils.ObjectsPool")
      .Base<Component>()
      .Field("pools", &ObjectsPool::pools)
      .Field("defaultParent", &ObjectsPool::defaultParent)
      .Method("SetAllAvailable",
              static_cast<void (ObjectsPool::*)()>(&ObjectsPool::SetAllAvailable))
      .Method("Clean", &ObjectsPool::Clean);
}

void ObjectsPool::OnCreate() {
  for (const PoolDescriptor& descriptor : pools) {
    PoolableObject* source = descriptor.pO.Get();
    if (!source) continue;
    auto filed = std::find_if(templateToPoolDesc.begin(), templateToPoolDesc.end(),
                              [&](const auto& entry) { return entry.first == source->Id(); });
    if (filed != templateToPoolDesc.end())
      filed->second = descriptor;
    else
      templateToPoolDesc.emplace_back(source->Id(), descriptor);
    Add(*source, descriptor.count, descriptor.limit, descriptor.parent);
  }
}

// Compares object ids. The pointer goes into a vector and is valid only until templateToPool
// changes.
ObjectsPool::TemplateList* ObjectsPool::FindTemplate(const PoolableObject& source) {
  for (TemplateList& list : templateToPool)
    if (list.source.Id() == source.Id()) return &list;
  return nullptr;
}

const ObjectsPool::TemplateList* ObjectsPool::FindTemplate(const PoolableObject& source) const {
  return const_cast<ObjectsPool*>(this)->FindTemplate(source);
}

// Compares type descriptions by address, so only the exact type matches; asking for a base type
// does not find copies of a derived one.
ObjectsPool::TypeList* ObjectsPool::FindType(const TypeInfo& type) {
  for (TypeList& list : hashToPool)
    if (list.type == &type) return &list;
  return nullptr;
}

const PoolDescriptor* ObjectsPool::Descriptor(const PoolableObject& source) const {
  for (const auto& [id, descriptor] : templateToPoolDesc)
    if (id == source.Id()) return &descriptor;
  return nullptr;
}

// Makes room for every filed copy being out at once, so that handing out need not reallocate the
// list.
void ObjectsPool::ReserveActive() {
  size_t total = 0;
  for (const TypeList& list : hashToPool) total += list.items.size();
  activeObjects.reserve(total);
}

bool ObjectsPool::Add(PoolableObject& source, int count, int limit, Ref<Transform> parent) {
  // The template is filed even when no copy follows, so the lookups below find its list.
  if (!FindTemplate(source))
    templateToPool.push_back(TemplateList{Ref<PoolableObject>(source), {}});
  // A negative limit means none. The limit is compared with the copies already filed, before new
  // ones are made.
  if (limit >= 0 && FindTemplate(source)->items.size() >= static_cast<size_t>(limit)) return false;
  if (count <= 0) return true;
  const std::string name = source.Owner().Name();
  Ref<Transform> under = parent ? parent : defaultParent;
  for (int i = 0; i < count; ++i) {
    Ref<PoolableObject> copy = Framework::IOC::ComponentExtensions::Instantiate(source, under);
    if (!copy) continue;
    const TypeInfo& type = copy->Type();
    TypeList* byType = FindType(type);
    if (!byType) byType = &hashToPool.emplace_back(TypeList{&type, {}});
    byType->items.push_back(copy);
    // Looked up afresh for each copy, because a pointer kept from before would dangle if
    // templateToPool grew in between.
    TemplateList& byTemplate = *FindTemplate(source);
    // The number is the count of copies filed before this one: the first two copies of "Bolt" are
    // "Bolt_0" and "Bolt_1".
    copy->Owner().SetName(fmt::format("{}_{}", name, byTemplate.items.size()));
    byTemplate.items.push_back(copy);
    copy->pool = Ref<ObjectsPool>(this);
    copy->source = Ref<PoolableObject>(source);
    // Comes last, so that code run by the state change finds the copy filed and its pool and
    // source set.
    copy->SetState(PoolObjectState::AVAILABLE);
  }
  ReserveActive();
  return true;
}

Ref<PoolableObject> ObjectsPool::HandOut(PoolableObject& item) {
  Ref<PoolableObject> handed(item);
  // Listed before the state change, so that an item recycled from within that change is found in
  // the list and taken out.
  activeObjects.push_back(handed);
  item.SetState(PoolObjectState::IN_USE);
  return handed;
}

Ref<PoolableObject> ObjectsPool::GetAvailable(PoolableObject& source, bool expand, int limit) {
  if (TemplateList* list = FindTemplate(source))
    for (const Ref<PoolableObject>& item : list->items)
      if (PoolableObject* live = item.Get(); live && live->State() == PoolObjectState::AVAILABLE)
        return HandOut(*live);
  if (!expand) return nullptr;
  Ref<Transform> parent;
  if (const PoolDescriptor* descriptor = Descriptor(source)) {
    parent = descriptor->parent;
    // Only -1 stands for the descriptor's limit; another negative number means no limit at all.
    if (limit == -1) limit = descriptor->limit;
  }
  if (!Add(source, 1, limit, parent)) return nullptr;
  // Searches again for the copy just made. With expand off, the call cannot recurse further.
  return GetAvailable(source, false, limit);
}

// Unlike GetAvailable, this does not grow the pool: with no free copy of the type the result is
// unset.
Ref<PoolableObject> ObjectsPool::Take(const TypeInfo& type) {
  // Until the end of the frame's sweep, the idle copies of a template that went this frame are
  // still filed by type.
  if (TypeList* list = FindType(type))
    for (const Ref<PoolableObject>& item : list->items)
      if (PoolableObject* live = item.Get();
          live && live->State() == PoolObjectState::AVAILABLE && !TemplateGone(*live))
        return HandOut(*live);
  return nullptr;
}

void ObjectsPool::MakeAvailable(const std::vector<Ref<PoolableObject>>& items) {
  // By index, and no step forward when the item left the list: a state change may reach Remove,
  // and a retired copy leaves every list.
  for (size_t i = 0; i < items.size();) {
    // A copy of the reference, since the slot in the list may hold the next item once this one is
    // removed.
    Ref<PoolableObject> item = items[i];
    if (PoolableObject* live = item.Get()) {
      if (TemplateGone(*live)) {
        Retire(*live);
      } else {
        live->SetState(PoolObjectState::AVAILABLE);
        std::erase(activeObjects, item);
      }
    }
    if (i < items.size() && items[i] == item) ++i;
  }
}

void ObjectsPool::SetAllAvailable() {
  // The type lists also reach copies whose template list RemoveTemplate has emptied.
  for (size_t i = 0; i < hashToPool.size(); ++i) MakeAvailable(hashToPool[i].items);
  for (size_t i = 0; i < templateToPool.size(); ++i) MakeAvailable(templateToPool[i].items);
}

void ObjectsPool::SetAllAvailable(const PoolableObject& source) {
  if (TemplateList* list = FindTemplate(source)) MakeAvailable(list->items);
}

std::vector<Ref<PoolableObject>> ObjectsPool::GetAllInUse(const PoolableObject& source) const {
  std::vector<Ref<PoolableObject>> inUse;
  if (const TemplateList* list = FindTemplate(source))
    for (const Ref<PoolableObject>& item : list->items)
      if (item && item->State() == PoolObjectState::IN_USE) inUse.push_back(item);
  return inUse;
}

bool ObjectsPool::Recycle(PoolableObject& item) {
  const Ref<PoolableObject> ref(item);
  const auto found = std::find(activeObjects.begin(), activeObjects.end(), ref);
  // Noted before Retire, which takes the item out of activeObjects itself.
  const bool wasActive = found != activeObjects.end();
  if (TemplateGone(item)) {
    Retire(item);
    return wasActive;
  }
  // Erased before the state change, which may alter activeObjects and make the iterator invalid.
  if (wasActive) activeObjects.erase(found);
  item.SetState(PoolObjectState::AVAILABLE);
  return wasActive;
}

bool ObjectsPool::TemplateGone(const PoolableObject& item) {
  // A reference keeps its id after its object is gone. An id that no longer resolves means a lost
  // template, while a zero id means that none was set.
  return item.source.Id() && !item.source;
}

void ObjectsPool::Retire(PoolableObject& item) {
  Remove(item);
  item.pool = nullptr;  // out of every list already: its destroy handler has nothing to do
  item.SetState(PoolObjectState::AVAILABLE);
  // An object already marked for destruction is not destroyed a second time.
  if (SceneObject* object = item.OwnerRef().Get(); object && object->IsAlive())
    World::Current().Destroy(*object);
}

void ObjectsPool::OnLateUpdate() { DropGoneTemplates(); }

void ObjectsPool::DropGoneTemplates() {
  const size_t before = templateToPool.size();
  std::erase_if(templateToPool, [](const TemplateList& list) { return !list.source; });
  // Nothing went since the last sweep, so the copies need no scan this frame.
  if (templateToPool.size() == before) return;
  Engine& engine = Engine::Current();
  std::erase_if(templateToPoolDesc,
                [&](const auto& entry) { return !engine.Objects().Resolve(entry.first); });
  // Every copy is filed by type, also those whose template list was emptied by RemoveTemplate.
  // Copies still out stay filed until they come back. Marking an object for destruction runs no
  // callback, so nothing edits these lists meanwhile.
  World& world = World::Current();
  for (TypeList& list : hashToPool)
    std::erase_if(list.items, [&](const Ref<PoolableObject>& item) {
      PoolableObject* live = item.Get();
      if (!live) return true;
      if (live->State() != PoolObjectState::AVAILABLE || !TemplateGone(*live)) return false;
      live->pool = nullptr;
      if (SceneObject* object = live->OwnerRef().Get(); object && object->IsAlive())
        world.Destroy(*object);
      return true;
    });
}

void ObjectsPool::Remove(const PoolableObject& item) {
  // The cast serves only to build a reference to compare with; the item is not changed.
  const Ref<PoolableObject> ref(const_cast<PoolableObject&>(item));
  std::erase(activeObjects, ref);
  for (TemplateList& list : templateToPool) std::erase(list.items, ref);
  for (TypeList& list : hashToPool) std::erase(list.items, ref);
}

void ObjectsPool::RemoveTemplate(const PoolableObject& source) {
  // The list's entry stays and the copies live on, filed by type: Take can still hand them out,
  // GetAvailable no longer finds them, and the numbering of new copies starts again at 0.
  if (TemplateList* list = FindTemplate(source)) list->items.clear();
}

void ObjectsPool::Clean() {
  World& world = World::Current();
  auto destroy = [&](const std::vector<Ref<PoolableObject>>& items) {
    for (const Ref<PoolableObject>& item : items)
      if (PoolableObject* live = item.Get())
        if (SceneObject* object = live->OwnerRef().Get(); object && object->IsAlive())
          world.Destroy(*object);
  };
  // A copy usually stands in both filings, and the IsAlive test skips it on the second pass.
  for (const TypeList& list : hashToPool) destroy(list.items);
  for (const TemplateList& list : templateToPool) destroy(list.items);
  hashToPool.clear();
  // The descriptors are kept, so a later GetAvailable still finds the parent and limit when it
  // fills the pool anew.
  templateToPool.clear();
}

}  // namespace cf
