/*
 * Launch draws a descriptor for the current level index and asks the subclass for the first
 * chunks. After that the chunks drive the line themselves: each exit event retires the front
 * chunk, may free an older one for the pool, and asks for a new chunk at the far end. Place is the
 * step that subscribes to a chunk and advances positionAccum, the length laid so far. A level
 * change affects the chunks drawn later and leaves those already laid alone.
 */
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "framework/list_extension.h"
#include "framework/objects_pool.h"
#include "game/chunks/level_chunk.h"

namespace cf::game {

/// Lays pooled level chunks end to end along `expandDirection`, `startChunkCount` ahead of the
/// player, and recycles those the player left `leftCountBeforeRespawn` exits ago. The chunks come
/// from the descriptors of type T (with `bool MeetConditions(int32_t)`) that hold for the
/// current level index; the subclass chooses each chunk in AddChunk. Main thread only.
template <class T>
class TemplateLevelManager : public Component {
 public:
  using ChunkDelegate = Event<AbstractLevelChunk&>;
  using LevelManagerDelegate = Event<>;

  void Launch();
  void IncrementLevel();
  /// Forgets every chunk (they stay where they are, in use) and goes back to the start.
  virtual void Reset();
  virtual void AddChunk() = 0;

  const std::vector<Ref<T>>& Levels() const { return levels; }
  void SetLevels(std::vector<Ref<T>> value) { levels = std::move(value); }
  size_t LevelsCount() const { return levels.size(); }
  Ref<T> CurrentLevelDescriptor() const { return currentLevelDesc; }
  float ZBound() const { return positionAccum; }
  int32_t CurrentLevelIndex() const { return currentLevelIndex; }
  const std::vector<Ref<AbstractLevelChunk>>& Chunks() const { return chunks; }
  Ref<AbstractLevelChunk> CurrentChunk() const { return chunks.empty() ? nullptr : chunks.front(); }
  Ref<AbstractLevelChunk> LastChunk() const { return chunks.empty() ? nullptr : chunks.back(); }
  const std::vector<Ref<AbstractLevelChunk>>& PendingRespawn() const { return pendingRespawn; }

  ChunkDelegate chunkCompletedEvent;
  ChunkDelegate chunkAddedEvent;
  LevelManagerDelegate launchEvent;
  LevelManagerDelegate levelIncEvent;

  std::vector<Ref<T>> levels;
  Ref<Transform> startTransform;
  int32_t startChunkCount = 3;
  int32_t leftCountBeforeRespawn = 2;
  // Meant as a unit axis: its length scales both the measured half size and the position computed
  // from it.
  glm::vec3 expandDirection{0, 0, 1};
  bool autoStart = true;
  Ref<Template> debugChunk;  ///< When set, every chunk is a copy of it.
  int32_t debugStartLevelIndex = 0;

 protected:
  void OnFirstFrame() override {
    if (autoStart) Launch();
  }
  void OnDestroy() override { Unsubscribe(); }

  /// Places a copy of `chunkTemplate` after the last chunk.
  void Place(const Ref<Template>& chunkTemplate);
  void UpdateCurrentLevel();

  Ref<T> currentLevelDesc;
  float positionAccum = 0;
  glm::vec3 startPosition{0};
  int32_t currentLevelIndex = 0;
  std::vector<Ref<AbstractLevelChunk>> chunks;  ///< Oldest first.
  Ref<Template> prevChunk;
  std::vector<Ref<AbstractLevelChunk>> pendingRespawn;

 private:
  void OnLevelExit(AbstractLevelChunk& chunk);
  void Unsubscribe();
};

template <class T>
void TemplateLevelManager<T>::Launch() {
  // The start position and the descriptor have to be ready before the first AddChunk, which builds
  // on both. Calling Launch again without Reset lays further chunks after the existing ones.
  if (startTransform) startPosition = startTransform->Position();
  UpdateCurrentLevel();
  for (int32_t i = 0; i < startChunkCount; ++i) AddChunk();
  launchEvent.Raise();
}

template <class T>
void TemplateLevelManager<T>::IncrementLevel() {
  ++currentLevelIndex;
  UpdateCurrentLevel();
  levelIncEvent.Raise();
}

template <class T>
void TemplateLevelManager<T>::UpdateCurrentLevel() {
  std::vector<Ref<T>> candidates;
  // Null entries are passed over. When several descriptors hold for the index, one of them is
  // picked at random.
  for (const Ref<T>& level : levels)
    if (level && level->MeetConditions(currentLevelIndex)) candidates.push_back(level);
  currentLevelDesc = Framework::Utils::ListExtension::GetRandom(candidates);
}

template <class T>
void TemplateLevelManager<T>::Unsubscribe() {
  for (const Ref<AbstractLevelChunk>& chunk : chunks)
    if (chunk) chunk->levelExitEvent.RemoveAll(this);
  // A pending chunk can still be subscribed, because OnLevelExit retires the front chunk whichever
  // chunk raised the event.
  for (const Ref<AbstractLevelChunk>& chunk : pendingRespawn)
    if (chunk) chunk->levelExitEvent.RemoveAll(this);
}

template <class T>
void TemplateLevelManager<T>::Reset() {
  // Comes first because it walks the two lists that are cleared next.
  Unsubscribe();
  chunks.clear();
  pendingRespawn.clear();
  positionAccum = 0;
  currentLevelIndex = debugStartLevelIndex;
}

template <class T>
void TemplateLevelManager<T>::Place(const Ref<Template>& chunkTemplate) {
  Ref<AbstractLevelChunk> source =
      chunkTemplate && chunkTemplate->Root()
          ? chunkTemplate->Root()->template GetComponent<AbstractLevelChunk>()
          : nullptr;
  if (!source) {
    Engine::Current().Logger().Error(
        "[LevelManager] a chunk template's root has no Game.Levels.AbstractLevelChunk; no chunk "
        "is placed.");
    return;
  }
  Ref<AbstractLevelChunk> chunk =
      ObjectsPool::Instance()->template GetAvailable<AbstractLevelChunk>(*source, true, -1);
  // With no chunk from the pool the line simply stays one shorter, and positionAccum does not
  // move.
  if (!chunk) return;
  chunk->levelExitEvent.Add(this, &TemplateLevelManager::OnLevelExit);
  const glm::vec3 size = chunk->Bounds().Size();
  const float half = glm::length(size * expandDirection * 0.5f);
  // The first chunk is centred on the start and adds only its far half; later ones are shifted by
  // their own half. With chunks 10 long the centres lie at 0, 10 and 20, and positionAccum goes 5,
  // 15, 25.
  const bool first = !(positionAccum > 0);
  chunk->Owner().GetTransform().SetPosition(startPosition + expandDirection * positionAccum +
                                            (first ? glm::vec3(0) : expandDirection * half));
  chunks.push_back(chunk);
  positionAccum += first ? half : half * 2;
  chunkAddedEvent.Raise(*chunk);
}

template <class T>
void TemplateLevelManager<T>::OnLevelExit(AbstractLevelChunk& chunk) {
  if (!chunks.empty()) {
    pendingRespawn.push_back(chunks.front());
    chunks.erase(chunks.begin());
  }
  // With a count of 2, the first exit only parks its chunk, and the second exit frees that one and
  // keeps the newer. Freeing precedes AddChunk, so the new chunk can be the recycled one.
  if (!pendingRespawn.empty() &&
      static_cast<int64_t>(pendingRespawn.size()) >= leftCountBeforeRespawn) {
    Ref<AbstractLevelChunk> oldest = pendingRespawn.front();
    pendingRespawn.erase(pendingRespawn.begin());
    if (oldest) oldest->SetState(PoolObjectState::CAN_RESPAWN);
  }
  Ref<AbstractLevelChunk> exiting(chunk);
  // Has to precede AddChunk: with a count of 1 the pool may hand this same chunk straight back,
  // and a later removal would undo the subscription Place had just made.
  chunk.levelExitEvent.Remove(this, &TemplateLevelManager::OnLevelExit);
  AddChunk();
  if (exiting) chunkCompletedEvent.Raise(*exiting);
}

}  // namespace cf::game
