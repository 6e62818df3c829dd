#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/transform.h"

namespace cf {

/// Keeps its object at an offset from another transform, on the chosen world axes, and can copy
/// or aim its rotation. It snaps into place when created and on TeleportFollow.
class Follow final : public Component {
 public:
  enum class ROTATION_TYPE : int32_t {
    ROTATION = 0,  ///< Copy the followed transform's rotation.
    LOOK_AT = 1,   ///< Face the followed transform.
  };
  enum class UPDATE_TYPE : int32_t {
    LATE_UPDATE = 0,   ///< After every frame's updates, with the frame time.
    UPDATE = 1,        ///< Every frame, with the frame time.
    FIXED_UPDATE = 2,  ///< Every fixed step, with the fixed step.
  };

  static void Describe(TypeBuilder<Follow>& type);

  Ref<Transform> ToFollow() const { return toFollow; }
  void SetToFollow(Ref<Transform> followed) { toFollow = std::move(followed); }
  glm::vec3 Offset() const { return offset; }
  void SetOffset(glm::vec3 value) { offset = value; }
  float LerpSpeed() const { return lerpTranslateSpeed; }
  void SetLerpSpeed(float speed) { lerpTranslateSpeed = speed; }

  /// Puts the object where it follows to at once; only a LATE_UPDATE follower moves.
  void TeleportFollow();

  Ref<Transform> toFollow;
  glm::vec3 offset{0};                ///< In the followed transform's own axes.
  bool x = true, y = true, z = true;  ///< World position axes that follow.
  bool rotationX = false, rotationY = false, rotationZ = false;  ///< Euler axes that follow.
  ROTATION_TYPE rotationType = ROTATION_TYPE::ROTATION;
  UPDATE_TYPE updateType = UPDATE_TYPE::LATE_UPDATE;
  float lerpTranslateSpeed = -1;  ///< Units a second toward the place; zero or less snaps.
  float lerpRotationSpeed = -1;   ///< Blend rate a second toward the rotation; zero or less snaps.

 protected:
  void OnCreate() override { TeleportFollow(); }
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnFixedStep() override;

 private:
  void Step(float deltaTime);
  void FollowPosition(Transform& self, const Transform& followed, float deltaTime);
  void FollowRotation(Transform& self, const Transform& followed, float deltaTime);
};

}  // namespace cf
