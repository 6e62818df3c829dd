/*
 * Fills the in-level shop and carries out its purchases. The container clears the wallet's
 * upgrades, then copies the template once for each buyable and hands each row its record. A row's
 * Display reads level and price from the wallet and gives the button a callback to Buy, which
 * raises the level and calls Display again, so the wallet stays the one source of what is shown.
 * The rest scales taken at a row's first frame are what its bumps return to.
 */
#include "ui/screens/upgrade_shop.h"

#include <fmt/format.h>

#include "engine/animation/tween_manager.h"
#include "engine/scene/scene_object.h"
#include "framework/button_profile.h"
#include "framework/static_data_manager.h"
#include "framework/upgrade_profile.h"
#include "startup/injection.h"
#include "ui/screens/screen_tweens.h"

namespace cf {

namespace {
constexpr float kBumpOutSeconds = 0.03f;
constexpr float kBumpBackSeconds = 0.07f;
}  // namespace

void UpgradeItem::Describe(TypeBuilder<UpgradeItem>& type) {
  type.Named("UI.UpgradeItem")
      .Base<Component>()
      .Field("upgradeButton", &UpgradeItem::upgradeButton)
      .Field("upgradeText", &UpgradeItem::upgradeText)
      .Field("upgradeTitleText", &UpgradeItem::upgradeTitleText)
      .Field("upgradeIcon", &UpgradeItem::upgradeIcon)
      .Field("debugBuyableData", &UpgradeItem::debugBuyableData)
      .Field("buttonCooldown", &UpgradeItem::buttonCooldown)
      .Field("title", &UpgradeItem::title)
      .Field("upgradeBumpScale", &UpgradeItem::upgradeBumpScale)
      .Field("buyableData", &UpgradeItem::buyableData)
      .Method("StartCooldown", &UpgradeItem::StartCooldown);
}

void UpgradeItem::OnCreate() {
  tooltipDisplayer = Owner().GetComponentInChildren<TooltipDisplayer>(true);
}

void UpgradeItem::OnFirstFrame() {
  // Kept, so that OnDestroy unsubscribes from the same profile that was subscribed to.
  wallet = UpgradeProfile::Instance();
  if (wallet) wallet->upgradesClearedEvent.Add(this, &UpgradeItem::OnUpgradesCleared);
  // Taken once, before this row bumps anything; reading the scale at each purchase could catch it
  // in mid-bump and make the row grow for good.
  if (upgradeIcon) iconInitialScale = upgradeIcon->GetTransform().LocalScale();
  if (upgradeText) textInitialScale = upgradeText->GetTransform().LocalScale();
  // The container calls Display right after making the row, so a record may be set already and
  // must not be replaced.
  if (debugBuyableData && !buyableData) Display(debugBuyableData);
}

void UpgradeItem::OnDestroy() {
  if (wallet) wallet->upgradesClearedEvent.Remove(this, &UpgradeItem::OnUpgradesCleared);
}

void UpgradeItem::Display(Ref<BuyableData> record) {
  // Stored even when null: the row then forgets its record and Buy does nothing, while the widgets
  // keep their last look.
  buyableData = record;
  if (!record) return;
  if (tooltipDisplayer) tooltipDisplayer->SetText(record->buyableName);
  // Display can run before the row's first frame, when `wallet` is still null.
  const Ref<UpgradeProfile> profile = wallet ? wallet : UpgradeProfile::Instance();
  if (!profile) return;
  const std::optional<ProfileUpgradeData> next = profile->GetNextUpdateData(record->id);
  const ProfileUpgradeData current = profile->GetCurrentUpgradeData(record->id);
  const Ref<ButtonProfile> skin = record->buttonProfile;
  if (upgradeTitleText) upgradeTitleText->SetText(record->buyableName);
  if (upgradeIcon) {
    upgradeIcon->SetSprite(record->icon);
    upgradeIcon->SetPreserveAspect(true);
  }
  // No next level means the last one is reached: the button gets no item, and the title takes the
  // skin's disabled colour.
  if (!next) {
    if (upgradeButton) upgradeButton->Display(std::nullopt);
    if (upgradeText) upgradeText->SetText(kMaxLevelText);
    if (upgradeTitleText && skin) upgradeTitleText->SetColor(skin->disabledColor);
    return;
  }
  if (upgradeButton) {
    // The button keeps the callback for a later click, so it tests the reference before using the
    // row.
    const Ref<UpgradeItem> self(this);
    BuyableItem item{title, next->GetPrice(), [self](const BuyableItem&) {
                       if (self) self->Buy();
                     }};
    if (Ref<AnimButton> button = upgradeButton->Button(); button && skin) {
      button->SetButtonProfile(skin);
      // Besides painting the images again, Init sends the bump and shine flags to the animator.
      button->Init();
    }
    upgradeButton->Display(std::move(item));
  }
  if (upgradeTitleText && skin) upgradeTitleText->SetColor(skin->normalColor);
  // Levels count from zero: a current level of 1 reads "lv.2".
  if (upgradeText) upgradeText->SetText(fmt::format("lv.{}", current.level + 1));
}

void UpgradeItem::StartCooldown(float seconds) {
  if (buttonCooldown) buttonCooldown->StartCooldown(seconds);
}

void UpgradeItem::Buy() {
  const Ref<BuyableData> record = buyableData;
  if (!record) return;
  const Ref<UpgradeProfile> profile = wallet ? wallet : UpgradeProfile::Instance();
  if (profile) profile->BuyUpgrade(record->id);
  if (upgradeIcon) Bump(Ref<Transform>(upgradeIcon->GetTransform()), iconInitialScale);
  if (upgradeText) Bump(Ref<Transform>(upgradeText->GetTransform()), textInitialScale);
  // Comes after the purchase so that it reads the new level and price. The row subscribes only to
  // the clearing of upgrades, so it has to redraw itself here.
  Display(record);
  StartCooldown(record->cooldown);
}

void UpgradeItem::Bump(const Ref<Transform>& target, glm::vec3 rest) {
  TweenManager& tweens = Engine::Current().Static<TweenManager>();
  // Quick purchases would otherwise leave two sequences writing the same scale.
  tweens.KillAll(target.Id());
  SequenceHandle sequence = tweens.Sequence(target.Id());
  // With a rest of 1 and the default scale of 1.5, the target reaches 1.5 in 0.03 seconds and is
  // back at 1 after 0.1 in all.
  sequence.Append(screens::ScreenTweens::ScaleTo(target, rest * upgradeBumpScale, kBumpOutSeconds));
  sequence.Append(screens::ScreenTweens::ScaleTo(target, rest, kBumpBackSeconds));
}

void UpgradeContainer::Describe(TypeBuilder<UpgradeContainer>& type) {
  type.Named("UI.UpgradeContainer")
      .Base<Component>()
      .Field("upgradeItemTemplate", &UpgradeContainer::upgradeItemTemplate);
}

void UpgradeContainer::OnFirstFrame() {
  const Ref<StaticDataManager> data = StaticDataManager::Instance();
  const Ref<SceneObject> prototype = upgradeItemTemplate ? upgradeItemTemplate->Root() : nullptr;
  // Returns before the clearing below, so a shop without data or a template leaves the wallet's
  // upgrades alone.
  if (!data || !prototype) return;
  const std::vector<Ref<BuyableData>> records = data->GetSortedData<BuyableData>();
  // Cleared before any row exists, so each row's first Display already shows the reset levels.
  if (Ref<UpgradeProfile> profile = UpgradeProfile::Instance()) profile->ClearAllUpgrades();
  for (const Ref<BuyableData>& record : records) {
    const Ref<SceneObject> copy = Framework::IOC::ComponentExtensions::Instantiate(
        *prototype, Ref<Transform>(GetTransform()));
    if (!copy) continue;
    // Named for its buyable's asset, as the boosts are.
    const std::string& path = record->Name();
    // "Shop/Speed" becomes "Speed". Without a slash rfind gives npos, and adding 1 wraps it to 0,
    // which keeps the whole name.
    copy->SetName(path.substr(path.rfind('/') + 1));
    if (Ref<UpgradeItem> row = copy->GetComponent<UpgradeItem>()) row->Display(record);
  }
}

}  // namespace cf
