#include "ui/screens/register_types.h"

#include "ui/screens/abilities_panel.h"
#include "ui/screens/city_name_label.h"
#include "ui/screens/energy_ui.h"
#include "ui/screens/game_flow_ui.h"
#include "ui/screens/loading_ui.h"
#include "ui/screens/panel.h"
#include "ui/screens/run_progress_display.h"

namespace cf::screens {

void RegisterTypes(TypeRegistry& types) {
  types.Register<Panel>();
  types.Register<GameFlowUI>();
  types.Register<LoadingUI>();
  types.Register<CityNameLabel>();
  types.Register<EnergyUI>();
  types.Register<EnergyDelta>();
  types.Register<AbilityLevelUI>();
  types.Register<AbilityUI>();
  types.Register<AbilitesPanel>();
  types.Register<RunProgressDisplay>();
}

}  // namespace cf::screens
