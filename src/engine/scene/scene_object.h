#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace cf {

/// Identifies a loaded scene; 0 is none. Objects kept across loads lie in the scene of kept
/// objects, whose build index is -1.
struct SceneId {
  int value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(SceneId, SceneId) = default;
};

/// An object of a scene: a name, a transform, components, an active flag, a layer and a tag.
class SceneObject final : public Object {
 public:
  static void Describe(TypeBuilder<SceneObject>& type);

  Transform& GetTransform() const;
  Ref<Transform> TransformRef() const { return transform; }

  bool IsActiveSelf() const { return activeSelf; }
  bool IsActiveInHierarchy() const;
  void SetActive(bool active);

  int Layer() const { return layer; }
  void SetLayer(int newLayer) { layer = newLayer; }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string newTag) { tag = std::move(newTag); }
  bool CompareTag(std::string_view other) const { return tag == other; }

  SceneId Scene() const { return scene; }
  /// "Root/Child/Grandchild": the names from the scene's root down.
  std::string Path() const;

  /// Adds a component; its creation callbacks run now when the object is active.
  template <class T>
  Ref<T> AddComponent();
  Ref<Component> AddComponent(const TypeInfo& type);

  /// The first component that is a T, or null.
  template <class T>
  Ref<T> GetComponent() const;
  template <class T>
  std::vector<Ref<T>> GetComponents() const;
  /// The first T on this object or a descendant, depth first; inactive objects only when asked.
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
  /// Calls `visit(T&)` for each T that GetComponentsInChildren would list, in its order, without
  /// gathering them: for work done every frame.
  template <class T, class Visit>
  void ForEachComponentInChildren(Visit&& visit, bool includeInactive = false) const {
    VisitComponents<T>(includeInactive, [&](T& match) {
      visit(match);
      return true;
    });
  }
  template <class T>
  Ref<T> GetComponentInParent() const;
  const std::vector<Ref<Component>>& Components() const { return components; }

  /// Left out of searches and saved scenes (helper objects of the engine).
  bool IsHidden() const { return hidden; }
  void SetHidden(bool hide) { hidden = hide; }

 private:
  friend class World;
  template <class T, class Visit>
  void VisitComponents(bool includeInactive, Visit&& visit) const;

  Ref<Transform> transform;
  std::vector<Ref<Component>> components;
  SceneId scene;
  int layer = 0;
  std::string tag = "Untagged";
  bool activeSelf = true;
  bool hidden = false;
};

template <class T>
Ref<T> SceneObject::AddComponent() {
  const TypeInfo& type = Engine::Current().Types().Get<T>();
  return AddComponent(type).template As<T>();
}

template <class T>
Ref<T> SceneObject::GetComponent() const {
  for (const Ref<Component>& component : components)
    if (T* found = dynamic_cast<T*>(component.Get()); found && found->IsAlive())
      return Ref<T>(found);
  return nullptr;
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponents() const {
  std::vector<Ref<T>> found;
  for (const Ref<Component>& component : components)
    if (T* match = dynamic_cast<T*>(component.Get()); match && match->IsAlive())
      found.emplace_back(match);
  return found;
}

template <class T, class Visit>
void SceneObject::VisitComponents(bool includeInactive, Visit&& visit) const {
  if (!includeInactive && !IsActiveInHierarchy()) return;
  for (const Ref<Component>& component : components)
    if (T* match = dynamic_cast<T*>(component.Get()); match && match->IsAlive())
      if (!visit(*match)) return;
  // By index: a visit may add children.
  const auto& children = transform->Children();
  for (size_t i = 0; i < children.size(); ++i)
    if (const Ref<Transform> child = children[i])
      child->Owner().VisitComponents<T>(includeInactive, visit);
}

template <class T>
Ref<T> SceneObject::GetComponentInChildren(bool includeInactive) const {
  Ref<T> found;
  VisitComponents<T>(includeInactive, [&](T& match) {
    if (!found) found = Ref<T>(&match);
    return false;
  });
  return found;
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Ref<T>> found;
  VisitComponents<T>(includeInactive, [&](T& match) {
    found.emplace_back(&match);
    return true;
  });
  return found;
}

template <class T>
Ref<T> SceneObject::GetComponentInParent() const {
  for (Ref<Transform> at = transform; at; at = at->Parent())
    if (Ref<T> found = at->Owner().GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
Ref<T> Component::GetComponent() const {
  return Owner().GetComponent<T>();
}

}  // namespace cf
