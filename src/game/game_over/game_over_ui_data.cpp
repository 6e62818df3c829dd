/*
 * Binds each pause of the results sequence to a field name, so that an asset can set its own
 * value; the defaults in the class are plain member initialisers.
 */
#include "game/game_over/game_over_ui_data.h"

namespace cf {

void GameOverUIData::Describe(TypeBuilder<GameOverUIData>& type) {
  type.Named("Game.GameOverUIData")
      .Base<Asset>()
      .Field("waitProgress", &GameOverUIData::waitProgress)
      .Field("waitBeatBest", &GameOverUIData::waitBeatBest)
      .Field("waitProgressEarned", &GameOverUIData::waitProgressEarned)
      .Field("waitTotalEarned", &GameOverUIData::waitTotalEarned)
      .Field("waitNewCityUnlocked", &GameOverUIData::waitNewCityUnlocked)
      .Field("waitNextLevelAnimation", &GameOverUIData::waitNextLevelAnimation);
}

}  // namespace cf
