/*
 * Answers questions about scene objects and applies changes to them and their hierarchy.
 * IsDestroyed is the common guard: SetActiveIfNeeded and IsSceneObject ask it before touching the
 * object, so both accept an empty reference. Functions taking a plain reference need an existing
 * object.
 */
#include "toolkit/scene_object_extensions.h"

#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"

namespace cf::SceneObjectExtensions {

bool IsDestroyed(const Ref<SceneObject>& object) { return !object || !object->IsAlive(); }

std::vector<Ref<SceneObject>> GetChildren(const SceneObject& object) {
  std::vector<Ref<SceneObject>> children;
  // Empty child entries are left out, so an index in the result need not match the index in
  // Children().
  for (const Ref<Transform>& child : object.GetTransform().Children())
    if (child) children.push_back(child->OwnerRef());
  return children;
}

// Goes depth first, setting the object before its children, with one nested call for each level of
// the hierarchy.
void SetLayerToAllChildren(SceneObject& object, int layerNumber) {
  object.SetLayer(layerNumber);
  for (const Ref<Transform>& child : object.GetTransform().Children())
    if (child) SetLayerToAllChildren(child->Owner(), layerNumber);
}

void SetActiveIfNeeded(const Ref<SceneObject>& object, bool active) {
  if (!IsDestroyed(object) && object->IsActiveSelf() != active) object->SetActive(active);
}

bool IsSceneObject(const Ref<SceneObject>& object) {
  return !IsDestroyed(object) && !object->IsHidden() &&
         object->Scene() != World::Current().TemplateScene();
}

Ref<RectTransform> GetRectTransform(const Ref<SceneObject>& object) {
  const SceneObject* own = object.Get();
  // The cast yields null for a transform that is no RectTransform, which makes the result an empty
  // reference.
  return own ? Ref<RectTransform>(dynamic_cast<RectTransform*>(&own->GetTransform())) : nullptr;
}

std::string GetHierarchyName(const SceneObject& object) {
  return GetHierarchyName(object.GetTransform());
}

std::string GetHierarchyName(const Transform& transform) {
  // Gathered from the object up to the root, so the list is joined in reverse: House, Block, City
  // gives "City.Block.House".
  std::vector<const std::string*> names;
  for (const Transform* at = &transform; at; at = at->Parent().Get())
    names.push_back(&at->Owner().Name());
  std::string joined;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (name != names.rbegin()) joined += '.';
    joined += **name;
  }
  return joined;
}

}  // namespace cf::SceneObjectExtensions
