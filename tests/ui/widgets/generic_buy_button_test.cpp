/*
 * Presses a buy button through the event system and checks its label, whether it can be used, and
 * what a press leads to. The item shown and the coins in the shared profile together decide
 * between a sale and a refusal. A sale calls the item's own callback, while a refusal raises a
 * shared event and puts a text on the shared message panel.
 */
#include "ui/widgets/generic_buy_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets_fixture.h"

namespace cf::test {
namespace {

/// A buy button with a message displayer inside it, and a wallet of 1000 coins.
struct BuyButtonTest : WidgetScene {
  BuyButtonTest() {
    world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    UpgradeProfile::Instance()->AddCoins(1001);  // from its unset -1
    Ref<RectTransform> rect = UiScene::Place("Buy", {100, 100}, {300, 160});
    rect->Owner().AddComponent<Image>();
    rect->Owner().AddComponent<Button>();
    rect->Owner().AddComponent<Animator>();
    Ref<RectTransform> label = UiScene::Place("Label", {0, 0}, {300, 160}, rect);
    label->Owner().AddComponent<Text>();
    Ref<RectTransform> jumper = UiScene::Place("Jumper", {0, 0}, {10, 10}, rect);
    jumper->Owner().AddComponent<JumpingDisplayer>()->jumpingTemplate =
        assets.Load<Template>("templates/ui/message_panel");
    rect->Owner().AddComponent<AnimButton>();
    // Holds back the component's set-up until the constructor ends, so that both sprite indices
    // are in place before it runs.
    World::Batch batch(world);
    buyButton = rect->Owner().AddComponent<GenericBuyButton>();
    buyButton->currencyTextSpriteIndex = 0;
    buyButton->currencyTextSpriteIndexNotInteractable = 1;
    GenericBuyButton::NotEnoughCoins().Add(this, [this] { ++refusals; });
  }
  // Goes down and then up at one point inside the button, which spans 100 to 400 across and 100 to
  // 260 up.
  void Press() {
    Frame();
    EventSystem::Current()->Process({250, 180}, true, false, true);
    EventSystem::Current()->Process({250, 180}, false, true, false);
  }
  std::string Label() const { return buyButton->Button()->GetText()->GetText(); }
  std::string Message() const {
    // Before a panel exists the message reads as empty, so a test can ask at any time.
    Ref<MessagePanel> shared = JumpingDisplayer::SharedPanel();
    return shared ? shared->messageTxt->GetText() : "";
  }

  Ref<GenericBuyButton> buyButton;
  std::vector<std::string> bought;
  int refusals = 0;
};

TEST_F(BuyButtonTest, SellsWhileTheWalletHoldsThePriceAndRefusesWithAMessageOtherwise) {
  buyButton->Display(BuyableItem{
      "Explosion", 800, [this](const BuyableItem& item) { bought.push_back(item.title); }});
  EXPECT_EQ(Label(), "Explosion\n\r800<sprite=0>");
  EXPECT_TRUE(buyButton->Button()->Interactable());
  Press();
  EXPECT_EQ(bought, std::vector<std::string>{"Explosion"});

  // At most 500 coins are left, under the price of 800. The label and state must change without
  // another Display or a frame in between.
  UpgradeProfile::Instance()->AddCoins(-500);  // the wallet tells the button
  EXPECT_EQ(Label(), "Explosion\n\r800<sprite=1>");
  EXPECT_FALSE(buyButton->Button()->Interactable());
  // A button that is not interactable must still react to the press, or the player would get no
  // message.
  Press();
  EXPECT_EQ(bought.size(), 1u);
  EXPECT_EQ(Message(), "Not enough coins");
  EXPECT_EQ(refusals, 1);
}

TEST_F(BuyButtonTest, WithNothingToSellItIsEmptyAndAPressSaysMaxLevel) {
  buyButton->Display(std::nullopt);
  EXPECT_EQ(Label(), "");
  EXPECT_FALSE(buyButton->Button()->Interactable());
  Press();
  EXPECT_EQ(Message(), "Max Level");
  // Having nothing to sell raises the same event as a lack of coins; only the message differs.
  EXPECT_EQ(refusals, 1);
}

}  // namespace
}  // namespace cf::test
