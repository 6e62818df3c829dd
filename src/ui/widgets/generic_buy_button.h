#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "framework/upgrade_profile.h"
#include "ui/widgets/anim_button.h"
#include "ui/widgets/message_panel.h"

namespace cf {

/// Something a buy button sells: its title, its price in coins and what buying it does.
struct BuyableItem {
  std::string title;
  int price = 0;
  std::function<void(const BuyableItem&)> buyCallback;
};

/// An `AnimButton` that sells one item: it shows the title and the price, is interactable only
/// while the wallet holds enough coins, and a refused press shows a short message on the shared
/// message panel and raises `NotEnoughCoins`. Needs an AnimButton on its object.
class GenericBuyButton final : public Component {
 public:
  static void Describe(TypeBuilder<GenericBuyButton>& type);

  /// Shows `item`; none means there is nothing (more) to sell.
  void Display(std::optional<BuyableItem> item);
  Ref<AnimButton> Button() const { return button; }
  /// The wallet's record, taken on first use.
  const SuperCasuProfileData* Data();
  /// Raised on every refused press of any buy button of this engine.
  static Event<>& NotEnoughCoins();

  Ref<AnimButton> button;
  std::optional<BuyableItem> buyableItem;
  Ref<JumpingDisplayer> jumpingDisplayer;
  int currencyTextSpriteIndex = 0;
  int currencyTextSpriteIndexNotInteractable = 0;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnClick();
  void OnClickNotInteractable();
  void OnCoinsChanged(int32_t delta);
  Ref<UpgradeProfile> wallet;
};

}  // namespace cf
