#pragma once

#include <cstdint>

#include "engine/assets/asset.h"

namespace cf::game {

/// How hard the city's lava hits. One asset is shared by every destructible of a city and by the
/// lava boost, which raises it while the boost lasts.
class LavaData final : public Asset {
 public:
  static void Describe(TypeBuilder<LavaData>& type);

  int32_t power = 1;  ///< Hit points one collision notification removes from a destructible.
};

}  // namespace cf::game
