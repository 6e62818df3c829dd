/*
 * Registers the lava's hit strength as an asset's single field.
 */
#include "game/lava/lava_data.h"

namespace cf::game {

void LavaData::Describe(TypeBuilder<LavaData>& type) {
  type.Named("Game.LavaData").Base<Asset>().Field("power", &LavaData::power);
}

}  // namespace cf::game
