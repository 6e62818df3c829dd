#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "toolkit/image_extensions.h"

namespace cf {
class RectTransform;
}

/// Poses, children and name searches of transforms, and small vector conversions. Angles are
/// Euler degrees, applied Z, then X, then Y. Main thread.
namespace cf::Tools::Extensions::TransformUtils {

/// Given to a setter for a component that keeps its current value.
inline constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

/// World position zero, world rotation none, local scale one.
void Reset(Transform& transform);
/// Gives `destination` the world position, the world rotation and the local scale of `source`.
void ApplyFrom(Transform& destination, const Transform& source);

inline glm::vec2 Clone(glm::vec2 vector) { return vector; }
inline glm::vec3 Clone(glm::vec3 vector) { return vector; }
/// The rotation's Euler angles, each in [0, 360).
glm::vec3 ToVector(const glm::quat& rotation);
/// The rotation of these Euler angles.
glm::quat ToQuaternion(glm::vec3 degrees);
/// The direction's angle from the X axis, counter-clockwise, in degrees: atan2(y, x).
float ToAngle(glm::vec2 direction);
inline glm::vec3 To3(glm::vec2 vector, float z) { return {vector.x, vector.y, z}; }
inline glm::vec2 To2(glm::vec3 vector) { return {vector.x, vector.y}; }

// Setters of three components: each one given as NaN (kKeep) keeps its current value.

/// The world position.
void SetPosition(Transform& transform, float x = kKeep, float y = kKeep, float z = kKeep);
void SetLocalPosition(Transform& transform, float x = kKeep, float y = kKeep, float z = kKeep);
/// The world rotation, from the angles of the current world rotation with these replaced.
void SetRotation(Transform& transform, float x = kKeep, float y = kKeep, float z = kKeep);
/// The local rotation, from the angles of the current local rotation with these replaced.
void SetLocalRotation(Transform& transform, float x = kKeep, float y = kKeep, float z = kKeep);
/// The local scale.
void SetScale(Transform& transform, float x = kKeep, float y = kKeep, float z = kKeep);
/// Local scale (scale, scale, scale).
void SetAllScale(Transform& transform, float scale);
/// One component of the local scale.
void SetScaleX(Transform& transform, float x);
void SetScaleY(Transform& transform, float y);
void SetScaleZ(Transform& transform, float z);
void SetScaleX(SceneObject& object, float x);
void SetScaleY(SceneObject& object, float y);
void SetScaleZ(SceneObject& object, float z);

/// Calls `action` on each direct child, in order, from a list taken first: the action may move or
/// destroy children. A child removed for good before its turn is skipped.
void ForAllChildren(Transform& transform, const std::function<void(Transform&)>& action);
void ForAllChildren(SceneObject& object, const std::function<void(Transform&)>& action);
/// Destroys the object of each direct child at the end of the frame.
void DestroyAllChildren(Transform& transform);

/// A point of the box of this size around the origin: each coordinate is drawn from the engine's
/// random generator in [-size / 2, size / 2], x first.
glm::vec3 RandomPointInside(glm::vec3 size);

/// Scales the rectangle's size, keeping its aspect, so that it fits inside (FIT) or covers (COVER)
/// the box `width` by `height`: both sides by the smaller (FIT) or the larger (COVER) of the box's
/// ratios to them, as ImageExtensions::Rescale does for pictures. An empty rectangle stays so.
void Rescale(RectTransform& rect, float width, float height, ImageExtensions::RESCALE_MODE fit);

/// `transform` itself when it has that name; else its first direct child of that name; else the
/// first match found searching each child's subtree in turn (by the same rule); else null.
Ref<Transform> FindChildWithName(Transform& transform, std::string_view name);
/// Every transform of that name in the subtree of `transform`, itself included, depth first.
std::vector<Ref<Transform>> FindChildrenWithName(Transform& transform, std::string_view name);

}  // namespace cf::Tools::Extensions::TransformUtils
