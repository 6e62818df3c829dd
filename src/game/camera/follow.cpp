/*
 * The engine's three update callbacks check updateType, so the chosen one drives Step with its own
 * time step. Step moves first and rotates second, so that looking at the target aims from the new
 * position. Speeds of zero or less snap, which TeleportFollow uses to place the object at once.
 */
#include "game/camera/follow.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace cf {

void Follow::Describe(TypeBuilder<Follow>& type) {
  type.Named("Framework.Utils.Follow")
      .Base<Component>()
      .Field("toFollow", &Follow::toFollow)
      .Field("offset", &Follow::offset)
      .Field("x", &Follow::x)
      .Field("y", &Follow::y)
      .Field("z", &Follow::z)
      .Field("rotationX", &Follow::rotationX)
      .Field("rotationY", &Follow::rotationY)
      .Field("rotationZ", &Follow::rotationZ)
      .Field("rotationType", &Follow::rotationType)
      .Field("updateType", &Follow::updateType)
      .Field("lerpTranslateSpeed", &Follow::lerpTranslateSpeed)
      .Field("lerpRotationSpeed", &Follow::lerpRotationSpeed)
      .Method("TeleportFollow", &Follow::TeleportFollow);
}

void Follow::TeleportFollow() {
  const float translateSpeed = lerpTranslateSpeed, rotationSpeed = lerpRotationSpeed;
  // Negative speeds make both position and rotation snap. The tuned speeds are put back
  // afterwards, so later steps blend again from the new place.
  lerpTranslateSpeed = lerpRotationSpeed = -1;
  OnLateUpdate();
  lerpTranslateSpeed = translateSpeed;
  lerpRotationSpeed = rotationSpeed;
}

void Follow::OnUpdate() {
  if (updateType == UPDATE_TYPE::UPDATE) Step(Engine::Current().Time().DeltaTime());
}

void Follow::OnLateUpdate() {
  if (updateType == UPDATE_TYPE::LATE_UPDATE) Step(Engine::Current().Time().DeltaTime());
}

void Follow::OnFixedStep() {
  if (updateType == UPDATE_TYPE::FIXED_UPDATE) Step(Engine::Current().Time().FixedDeltaTime());
}

void Follow::Step(float deltaTime) {
  const Transform* followed = toFollow.Get();
  if (!followed) return;
  Transform& self = GetTransform();
  if (x || y || z) FollowPosition(self, *followed, deltaTime);
  if (rotationX || rotationY || rotationZ) FollowRotation(self, *followed, deltaTime);
}

void Follow::FollowPosition(Transform& self, const Transform& followed, float deltaTime) {
  const glm::vec3 current = self.Position();
  // The offset turns with the followed transform: (0, 0, -5) on a target turned 90 degrees about y
  // becomes (-5, 0, 0).
  const glm::vec3 goal = followed.Position() + followed.Rotation() * offset;
  const glm::vec3 wanted{x ? goal.x : current.x, y ? goal.y : current.y, z ? goal.z : current.z};
  if (lerpTranslateSpeed <= 0) {
    self.SetPosition(wanted);
    return;
  }
  const glm::vec3 toGo = wanted - current;
  const float distance = glm::length(toGo);
  const float step = lerpTranslateSpeed * deltaTime;
  // Moves at a constant speed and lands exactly: speed 4 over 0.1 s covers 0.4 units, so 10 units
  // to go become 9.6, and a gap of 0.4 or less closes at once. A distance of zero takes the first
  // branch, which avoids dividing by it.
  self.SetPosition(distance <= step ? wanted : current + toGo * (step / distance));
}

void Follow::FollowRotation(Transform& self, const Transform& followed, float deltaTime) {
  const glm::vec3 current = self.EulerAngles();
  glm::vec3 goal{0};
  if (rotationType == ROTATION_TYPE::ROTATION) {
    goal = followed.EulerAngles();
  } else if (rotationType == ROTATION_TYPE::LOOK_AT) {
    const glm::vec3 toward = followed.Position() - self.Position();
    // Standing on the followed point gives no direction: keep facing the same way.
    goal = glm::dot(toward, toward) < 1e-12f
               ? current
               : EulerFromQuaternion(glm::quatLookAtLH(glm::normalize(toward), kUp));
  }
  // Axes that do not follow keep their current Euler angle; the mixed angles become one quaternion
  // for the blend.
  const glm::quat wanted =
      QuaternionFromEuler({rotationX ? goal.x : current.x, rotationY ? goal.y : current.y,
                           rotationZ ? goal.z : current.z});
  if (lerpRotationSpeed <= 0) {
    self.SetRotation(wanted);
    return;
  }
  // Turns by a share of what is left, not by a fixed angle: rate 5 over 0.1 s goes half of the
  // way, so the turn slows as it nears the goal. The cap at 1 keeps a long frame from
  // overshooting.
  self.SetRotation(
      glm::slerp(self.Rotation(), wanted, std::min(lerpRotationSpeed * deltaTime, 1.0f)));
}

}  // namespace cf
