#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/template.h"
#include "game/levels/city_data.h"

namespace cf::game::Levels {

/// One test on the endless level's index: the cities' level test, with no biome.
struct LevelCondition {
  using TYPE = Data::LevelCondition::TYPE;
  static void Describe(TypeBuilder<LevelCondition>& type);

  bool MeetCondition(int32_t level) const;

  TYPE type = TYPE::EQUAL;
  int32_t levelIndex = 0;
};

}  // namespace cf::game::Levels

namespace cf::game {

/// The chunks an endless level may be built of at the level indices its conditions allow. Each
/// chunk template's root carries an AbstractLevelChunk.
class LevelDescriptor final : public Asset {
 public:
  static void Describe(TypeBuilder<LevelDescriptor>& type);

  /// Every condition holds; an empty list passes.
  bool MeetConditions(int32_t level) const;
  /// A template drawn uniformly, or null when there is none.
  Ref<Template> GetRandomChunkTemplate() const;
  size_t ChunkTemplatesCount() const { return chunkTemplates.size(); }

  std::vector<Ref<Template>> chunkTemplates;
  std::vector<Levels::LevelCondition> conditions;
};

}  // namespace cf::game
