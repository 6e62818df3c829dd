#pragma once

#include "engine/assets/asset.h"

namespace cf {

/// Results-screen tuning: the pauses of its results sequence, in seconds of scaled time.
class GameOverUIData final : public Asset {
 public:
  static void Describe(TypeBuilder<GameOverUIData>& type);

  float waitProgress = 1;            ///< After the destruction bar is shown full.
  float waitBeatBest = 0.5f;         ///< After the new-record badge.
  float waitProgressEarned = 1.5f;   ///< After the earned-coins counter, and the extra coins.
  float waitTotalEarned = 1.5f;      ///< After the total-coins counter.
  float waitNewCityUnlocked = 0.5f;  ///< After the new-city badge.
  /// After the biome progression animation, before the move to the next city.
  float waitNextLevelAnimation = 0.7f;
};

}  // namespace cf
