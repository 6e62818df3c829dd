/*
 * Runs the coin counter frame by frame on a label and checks the texts it passes through, its pace
 * and its end. A listener on the step event records the label's text and one on the completion
 * event records the target, so the tests compare whole sequences. Counts up and down, a count cut
 * short by a newer one and a count with no distance are covered.
 */
#include "ui/widgets/coins_tweener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets_fixture.h"

namespace cf::test {
namespace {

struct CoinsTweenerTest : WidgetScene {
  CoinsTweenerTest() {
    Ref<RectTransform> rect = UiScene::Place("Coins", {0, 0}, {400, 100});
    label = rect->Owner().AddComponent<Text>();
    counter = rect->Owner().AddComponent<CoinsTweener>();
    counter->coinsTMText = label;
    counter->bigNumber = false;
    // Reads the label inside the event, so the expected lists hold only if the text is set before
    // the step event is raised.
    counter->stepCoinEvent.AddListener(this, [this] { shown.push_back(label->GetText()); });
    counter->tweenCompletedEvent.AddListener(this,
                                             [this](int target) { completed.push_back(target); });
  }
  /// Frames until the counter is idle again.
  int FramesToIdle() {
    int frames = 0;
    // The cap of 600 frames, ten seconds, makes a counter that never goes idle fail the test
    // instead of hanging it.
    while (counter->State() != CoinsTweener::STATE::IDLE && frames < 600) {
      Frame();
      ++frames;
    }
    return frames;
  }

  Ref<Text> label;
  Ref<CoinsTweener> counter;
  std::vector<std::string> shown;
  std::vector<int> completed;
};

TEST_F(CoinsTweenerTest, CountsInAtMostMaxStepsAndEndsExactlyOnTheTarget) {
  // From 0 to 25 the stride is 2, so ten strides reach 20 and a last update jumps to 25. From 100
  // to 97 three strides of 1 already arrive, and the last update shows 97 again.
  const struct {
    int from, to;
    std::vector<std::string> steps;
  } cases[] = {
      {0, 25, {"2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "25"}},
      {100, 97, {"99", "98", "97", "97"}},
  };
  for (const auto& each : cases) {
    shown.clear();
    completed.clear();
    counter->StartTween(each.from, each.to);
    EXPECT_EQ(counter->State(), CoinsTweener::STATE::TWEENING);
    // Half a second, each step's wait ending on the first frame past it.
    const int frames = FramesToIdle();
    // The last text comes without a wait of its own: 11 texts make 10 waits, so 30 to 40 frames.
    const int steps = static_cast<int>(each.steps.size()) - 1;
    EXPECT_GE(frames, 30) << each.from << " to " << each.to;
    EXPECT_LE(frames, 30 + steps) << each.from << " to " << each.to;
    EXPECT_EQ(shown, each.steps);
    EXPECT_EQ(completed, std::vector<int>{each.to});
  }
}

TEST_F(CoinsTweenerTest, ANewCountStopsTheRunningOneSoTheTextEndsOnTheLatestTarget) {
  counter->StartTween(0, 1000);
  Run(0.1f);
  counter->StartTween(40, 45);
  FramesToIdle();
  Run(1);  // long past the end of the first count
  EXPECT_EQ(label->GetText(), "45");
  EXPECT_EQ(completed, std::vector<int>{45});
}

TEST_F(CoinsTweenerTest, ACountBetweenEqualValuesShowsItOnceRaisesNothingAndStaysIdle) {
  counter->coinsTextSpriteIndex = 2;
  counter->bigNumber = true;
  counter->StartTween(1500, 1500);
  EXPECT_EQ(counter->State(), CoinsTweener::STATE::IDLE);
  EXPECT_EQ(label->GetText(), "1.50K<sprite=2>");
  Run(1);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(completed.empty());
  // A negative index drops the sprite tag, and 7 is too small to be shortened even with bigNumber
  // on.
  counter->coinsTextSpriteIndex = -1;
  counter->ForceUpdateText(7);
  EXPECT_EQ(label->GetText(), "7");
}

}  // namespace
}  // namespace cf::test
