#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/buyable_data.h"
#include "ui/widgets/button_cooldown.h"
#include "ui/widgets/generic_buy_button.h"
#include "ui/widgets/tooltip.h"

namespace cf {

/// One row of the in-level shop: a buyable's name, icon and next level, and a buy button with
/// the next level's price. A purchase raises the level through the wallet, bumps the row and
/// starts the cooldown over its button (which stays usable); every purchase and every clearing
/// of the upgrades redraws it from the wallet.
class UpgradeItem final : public Component {
 public:
  static void Describe(TypeBuilder<UpgradeItem>& type);

  static constexpr const char* kMaxLevelText = "Max level";

  /// Shows `record` as the wallet holds it.
  void Display(Ref<BuyableData> record);
  void StartCooldown(float seconds);

  Ref<GenericBuyButton> upgradeButton;
  Ref<Text> upgradeText;       ///< "lv.2", or "Max level".
  Ref<Text> upgradeTitleText;  ///< The buyable's name.
  Ref<Image> upgradeIcon;
  Ref<BuyableData> debugBuyableData;  ///< Shown when no shop filled the row.
  Ref<ButtonCooldown> buttonCooldown;
  std::string title = "Upgrade";  ///< The buy button's first line.
  float upgradeBumpScale = 1.5f;
  glm::vec3 iconInitialScale{1};
  glm::vec3 textInitialScale{1};
  Ref<BuyableData> buyableData;
  Ref<TooltipDisplayer> tooltipDisplayer;  ///< The first below it.

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void OnUpgradesCleared() { Display(buyableData); }
  void Buy();
  void Bump(const Ref<Transform>& target, glm::vec3 rest);
  Ref<UpgradeProfile> wallet;
};

/// The in-level shop: at its first frame it clears every upgrade of the wallet and makes one row
/// for each buyable of the static data, by ascending id, below itself.
class UpgradeContainer final : public Component {
 public:
  static void Describe(TypeBuilder<UpgradeContainer>& type);

  Ref<Template> upgradeItemTemplate;  ///< Its root carries an UpgradeItem.

 protected:
  void OnFirstFrame() override;
};

}  // namespace cf
