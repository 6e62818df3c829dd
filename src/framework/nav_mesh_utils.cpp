/*
 * Tests arrival by refusing at the first condition that fails.
 */
#include "framework/nav_mesh_utils.h"

#include <cmath>
#include <glm/glm.hpp>
#include <limits>

namespace cf::NavMeshUtils {

bool HasReachedDestination(const NavMeshAgentState& agent) {
  if (!agent.enabled || !agent.isOnNavMesh) return false;
  if (agent.remainingDistance != 0 || std::isinf(agent.remainingDistance)) return false;
  // In effect this asks for equal positions.
  if (glm::distance(agent.position, agent.destination) > std::numeric_limits<float>::denorm_min())
    return false;
  // The end of a partial path does not count as arrival.
  return agent.pathStatus == NavMeshAgentState::PathStatus::PathComplete;
}

}  // namespace cf::NavMeshUtils
