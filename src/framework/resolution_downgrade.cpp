/*
 * Shrinks the drawing resolution once, when the component is created.
 */
#include "framework/resolution_downgrade.h"

#include <fmt/format.h>

#include "engine/platform/screen.h"

namespace cf {

void ResolutionDowngrade::Describe(TypeBuilder<ResolutionDowngrade>& type) {
  type.Named("Framework.Utils.ResolutionDowngrade")
      .Base<Component>()
      .Field("resolutionCoef", &ResolutionDowngrade::resolutionCoef);
}

void ResolutionDowngrade::OnCreate() {
  Engine& engine = Engine::Current();
  Screen& screen = Screen::Of(engine);
  engine.Logger().Info(fmt::format("resolution{} x {}", screen.Width(), screen.Height()));
  // Both sides are read before the call is made. With a factor of 0.8, 1334 x 750 becomes 1067 x
  // 600: 1067.2 loses its fraction.
  screen.SetResolution(static_cast<int>(resolutionCoef * static_cast<float>(screen.Width())),
                       static_cast<int>(resolutionCoef * static_cast<float>(screen.Height())));
}

}  // namespace cf
