/*
 * Extends a level with chunks from templates drawn at random, trying not to repeat the one before.
 * A debug chunk, when set, takes the place of the draw. The last drawn template stays in prevChunk
 * and is compared by name at the next draw.
 */
#include "game/chunks/endless_level_manager.h"

#include <fmt/format.h>

namespace cf::game {

void EndlessLevelManager::Describe(TypeBuilder<EndlessLevelManager>& type) {
  type.Named("Game.Levels.EndlessLevelManager")
      .Base<Component>()
      .Field("levels", &EndlessLevelManager::levels)
      .Field("startTransform", &EndlessLevelManager::startTransform)
      .Field("startChunkCount", &EndlessLevelManager::startChunkCount)
      .Field("leftCountBeforeRespawn", &EndlessLevelManager::leftCountBeforeRespawn)
      .Field("expandDirection", &EndlessLevelManager::expandDirection)
      .Field("autoStart", &EndlessLevelManager::autoStart)
      .Field("debugChunk", &EndlessLevelManager::debugChunk)
      .Field("debugStartLevelIndex", &EndlessLevelManager::debugStartLevelIndex)
      .Method("Launch", &EndlessLevelManager::Launch)
      .Method("IncrementLevel", &EndlessLevelManager::IncrementLevel)
      .Method("Reset", &EndlessLevelManager::Reset);
}

void EndlessLevelManager::AddChunk() {
  // Leaves before the descriptor check and before prevChunk is touched, so a debug chunk needs no
  // level descriptor and does not count as the previous template.
  if (debugChunk) {
    Place(debugChunk);
    return;
  }
  if (!currentLevelDesc || currentLevelDesc->ChunkTemplatesCount() == 0) {
    Engine::Current().Logger().Error(
        "[EndlessLevelManager] the current level descriptor has no chunk template; give each "
        "descriptor at least one.");
    return;
  }
  Ref<Template> chosen;
  int tries = 0;
  // The draws are bounded because a level whose templates all share one name could never give a
  // different one. After MAX_DRAWS the last draw is used even if it repeats, so with a single
  // template the second chunk uses up every try.
  while (tries < MAX_DRAWS) {
    chosen = currentLevelDesc->GetRandomChunkTemplate();
    ++tries;
    if (!prevChunk || !chosen || chosen->Name() != prevChunk->Name()) break;
  }
  Engine::Current().Logger().Info(
      fmt::format("new chunk template : {} previous {} tries {} number of chunks {}",
                  chosen ? chosen->Name() : "null", prevChunk ? prevChunk->Name() : "null", tries,
                  currentLevelDesc->ChunkTemplatesCount()));
  prevChunk = chosen;
  Place(chosen);
}

}  // namespace cf::game
