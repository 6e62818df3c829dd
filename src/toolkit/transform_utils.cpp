/*
 * Works on transforms from outside: sets single components, visits or destroys children, fits a
 * rectangle and searches by name. The partial setters read the current value, pass it through
 * Merge and write the whole vector back. Functions that run a caller's action or destroy children
 * walk a copy of the child list and check each reference before using it.
 */
#include "toolkit/transform_utils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"

namespace cf::Tools::Extensions::TransformUtils {

namespace {

/// `current` with each component that is given (not NaN) replaced.
glm::vec3 Merge(glm::vec3 current, float x, float y, float z) {
  // NaN means keep: current (1, 2, 3) with only y given as 5 becomes (1, 5, 3).
  const glm::vec3 given(x, y, z);
  for (int axis = 0; axis < 3; ++axis)
    if (!std::isnan(given[axis])) current[axis] = given[axis];
  return current;
}

// Returns a copy, so a loop over it stays valid when its body changes the transform's own list of
// children.
std::vector<Ref<Transform>> SnapshotOfChildren(const Transform& transform) {
  return transform.Children();
}

// Adds a match before descending, so parents come ahead of their children; the starting transform
// can match too.
void CollectNamed(Transform& transform, std::string_view name, std::vector<Ref<Transform>>& found) {
  if (transform.Owner().Name() == name) found.emplace_back(&transform);
  for (const Ref<Transform>& child : transform.Children())
    if (child) CollectNamed(*child, name, found);
}

}  // namespace

void Reset(Transform& transform) {
  // Position and rotation are set in world space but the scale relative to the parent, so a scaled
  // parent still affects the resulting size. The quaternion takes w first, which makes 1, 0, 0, 0
  // no rotation.
  transform.SetPosition(glm::vec3(0));
  transform.SetRotation(glm::quat(1, 0, 0, 0));
  transform.SetLocalScale(glm::vec3(1));
}

void ApplyFrom(Transform& destination, const Transform& source) {
  destination.SetPosition(source.Position());
  destination.SetRotation(source.Rotation());
  destination.SetLocalScale(source.LocalScale());
}

glm::vec3 ToVector(const glm::quat& rotation) { return EulerFromQuaternion(rotation); }

glm::quat ToQuaternion(glm::vec3 degrees) { return QuaternionFromEuler(degrees); }

// The factor turns radians into degrees: (0, 1) gives 90 and (0, -1) gives -90.
float ToAngle(glm::vec2 direction) { return std::atan2(direction.y, direction.x) * 57.29578f; }

void SetPosition(Transform& transform, float x, float y, float z) {
  transform.SetPosition(Merge(transform.Position(), x, y, z));
}

void SetLocalPosition(Transform& transform, float x, float y, float z) {
  transform.SetLocalPosition(Merge(transform.LocalPosition(), x, y, z));
}

void SetRotation(Transform& transform, float x, float y, float z) {
  transform.SetEulerAngles(Merge(transform.EulerAngles(), x, y, z));
}

void SetLocalRotation(Transform& transform, float x, float y, float z) {
  transform.SetLocalEulerAngles(Merge(transform.LocalEulerAngles(), x, y, z));
}

void SetScale(Transform& transform, float x, float y, float z) {
  transform.SetLocalScale(Merge(transform.LocalScale(), x, y, z));
}

void SetAllScale(Transform& transform, float scale) { transform.SetLocalScale(glm::vec3(scale)); }

void SetScaleX(Transform& transform, float x) { SetScale(transform, x, kKeep, kKeep); }
void SetScaleY(Transform& transform, float y) { SetScale(transform, kKeep, y, kKeep); }
void SetScaleZ(Transform& transform, float z) { SetScale(transform, kKeep, kKeep, z); }
void SetScaleX(SceneObject& object, float x) { SetScaleX(object.GetTransform(), x); }
void SetScaleY(SceneObject& object, float y) { SetScaleY(object.GetTransform(), y); }
void SetScaleZ(SceneObject& object, float z) { SetScaleZ(object.GetTransform(), z); }

void ForAllChildren(Transform& transform, const std::function<void(Transform&)>& action) {
  for (const Ref<Transform>& child : SnapshotOfChildren(transform))
    if (Transform* live = child.Get()) action(*live);
}

void ForAllChildren(SceneObject& object, const std::function<void(Transform&)>& action) {
  ForAllChildren(object.GetTransform(), action);
}

void DestroyAllChildren(Transform& transform) {
  World& world = World::Current();
  for (const Ref<Transform>& child : SnapshotOfChildren(transform))
    if (Transform* live = child.Get()) world.Destroy(live->Owner());
}

glm::vec3 RandomPointInside(glm::vec3 size) {
  Random& random = Engine::Current().Rand();
  glm::vec3 point;
  // Each axis is drawn on its own around zero: a size of (2, 4, 6) keeps x within 1, y within 2
  // and z within 3 of the centre.
  for (int axis = 0; axis < 3; ++axis) point[axis] = random.Range(-size[axis] / 2, size[axis] / 2);
  return point;
}

void Rescale(RectTransform& rect, float width, float height, ImageExtensions::RESCALE_MODE fit) {
  const glm::vec2 size = rect.GetRect().Size();
  // Either side being zero would divide by zero below, so such a rectangle is left as it is.
  if (size.x == 0 || size.y == 0) return;
  const float ratioX = width / size.x, ratioY = height / size.y;
  // One factor for both sides keeps the proportions. Fitting 100 by 50 to 200 by 200 gives the
  // ratios 2 and 4: COVER takes 4 for 400 by 200, and otherwise 2 gives 200 by 100.
  const float scale = fit == ImageExtensions::RESCALE_MODE::COVER ? std::max(ratioX, ratioY)
                                                                  : std::min(ratioX, ratioY);
  rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x * scale);
  rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y * scale);
}

Ref<Transform> FindChildWithName(Transform& transform, std::string_view name) {
  if (transform.Owner().Name() == name) return Ref<Transform>(&transform);
  // The direct children are all tested before the search descends, so a match among them wins over
  // a deeper one below an earlier sibling.
  for (const Ref<Transform>& child : transform.Children())
    if (child && child->Owner().Name() == name) return child;
  for (const Ref<Transform>& child : transform.Children())
    if (child)
      if (Ref<Transform> found = FindChildWithName(*child, name)) return found;
  return nullptr;
}

std::vector<Ref<Transform>> FindChildrenWithName(Transform& transform, std::string_view name) {
  std::vector<Ref<Transform>> found;
  CollectNamed(transform, name, found);
  return found;
}

}  // namespace cf::Tools::Extensions::TransformUtils
