#pragma once

// Small self-destroying tweens that live as components, for scene data: each moves its target
// from where it stood at Init toward a destination over `duration` seconds of game time, then
// raises onTweenFinished and destroys itself. The coefficient applied in a frame is the one of
// the frame before, so the last value written is that of the last coefficient below 1.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <optional>

#include "engine/core/event.h"
#include "engine/scene/world.h"

namespace cf {

class Tween : public Component {
 public:
  static void Describe(TypeBuilder<Tween>& type);

  struct TweenParams {
    static void Describe(TypeBuilder<TweenParams>& type);
    virtual ~TweenParams() = default;
    float duration = 0;  ///< Seconds of game time.
  };

  /// Starts the tween now; each kind reads its own parameters when `params` is of its kind.
  virtual void Init(const TweenParams& params);
  bool IsTweening() const { return isTweening; }
  /// 1 when `duration` is 0, else the elapsed share of it, at most 1.
  float Coef() const;

  Event<Tween&> onTweenFinished;

  float duration = 0;
  float deltaTime = 0;  ///< Game seconds since Init.
  float startTime = 0;  ///< Game time at Init.
  bool isTweening = false;

 protected:
  /// Applies the current coefficient.
  virtual void InternalUpdate() = 0;
  void OnUpdate() override;
};

inline constexpr glm::vec3 kUnsetDestination{-std::numeric_limits<float>::infinity()};

struct MoveTweenParams : Tween::TweenParams {
  static void Describe(TypeBuilder<MoveTweenParams>& type);
  Ref<Transform> target;
  glm::vec3 destination = kUnsetDestination;
  Ref<Transform> trDestination;  ///< A moving destination, followed when set.
  bool isLocal = false;
  bool x = true, y = true, z = true;  ///< Axes that move; the others keep their value.
};

/// Moves a position, local or world, to a point or a moving transform.
class MoveTween final : public Tween {
 public:
  static void Describe(TypeBuilder<MoveTween>& type);
  void Init(const TweenParams& params) override;
  void UpdateDestination(glm::vec3 point) { destination = point; }

  Ref<Transform> target;
  glm::vec3 destination = kUnsetDestination;  ///< Unset: the tween object's own position.
  Ref<Transform> trDestination;
  glm::vec3 startPos{0};
  float speed = 0;
  bool local = false;
  std::optional<MoveTweenParams> tMoveParams;  ///< Without one, every axis moves.

 protected:
  void OnFirstFrame() override;
  void InternalUpdate() override;
};

struct RotateTweenParams : Tween::TweenParams {
  static void Describe(TypeBuilder<RotateTweenParams>& type);
  Ref<Transform> target;
  glm::vec3 destination{0};  ///< Euler angles in degrees.
  bool isLocal = false;
};

/// Turns a rotation, local or world, by the normalised component-wise blend of the two
/// quaternions. Started without Init, it holds its object's own world rotation.
class RotateTween final : public Tween {
 public:
  static void Describe(TypeBuilder<RotateTween>& type);
  void Init(const TweenParams& params) override;

  glm::quat rotateDestination{1, 0, 0, 0};
  glm::quat rotateStart{1, 0, 0, 0};
  bool local = false;
  Ref<Transform> target;

 protected:
  void OnFirstFrame() override;
  void InternalUpdate() override;

 private:
  bool initialised = false;
};

struct ScaleTweenParams : Tween::TweenParams {
  static void Describe(TypeBuilder<ScaleTweenParams>& type);
  Ref<Transform> target;
  glm::vec3 scaleTo{1};
};

/// Scales a local scale.
class ScaleTween final : public Tween {
 public:
  static void Describe(TypeBuilder<ScaleTween>& type);
  void Init(const TweenParams& params) override;

  Ref<Transform> target;
  glm::vec3 scaleTo{1};
  glm::vec3 startScale{1};

 protected:
  void InternalUpdate() override;
};

/// Turns its object about `rotationAxis` (in its local space) at a constant speed of game time.
class Rotator final : public Component {
 public:
  static void Describe(TypeBuilder<Rotator>& type);

  float rotationSpeed = 10;  ///< Degrees a second.
  glm::vec3 rotationAxis{0, 1, 0};

 protected:
  void OnUpdate() override;
};

/// A value in [0, 1] pushed up by inertia and pulled down by gravity, scaled to a target.
struct ValueWithInertia {
  static void Describe(TypeBuilder<ValueWithInertia>& type);
  /// val = clamp(val + inertia × coef - gravity, 0, 1); returns val × target.
  float GetValueWithInertia(float coef);

  float inertia = 0;
  float gravity = 0;
  float target = 0;
  float val = 0;
};

}  // namespace cf
