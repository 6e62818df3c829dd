/*
 * Enters the interface widgets into the type registry in one call. The two enums come first, with
 * a name for each value, then the components, the message record and the colour asset. The types
 * give their own names and fields in their static Describe functions, so this list holds just
 * which types exist.
 */
#include "ui/widgets/register_types.h"

#include "ui/widgets/anim_button.h"
#include "ui/widgets/button_cooldown.h"
#include "ui/widgets/canvas_helper.h"
#include "ui/widgets/coins_tweener.h"
#include "ui/widgets/debug_ui.h"
#include "ui/widgets/generic_buy_button.h"
#include "ui/widgets/message_panel.h"
#include "ui/widgets/panel_animator.h"
#include "ui/widgets/progress_bar.h"
#include "ui/widgets/resource_manager.h"
#include "ui/widgets/tooltip.h"
#include "ui/widgets/ui_colorize.h"

namespace cf::widgets {

void RegisterTypes(TypeRegistry& types) {
  types.Enum<CoinsTweener::STATE>("UI.CoinsTweener.STATE")
      .Value("IDLE", CoinsTweener::STATE::IDLE)
      .Value("TWEENING", CoinsTweener::STATE::TWEENING);
  // These names must keep matching Tooltip::ANCHOR: a new anchor needs an entry here as well as a
  // case in PlacementOf, which otherwise falls back to its default placement.
  types.Enum<Tooltip::ANCHOR>("UI.Tooltip.ANCHOR")
      .Value("TOP_LEFT", Tooltip::ANCHOR::TOP_LEFT)
      .Value("TOP_RIGHT", Tooltip::ANCHOR::TOP_RIGHT)
      .Value("TOP_CENTER", Tooltip::ANCHOR::TOP_CENTER)
      .Value("BOTTOM_LEFT", Tooltip::ANCHOR::BOTTOM_LEFT)
      .Value("BOTTOM_CENTER", Tooltip::ANCHOR::BOTTOM_CENTER)
      .Value("BOTTOM_RIGHT", Tooltip::ANCHOR::BOTTOM_RIGHT);
  types.Register<PanelAnimator>();
  types.Register<AnimatorStateChange>();
  // The record a MessagePanel keeps while a stacked message waits for the outro.
  types.Register<MessagePanel::PendingMessage>();
  types.Register<MessagePanel>();
  types.Register<JumpingPanel>();
  types.Register<JumpingDisplayer>();
  types.Register<AnimButton>();
  types.Register<GenericBuyButton>();
  types.Register<ButtonCooldown>();
  types.Register<CoinsTweener>();
  types.Register<ProgressBar>();
  types.Register<ResourceSegment>();
  types.Register<ResourceManager>();
  types.Register<CanvasHelper>();
  types.Register<Tooltip>();
  types.Register<TooltipDisplayer>();
  types.Register<UIColorData>();
  types.Register<UIColorize>();
  types.Register<DebugUI>();
}

}  // namespace cf::widgets
