/*
 * Connects a button, a wallet and one item for sale. Creation subscribes to the button's two click
 * events and to the wallet's coin changes, and destruction undoes this. Display stores the item
 * and works out the label and the interactable state from the current coins; a coin change runs it
 * again with the stored item, so the button follows the balance. A click then leads either to the
 * item's callback or to the refusal message.
 */
#include "ui/widgets/generic_buy_button.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/big_number_displayer.h"

namespace cf {

namespace {
struct BuyButtonEvents {
  Event<> notEnoughCoins;
};
}  // namespace

void GenericBuyButton::Describe(TypeBuilder<GenericBuyButton>& type) {
  type.Named("UI.GenericBuyButton")
      .Base<Component>()
      .Field("currencyTextSpriteIndex", &GenericBuyButton::currencyTextSpriteIndex)
      .Field("currencyTextSpriteIndexNotInteractable",
             &GenericBuyButton::currencyTextSpriteIndexNotInteractable);
}

Event<>& GenericBuyButton::NotEnoughCoins() {
  return Engine::Current().Static<BuyButtonEvents>().notEnoughCoins;
}

void GenericBuyButton::OnCreate() {
  button = GetComponent<AnimButton>();
  jumpingDisplayer = Owner().GetComponentInChildren<JumpingDisplayer>(true);
  if (button) {
    button->clickEvent.AddListener(this, &GenericBuyButton::OnClick);
    button->clickNotInteractableEvent.AddListener(this, &GenericBuyButton::OnClickNotInteractable);
  }
  wallet = UpgradeProfile::Instance();
  if (wallet) wallet->coinsDeltaEvent.Add(this, &GenericBuyButton::OnCoinsChanged);
}

void GenericBuyButton::OnDestroy() {
  if (button) {
    button->clickEvent.RemoveListeners(this);
    button->clickNotInteractableEvent.RemoveListeners(this);
  }
  if (wallet) wallet->coinsDeltaEvent.Remove(this, &GenericBuyButton::OnCoinsChanged);
}

const SuperCasuProfileData* GenericBuyButton::Data() {
  // The wallet may not have been there at creation, so it is looked up again. Display treats a
  // null result as not affordable.
  if (!wallet) wallet = UpgradeProfile::Instance();
  return wallet ? &wallet->Data() : nullptr;
}

void GenericBuyButton::Display(std::optional<BuyableItem> item) {
  buyableItem = std::move(item);
  if (!button) return;
  Ref<Text> label = button->GetText();
  if (!buyableItem) {
    if (label) label->SetText("");
    button->SetInteractable(false);
    return;
  }
  if (!label) return;
  const SuperCasuProfileData* data = Data();
  // An exact match is enough: 100 coins buy an item priced at 100, and 99 do not.
  const bool affordable = data && data->coins >= buyableItem->price;
  button->SetInteractable(affordable);
  label->SetText(
      buyableItem->title +
      fmt::format("\n\r{0}<sprite={1}>", BigNumberDisplayer::Display(buyableItem->price),
                  affordable ? currencyTextSpriteIndex : currencyTextSpriteIndexNotInteractable));
}

void GenericBuyButton::OnCoinsChanged(int32_t) {
  if (buyableItem) Display(buyableItem);
}

void GenericBuyButton::OnClick() {
  if (buyableItem && buyableItem->buyCallback) {
    // The callback may call Display and so replace the stored item, function included, while that
    // function is running. The copy keeps it alive until it returns.
    const BuyableItem item = *buyableItem;
    item.buyCallback(item);
  }
}

void GenericBuyButton::OnClickNotInteractable() {
  if (jumpingDisplayer) jumpingDisplayer->Display(buyableItem ? "Not enough coins" : "Max Level");
  NotEnoughCoins().Raise();
}

}  // namespace cf
