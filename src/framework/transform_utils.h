#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/transform.h"

/// Setters of a transform's position, local position and local scale, whole or one axis at a
/// time; "local" names say so, the others work in world space. Main thread.
namespace cf::Framework::Utils::TransformUtils {

void SetPosition(Transform& tr, glm::vec3 pos);
void SetPosition(Transform& tr, float x, float y, float z);
void SetPositionX(Transform& tr, float value);
void SetPositionY(Transform& tr, float value);
void SetPositionZ(Transform& tr, float value);
void AddPosition(Transform& tr, glm::vec3 pos);
void AddPosition(Transform& tr, float x, float y, float z);
void AddPositionX(Transform& tr, float value);
void AddPositionY(Transform& tr, float value);
void AddPositionZ(Transform& tr, float value);

void SetLocalPosition(Transform& tr, glm::vec3 pos);
void SetLocalPosition(Transform& tr, float x, float y, float z);
void SetLocalPositionX(Transform& tr, float value);
void SetLocalPositionY(Transform& tr, float value);
void SetLocalPositionZ(Transform& tr, float value);
void AddLocalPosition(Transform& tr, glm::vec3 pos);
void AddLocalPosition(Transform& tr, float x, float y, float z);

void SetLocalScale(Transform& tr, glm::vec3 scale);
void SetLocalScale(Transform& tr, float x, float y, float z);

}  // namespace cf::Framework::Utils::TransformUtils
