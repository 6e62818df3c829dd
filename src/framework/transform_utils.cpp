/*
 * Thin free functions over a transform's own setters. Whole-vector calls go straight to the
 * transform, single-axis setters go through the toolkit's versions with kKeep for the other two
 * axes, and the Add functions read the current value and write back the sum.
 */
#include "framework/transform_utils.h"

#include "toolkit/transform_utils.h"

namespace cf::Framework::Utils::TransformUtils {

namespace Kept = Tools::Extensions::TransformUtils;
using Kept::kKeep;

void SetPosition(Transform& tr, glm::vec3 pos) { tr.SetPosition(pos); }
void SetPosition(Transform& tr, float x, float y, float z) { tr.SetPosition({x, y, z}); }
void SetPositionX(Transform& tr, float value) { Kept::SetPosition(tr, value, kKeep, kKeep); }
void SetPositionY(Transform& tr, float value) { Kept::SetPosition(tr, kKeep, value, kKeep); }
void SetPositionZ(Transform& tr, float value) { Kept::SetPosition(tr, kKeep, kKeep, value); }
// A read followed by a write: (1, 2, 3) plus (0, 5, 0) gives (1, 7, 3).
void AddPosition(Transform& tr, glm::vec3 pos) { tr.SetPosition(tr.Position() + pos); }
// The braces build one vector, which selects the overload above.
void AddPosition(Transform& tr, float x, float y, float z) { AddPosition(tr, {x, y, z}); }
void AddPositionX(Transform& tr, float value) { AddPosition(tr, {value, 0, 0}); }
void AddPositionY(Transform& tr, float value) { AddPosition(tr, {0, value, 0}); }
void AddPositionZ(Transform& tr, float value) { AddPosition(tr, {0, 0, value}); }

void SetLocalPosition(Transform& tr, glm::vec3 pos) { tr.SetLocalPosition(pos); }
void SetLocalPosition(Transform& tr, float x, float y, float z) { tr.SetLocalPosition({x, y, z}); }
void SetLocalPositionX(Transform& tr, float value) {
  Kept::SetLocalPosition(tr, value, kKeep, kKeep);
}
void SetLocalPositionY(Transform& tr, float value) {
  Kept::SetLocalPosition(tr, kKeep, value, kKeep);
}
void SetLocalPositionZ(Transform& tr, float value) {
  Kept::SetLocalPosition(tr, kKeep, kKeep, value);
}
// The offset is measured along the parent's axes, not along the transform's own rotated ones.
void AddLocalPosition(Transform& tr, glm::vec3 pos) {
  tr.SetLocalPosition(tr.LocalPosition() + pos);
}
void AddLocalPosition(Transform& tr, float x, float y, float z) { AddLocalPosition(tr, {x, y, z}); }

// Replaces the scale outright; nothing is multiplied into the old one.
void SetLocalScale(Transform& tr, glm::vec3 scale) { tr.SetLocalScale(scale); }
void SetLocalScale(Transform& tr, float x, float y, float z) { tr.SetLocalScale({x, y, z}); }

}  // namespace cf::Framework::Utils::TransformUtils
