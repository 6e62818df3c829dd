#pragma once

#include <glm/vec3.hpp>

namespace cf {

/// What a navigation agent reports of its walk, as the arrival test reads it.
struct NavMeshAgentState {
  enum class PathStatus { PathComplete, PathPartial, PathInvalid };

  bool enabled = true;
  bool isOnNavMesh = false;
  float remainingDistance = 0;  ///< Along the path; infinite while unknown.
  glm::vec3 position{0};
  glm::vec3 destination{0};
  PathStatus pathStatus = PathStatus::PathInvalid;
};

namespace NavMeshUtils {

/// Whether the agent stands at its destination: enabled and on its mesh, no distance left (and
/// not an unknown one), at most the smallest positive float from the destination, and its path
/// complete.
bool HasReachedDestination(const NavMeshAgentState& agent);

}  // namespace NavMeshUtils

}  // namespace cf
