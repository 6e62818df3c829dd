#pragma once

#include "game/chunks/level_descriptor.h"
#include "game/chunks/template_level_manager.h"

namespace cf::game {

/// The endless level over LevelDescriptors: each chunk is drawn from the current descriptor,
/// avoiding the template of the chunk before it when it can.
class EndlessLevelManager final : public TemplateLevelManager<LevelDescriptor> {
 public:
  static void Describe(TypeBuilder<EndlessLevelManager>& type);
  static constexpr int MAX_DRAWS = 5;

  void AddChunk() override;
};

}  // namespace cf::game
