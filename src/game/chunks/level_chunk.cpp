/*
 * Looks up the chunk's collider once at creation, answers for the chunk's box from it, and turns
 * the player's exit from the trigger into the level-exit event.
 */
#include "game/chunks/level_chunk.h"

#include "engine/scene/scene_object.h"

namespace cf::game {

void AbstractLevelChunk::Describe(TypeBuilder<AbstractLevelChunk>& type) {
  type.Named("Game.Levels.AbstractLevelChunk")
      .Base<PoolableObject>()
      .Method("DispatchLevelExit", &AbstractLevelChunk::DispatchLevelExit);
}

void LevelChunk::Describe(TypeBuilder<LevelChunk>& type) {
  type.Named("Game.Levels.LevelChunk").Base<AbstractLevelChunk>();
}

void LevelChunk::OnCreate() { chunkCollider = GetComponent<Collider>(); }

cf::Bounds LevelChunk::Bounds() const {
  // Without a collider the size is zero, and a chunk line that measures by this box does not
  // advance.
  return chunkCollider ? chunkCollider->Bounds() : zeroBounds;
}

void LevelChunk::OnTriggerExit(Collider& other) {
  if (other.Owner().CompareTag(PLAYER_TAG)) DispatchLevelExit();
}

}  // namespace cf::game
