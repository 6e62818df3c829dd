#pragma once

#include "engine/scene/world.h"

namespace cf {

/// Draws the game at a share of the screen's resolution, to spare slow devices: when created it
/// logs the resolution and asks for each side times `resolutionCoef`, truncated.
class ResolutionDowngrade final : public Component {
 public:
  static void Describe(TypeBuilder<ResolutionDowngrade>& type);

  float resolutionCoef = 0.8f;

 protected:
  void OnCreate() override;
};

}  // namespace cf
