#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "game/worlds/world_data.h"
#include "startup/game_state.h"

namespace cf::game {

/// Sequences the waves of a run through the current world: each wave plays a level drawn from
/// the first active level group whose conditions hold for the wave's index, and moving on from
/// the last wave wins the run. Driven by scene data: Init (or autoInit), WaveCompleted,
/// NextLevel. Main thread only.
class RoguelikeSystem final : public Component {
 public:
  static void Describe(TypeBuilder<RoguelikeSystem>& type);

  /// Starts the run at its first wave.
  void Init();
  void WaveCompleted() { waveCompletedEvent.Raise(); }
  /// Moves to the next wave, drawing its level outside `toExclude`; on the last wave the game
  /// is won instead and false is returned.
  bool NextLevel(const std::vector<Ref<LevelData>>& toExclude);
  bool NextLevelAnywhere() { return NextLevel({}); }

  int32_t LevelIndex() const { return levelIndex; }
  void SetLevelIndex(int32_t index) { levelIndex = index; }
  Ref<LevelData> CurrentLevelData() const { return currentLevelData; }
  /// The wave at the current index, held to the list; null with no waves.
  Ref<WaveData> CurrentWaveData() const;
  /// The number of waves of the world; 0 without one.
  int32_t MaxLevel() const { return worldData ? worldData->wavesCount : 0; }
  Ref<WorldData> GetWorldData() const { return worldData; }

  Event<> initEvent;
  Event<> waveCompletedEvent;
  Event<> nextLevelEvent;

  Ref<GameManager> gameManager;  ///< Injected; else the scene's.
  bool autoInit = false;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  Ref<LevelData> NextLevelData(const std::vector<Ref<LevelData>>* toExclude) const;

  Ref<WorldData> worldData;
  std::vector<Ref<LevelGroupData>> levelChunksData;
  std::vector<Ref<WaveData>> wavesData;  ///< By ascending id.
  int32_t levelIndex = 0;
  Ref<LevelData> currentLevelData;
};

}  // namespace cf::game
