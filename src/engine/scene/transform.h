#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace cf {

/// Where an object stands: position, rotation and scale relative to its parent, and the
/// hierarchy itself. Every scene object has exactly one, its first component.
class Transform : public Component {
 public:
  static void Describe(TypeBuilder<Transform>& type);

  glm::vec3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(glm::vec3 position);
  glm::quat LocalRotation() const { return localRotation; }
  void SetLocalRotation(glm::quat rotation);
  glm::vec3 LocalScale() const { return localScale; }
  void SetLocalScale(glm::vec3 scale);
  /// Local rotation as Euler angles in degrees (Z, then X, then Y).
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 Position() const;
  void SetPosition(glm::vec3 position);
  glm::quat Rotation() const;
  void SetRotation(glm::quat rotation);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  /// The scale in world space, ignoring shear.
  glm::vec3 LossyScale() const;

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

  const glm::mat4& LocalToWorld() const;
  /// Moves on each time the world pose may have changed since LocalToWorld last worked it out
  /// (this transform's or an ancestor's was set), so that a watcher holding the count it saw
  /// after reading the pose knows, while it holds, that the pose is still the one read.
  uint32_t PoseChanges() const { return poseChanges; }
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::vec3 TransformPoint(glm::vec3 point) const {
    return glm::vec3(LocalToWorld() * glm::vec4(point, 1));
  }
  glm::vec3 InverseTransformPoint(glm::vec3 point) const {
    return glm::vec3(WorldToLocal() * glm::vec4(point, 1));
  }
  glm::vec3 TransformDirection(glm::vec3 direction) const { return Rotation() * direction; }

  void Translate(glm::vec3 offset) { SetPosition(Position() + offset); }
  /// Turns by Euler angles in degrees, about the local axes.
  void Rotate(glm::vec3 degrees);
  void LookAt(glm::vec3 point, glm::vec3 up = glm::vec3(0, 1, 0));

  Ref<Transform> Parent() const { return parent; }
  /// Moves under `newParent` (null: to the scene's roots), keeping the world pose when asked.
  void SetParent(Ref<Transform> newParent, bool keepWorldPose = true);
  size_t ChildCount() const { return children.size(); }
  Ref<Transform> Child(size_t index) const {
    return index < children.size() ? children[index] : nullptr;
  }
  const std::vector<Ref<Transform>>& Children() const { return children; }
  /// The descendant at a slash-separated path of names, or null.
  Ref<Transform> Find(std::string_view path) const;
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  bool IsChildOf(const Transform& ancestor) const;
  Ref<Transform> Root() const;

 private:
  friend class World;
  void MarkDirty();

  glm::vec3 localPosition{0};
  glm::quat localRotation{1, 0, 0, 0};
  glm::vec3 localScale{1};
  Ref<Transform> parent;
  std::vector<Ref<Transform>> children;
  mutable glm::mat4 localToWorld{1};
  mutable bool dirty = true;
  uint32_t poseChanges = 0;
};

}  // namespace cf
