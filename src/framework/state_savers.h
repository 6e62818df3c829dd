#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace cf {

/// Remembers a starting state when created, and puts it back on demand (a prop reused between
/// levels, a body knocked over and stood up again).
class AStateSaver : public Component {
 public:
  static void Describe(TypeBuilder<AStateSaver>& type);

  virtual void SaveState() = 0;
  virtual void ResetState() = 0;

 protected:
  void OnCreate() override { SaveState(); }
};

/// Remembers the velocity, angular velocity and angular drag of its object's rigid body.
class RigidbodyStateSaver final : public AStateSaver {
 public:
  static void Describe(TypeBuilder<RigidbodyStateSaver>& type);

  void SaveState() override;
  void ResetState() override;

  Ref<Rigidbody> rb;
  glm::vec3 initialVelocity{0};        ///< Metres a second.
  glm::vec3 intialAngularVelocity{0};  ///< Degrees a second.
  float initialAngularDrag = 0;

 protected:
  void OnCreate() override;
};

/// Remembers its transform's position and rotation (local or world) and local scale. A reset
/// with `tweenTime` above 0 moves and turns back over that many seconds of game time; the
/// scale always snaps back at once.
class TransformStateSaver final : public AStateSaver {
 public:
  static void Describe(TypeBuilder<TransformStateSaver>& type);

  void SaveState() override;
  void ResetState() override;

  bool local = false;
  float tweenTime = -1;  ///< Seconds of game time; 0 or less: at once.
  glm::vec3 initialPos{0};
  glm::vec3 initialScale{1};
  glm::quat initialRotation{1, 0, 0, 0};
};

}  // namespace cf
