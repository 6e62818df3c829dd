#include "game/props/cross_road.h"

#include <glm/geometric.hpp>

#include "engine/scene/scene_object.h"
#include "framework/list_extension.h"

namespace cf::game::Props {

namespace {
/// Directions that differ by less than this are one: a way turned by 180 degrees comes out a
/// rounding away from the exact reverse of a car's heading.
constexpr float kSameDirection = 1e-5f;
}  // namespace

void CrossRoad::Describe(TypeBuilder<CrossRoad>& type) {
  type.Named("Props.CrossRoad").Base<Component>().Field("possibleWays", &CrossRoad::possibleWays);
}

void CrossRoad::OnAuthor() {
  if (!possibleWays.empty()) return;
  for (const Ref<Transform>& way : Owner().GetComponentsInChildren<Transform>(true))
    if (way.Get() != &GetTransform()) possibleWays.push_back(way);
}

Ref<Transform> CrossRoad::GetRandomWay(glm::vec3 currentForward) const {
  std::vector<Ref<Transform>> ways;
  for (const Ref<Transform>& way : possibleWays)
    if (way && glm::length(way->Forward() - currentForward) >= kSameDirection) ways.push_back(way);
  if (ways.empty()) return nullptr;
  return Framework::Utils::ListExtension::GetRandom(ways);
}

}  // namespace cf::game::Props
