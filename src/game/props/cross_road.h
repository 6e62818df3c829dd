#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/world.h"

namespace cf::game::Props {

/// A street crossing that cars turn at. Each transform below it is a way out, at its position and
/// facing its direction.
class CrossRoad final : public Component {
 public:
  static void Describe(TypeBuilder<CrossRoad>& type);

  /// A way out drawn evenly, with the engine's generator, among those that do not face
  /// `currentForward`; none when every way does.
  Ref<Transform> GetRandomWay(glm::vec3 currentForward) const;

  std::vector<Ref<Transform>> possibleWays;  ///< Gathered when the city is authored.

 protected:
  void OnAuthor() override;
};

}  // namespace cf::game::Props
