#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace cf {
class RectTransform;
}

/// Questions and bulk changes about scene objects and their hierarchy. Main thread.
namespace cf::SceneObjectExtensions {

/// True when the object is unset, gone, or asked to be destroyed (it goes at the end of the
/// frame).
bool IsDestroyed(const Ref<SceneObject>& object);
/// The objects of its direct children, in order.
std::vector<Ref<SceneObject>> GetChildren(const SceneObject& object);
/// Puts the object and every object below it on layer `layerNumber`.
void SetLayerToAllChildren(SceneObject& object, int layerNumber);
/// Sets the object's own active flag when it is not destroyed and the flag differs, so that no
/// enabling or disabling callback runs for nothing.
void SetActiveIfNeeded(const Ref<SceneObject>& object, bool active);
/// Whether the object belongs to a scene: it exists, and is neither one of the engine's hidden
/// helper objects (left out of searches and saved scenes) nor an object of a template.
bool IsSceneObject(const Ref<SceneObject>& object);
/// The object's transform when it is an interface rectangle; null otherwise, and for an object
/// that is gone.
Ref<RectTransform> GetRectTransform(const Ref<SceneObject>& object);
/// The names from the root down to the object, joined with "." ("City.Block.House").
std::string GetHierarchyName(const SceneObject& object);
std::string GetHierarchyName(const Transform& transform);

}  // namespace cf::SceneObjectExtensions

/// Component tests on a scene object, or on the object of a component.
namespace cf::Tools::Extensions::SceneObjectUtils {

template <class T>
bool HasComponent(const SceneObject& object) {
  return static_cast<bool>(object.GetComponent<T>());
}

template <class T>
bool HasComponent(const Component& component) {
  return HasComponent<T>(component.Owner());
}

}  // namespace cf::Tools::Extensions::SceneObjectUtils
