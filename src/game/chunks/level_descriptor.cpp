/*
 * Tells whether a group of chunk templates suits a level index, and draws one of them at random.
 */
#include "game/chunks/level_descriptor.h"

namespace cf::game {

namespace Levels {

void LevelCondition::Describe(TypeBuilder<LevelCondition>& type) {
  type.Named("Game.Levels.LevelCondition")
      .Field("type", &LevelCondition::type)
      .Field("levelIndex", &LevelCondition::levelIndex);
}

bool LevelCondition::MeetCondition(int32_t level) const {
  // A temporary city condition does the comparison, so cities and endless levels share one rule
  // for each type.
  const Data::LevelCondition test{type, levelIndex, 0};
  return test.MeetLevelCondition(level);
}

}  // namespace Levels

void LevelDescriptor::Describe(TypeBuilder<LevelDescriptor>& type) {
  type.Named("Game.LevelDescriptor")
      .Base<Asset>()
      .Field("chunkTemplates", &LevelDescriptor::chunkTemplates)
      .Field("conditions", &LevelDescriptor::conditions);
}

bool LevelDescriptor::MeetConditions(int32_t level) const {
  for (const Levels::LevelCondition& condition : conditions)
    if (!condition.MeetCondition(level)) return false;
  return true;
}

Ref<Template> LevelDescriptor::GetRandomChunkTemplate() const {
  if (chunkTemplates.empty()) return nullptr;
  // The index relies on Range leaving out its upper bound: with 3 templates the draw has to be 0,
  // 1 or 2.
  return chunkTemplates[static_cast<size_t>(
      Engine::Current().Rand().Range(0, static_cast<int>(chunkTemplates.size())))];
}

}  // namespace cf::game
