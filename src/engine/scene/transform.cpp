/*
 * Keeps an object's local pose and its links to parent and children, and derives the world pose
 * from them. Setters store local values and mark the subtree dirty; LocalToWorld rebuilds the
 * cached matrix when it is next read. World-space setters convert through the parent and end in
 * the local ones. A transform without a parent stands in its scene's root list instead, so
 * reparenting and reordering also go through World.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace cf {

// Fields written through reflection go straight to the members and skip MarkDirty, so code that
// fills them that way has to mark the transform itself, as World::Copy does.
void Transform::Describe(TypeBuilder<Transform>& type) {
  type.Named("Engine.Transform")
      .Base<Component>()
      .Field("position", &Transform::localPosition)
      .Field("rotation", &Transform::localRotation)
      .Field("scale", &Transform::localScale);
}

void Transform::MarkDirty() {
  if (dirty) return;  // descendants of a dirty transform are dirty already
  dirty = true;
  ++poseChanges;
  for (const Ref<Transform>& child : children)
    if (child) child->MarkDirty();
}

void Transform::SetLocalPosition(glm::vec3 position) {
  localPosition = position;
  MarkDirty();
}

// Normalized so that repeated turns cannot let rounding build up into a quaternion that also
// scales.
void Transform::SetLocalRotation(glm::quat rotation) {
  localRotation = glm::normalize(rotation);
  MarkDirty();
}

void Transform::SetLocalScale(glm::vec3 scale) {
  localScale = scale;
  MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuaternion(localRotation); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  SetLocalRotation(QuaternionFromEuler(degrees));
}

// Asking the parent first cleans the whole chain above, so a clean transform has clean ancestors.
// MarkDirty's early return relies on this.
const glm::mat4& Transform::LocalToWorld() const {
  if (dirty) {
    // Applied right to left: scale, rotation, translation. With position x 5, scale 2 and no
    // rotation, the local point x 1 lands at 5 + 2 * 1 = 7.
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1), localScale);
    localToWorld = parent ? parent->LocalToWorld() * local : local;
    dirty = false;
  }
  return localToWorld;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

// The point is taken into the parent's space first. Under an unrotated parent at x 10 with scale
// 2, world x 14 becomes local x 2.
void Transform::SetPosition(glm::vec3 position) {
  SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

// Multiplies the quaternions up the chain instead of reading the matrix, so scale does not disturb
// the result.
glm::quat Transform::Rotation() const {
  return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(glm::quat rotation) {
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuaternion(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(QuaternionFromEuler(degrees)); }

glm::vec3 Transform::LossyScale() const {
  return parent ? parent->LossyScale() * localScale : localScale;
}

void Transform::Rotate(glm::vec3 degrees) {
  SetLocalRotation(localRotation * QuaternionFromEuler(degrees));
}

void Transform::LookAt(glm::vec3 point, glm::vec3 up) {
  const glm::vec3 forward = point - Position();
  // A target closer than about 1e-6 units gives no usable direction; normalizing it could yield
  // NaN, so the rotation is left alone.
  if (glm::dot(forward, forward) < 1e-12f) return;
  // glm builds right-handed views looking down -Z; our forward is +Z, so mirror the target.
  SetRotation(glm::quatLookAtLH(glm::normalize(forward), up));
}

void Transform::SetParent(Ref<Transform> newParent, bool keepWorldPose) {
  if (newParent == Ref<Transform>(this))
    throw std::invalid_argument("an object cannot be its own parent");
  if (newParent && newParent->IsChildOf(*this))
    throw std::invalid_argument("an object cannot move under its own descendant");
  // Both checks above throw before anything changes. The world pose and the active state must be
  // read now, while the old parent is still linked.
  const glm::vec3 position = Position();
  const glm::quat rotation = Rotation();
  const glm::vec3 scale = LossyScale();
  World& world = World::Current();
  SceneObject& object = Owner();
  const bool wasActive = object.IsActiveInHierarchy();
  // A transform stands in exactly one list, its parent's children or its scene's roots, so it
  // leaves the old one before it joins the new.
  if (parent) {
    std::erase(parent->children, Ref<Transform>(this));
  } else {
    world.DetachRoot(object);
  }
  parent = newParent;
  if (parent) {
    parent->children.push_back(Ref<Transform>(this));
    world.SetSceneRecursive(object, parent->Owner().Scene());
  } else {
    // An object moved to the roots stays in the scene it was in; the active scene serves only one
    // that has none.
    world.AttachRoot(object, object.Scene() ? object.Scene() : world.ActiveScene());
  }
  MarkDirty();
  if (keepWorldPose) {
    SetPosition(position);
    SetRotation(rotation);
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1);
    // Divides by the parent's size and restores its sign: world scale 6 under a parent scale of -2
    // gives 6 / 2 * -1 = -3, and -3 * -2 is 6 again. The floor of 1e-9 avoids division by zero.
    SetLocalScale(scale / glm::max(glm::abs(parentScale), glm::vec3(1e-9f)) *
                  glm::sign(parentScale));
  }
  if (wasActive != object.IsActiveInHierarchy()) world.OnHierarchyActiveChanged(object);
}

Ref<Transform> Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view name = path.substr(0, slash);
  for (const Ref<Transform>& child : children) {
    if (!child || child->Owner().Name() != name) continue;
    if (slash == std::string_view::npos) return child;
    // Siblings may share a name. For "Roof/Chimney", a first Roof without a Chimney does not end
    // the search; the next Roof is tried.
    if (Ref<Transform> found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

size_t Transform::SiblingIndex() const {
  if (parent) {
    auto at = std::find(parent->children.begin(), parent->children.end(),
                        Ref<Transform>(const_cast<Transform*>(this)));
    return static_cast<size_t>(at - parent->children.begin());
  }
  const Scene* scene = World::Current().GetScene(Owner().Scene());
  if (!scene) return 0;
  auto at = std::find(scene->roots.begin(), scene->roots.end(), Ref<SceneObject>(&Owner()));
  return static_cast<size_t>(at - scene->roots.begin());
}

// The index counts places after this transform has been taken out: moving A to 1 in [A, B, C]
// gives [B, A, C]. A larger index than fits puts it last.
void Transform::SetSiblingIndex(size_t index) {
  std::vector<Ref<Transform>>* siblings = parent ? &parent->children : nullptr;
  if (siblings) {
    std::erase(*siblings, Ref<Transform>(this));
    siblings->insert(
        siblings->begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings->size())),
        Ref<Transform>(this));
    return;
  }
  Scene* scene = World::Current().GetScene(Owner().Scene());
  if (!scene) return;
  Ref<SceneObject> self = Ref<SceneObject>(&Owner());
  std::erase(scene->roots, self);
  scene->roots.insert(
      scene->roots.begin() + static_cast<std::ptrdiff_t>(std::min(index, scene->roots.size())),
      self);
}

// A transform counts as a child of itself here, because the walk starts at this.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at; at = at->parent.Get())
    if (at == &ancestor) return true;
  return false;
}

Ref<Transform> Transform::Root() const {
  const Transform* at = this;
  while (at->parent) at = at->parent.Get();
  return Ref<Transform>(const_cast<Transform*>(at));
}

}  // namespace cf
