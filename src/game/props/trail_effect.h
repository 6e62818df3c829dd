#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/trail_renderer.h"
#include "engine/scene/world.h"

namespace cf::game {

/// Switches its object's trails on a moment after the object is enabled, so that a pooled object
/// draws no streak from where it was to where it is enabled again, and wipes them every frame it
/// spends far from where it was created.
class TrailEffect final : public Component {
 public:
  static void Describe(TypeBuilder<TrailEffect>& type);

  static constexpr float trailClearMinDistance = 20;  ///< World units from its first position.

  /// Enables or disables every trail; a trail switched off is also cleared.
  void SetTrailsActive(bool active);

  float activationDelay = 0.1f;  ///< Seconds of game time.
  /// Of the object and everything below it, inactive ones too; gathered when created.
  std::vector<Ref<TrailRenderer>> trails;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  Routine ActivateAfterDelay(float delay);

  Ref<Transform> trailTransform;
  /// Where it was created; never moved on, so that far from there the trails are wiped each frame.
  glm::vec3 previousPosition{0};
};

}  // namespace cf::game
