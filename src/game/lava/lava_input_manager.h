#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "startup/injection.h"

namespace cf::game {

class LevelManager;
class Volcano;

/// The player's finger on the lava: while the pointer is held on the ground during play, the
/// main flow's particles within `radius` of the ground point are pulled toward it each frame,
/// and a marker shows the point. It lives in the city, and follows the flow's InGame state:
/// entering it switches the pull on for the city's volcano, leaving it switches the pull off.
class LavaInputManager final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<LavaInputManager>& type);

  /// Switches the pull on, for the level manager's current volcano (in a scene without a level
  /// manager, the loaded one).
  void Enter();
  void Leave();
  /// Pulls the volcano's lava toward `point`; nothing without a volcano.
  void SphereCastParticles(glm::vec3 point);
  bool IsActive() const { return isActive; }

  static constexpr float kRayLength = 500;
  static constexpr size_t kMostHits = 100;

  Ref<Transform> inputVfx;   ///< The marker; a unit size covers the pull's diameter. Optional.
  float radius = 4;          ///< World units.
  float attractForce = 100;  ///< Velocity added each frame to each particle in the radius.
  Ref<LevelManager> levelManager;  ///< Injected.
  bool isActive = false;
  Ref<cf::Camera> camera;  ///< The main camera when empty or gone.
  Ref<Volcano> volcano;
  glm::vec3 invisiblePos{-10000, 0, -10000};  ///< Where the marker waits with no finger down.

 protected:
  void DOInit() override;
  void DoDestroy() override;
  void OnUpdate() override;

 private:
  std::vector<RaycastHit> raycastHits = std::vector<RaycastHit>(kMostHits);
};

}  // namespace cf::game
