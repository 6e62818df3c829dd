/*
 * Enters the screen components in the type registry, one call for each type, and keeps no state of
 * its own.
 */
#include "ui/screens/register_types.h"

#include "ui/screens/abilities_panel.h"
#include "ui/screens/biome_progression.h"
#include "ui/screens/city_ui.h"
#include "ui/screens/energy_ui.h"
#include "ui/screens/game_flow_ui.h"
#include "ui/screens/game_over_ui.h"
#include "ui/screens/in_level_display.h"
#include "ui/screens/loading_ui.h"
#include "ui/screens/panel.h"
#include "ui/screens/run_display.h"
#include "ui/screens/run_progress_display.h"
#include "ui/screens/upgrade_shop.h"

namespace cf::screens {

void RegisterTypes(TypeRegistry& types) {
  types.Register<Panel>();
  types.Register<GameFlowUI>();
  types.Register<LoadingUI>();
  types.Register<CityUI>();
  types.Register<EnergyUI>();
  types.Register<EnergyDelta>();
  types.Register<AbilityLevelUI>();
  types.Register<AbilityUI>();
  types.Register<AbilitesPanel>();
  // The one type here that run_progress_display.h declares in cf::screens, as this function is;
  // names from cf, such as Panel, are found through the enclosing namespace.
  types.Register<RunProgressDisplay>();

  // The in-play screen, the results and the biome's row.
  types.Register<DestructionProgressUI>();
  types.Register<CoinsObserver>();
  types.Register<ProfileCoinsObserver>();
  types.Register<CoinsUI>();
  types.Register<CoinsPopLayer>();
  types.Register<UpgradeItem>();
  types.Register<UpgradeContainer>();
  types.Register<ProgressionStepPictoUi>();
  types.Register<BiomeProgressionUI>();
  types.Register<UnlockPopupUI>();
  types.Register<GameOverUI>();
  // LevelUI and WaveUI share the header run_display.h, so neither has an include under its own
  // name.
  types.Register<LevelUI>();
  types.Register<WaveUI>();
}

}  // namespace cf::screens
