/*
 * Lets the resource bar fill over simulated time and checks its segments, its number and the units
 * it announces. A single value grows by half a unit a second; its whole part is the available
 * amount and its fraction fills the next segment. Spending lowers the same value, and a listener
 * on the shared change event records what is told.
 */
#include "ui/widgets/resource_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "widgets_fixture.h"

namespace cf::test {
namespace {

struct ResourceBarTest : WidgetScene {
  ResourceBarTest() {
    ResourceManager::OnResourceChanged().Add(this, [this](int units) { told.push_back(units); });
    Ref<RectTransform> rect = UiScene::Place("Bar", {100, 100}, {800, 80});
    Ref<RectTransform> segments = UiScene::Place("Segments", {0, 0}, {800, 80}, rect);
    Ref<RectTransform> number = UiScene::Place("Number", {0, 100}, {100, 80}, rect);
    Ref<Text> text = number->Owner().AddComponent<Text>();
    World::Batch batch(world);  // fields set before OnCreate, as a scene file does
    bar = rect->Owner().AddComponent<ResourceManager>();
    bar->resourceSegmentTemplate = assets.Load<Template>("templates/ui/resource_segment");
    bar->resourceSegmentsParent = segments;
    bar->resourceTextParent = number;
    bar->resourceText = text;
  }
  // One fill amount per segment, in the order the bar holds them, first to fill first.
  std::vector<float> Fills() const {
    std::vector<float> fills;
    for (const Ref<ResourceSegment>& segment : bar->resourceSegments)
      fills.push_back(segment->fillImage->FillAmount());
    return fills;
  }

  Ref<ResourceManager> bar;
  std::vector<int> told;  ///< What OnResourceChanged told.
};

TEST_F(ResourceBarTest, FillsOneSegmentAUnitAndBumpsAndTellsEachUnitAsItCompletes) {
  ASSERT_EQ(bar->resourceSegments.size(), 8u);
  // Units are seconds times 0.5: 9 s give 4.5, so four full segments and one half. 20 s would give
  // 10, but the bar stops at 8.
  const struct {
    float seconds;  ///< At 0.5 units a second, from 0.
    std::vector<float> fills;
    int units;
  } cases[] = {
      {1, {0.5f, 0, 0, 0, 0, 0, 0, 0}, 0},
      {3, {1, 0.5f, 0, 0, 0, 0, 0, 0}, 1},
      {9, {1, 1, 1, 1, 0.5f, 0, 0, 0}, 4},
      {20, {1, 1, 1, 1, 1, 1, 1, 1}, 8},
  };
  float elapsed = 0;
  for (const auto& each : cases) {
    // The times in the table count from the start, so only the difference is run: 1, 2, 6 and 11
    // seconds.
    Run(each.seconds - elapsed);
    elapsed = each.seconds;
    // A frame adds about 0.008 units, so the tolerance of 0.02 allows for roughly two frames.
    const std::vector<float> fills = Fills();
    for (size_t i = 0; i < fills.size(); ++i)
      EXPECT_NEAR(fills[i], each.fills[i], 0.02f)
          << "segment " << i << " at " << each.seconds << " s";
    EXPECT_EQ(bar->AvailableResource(), each.units);
    EXPECT_EQ(bar->resourceText->GetText(), std::to_string(each.units));
  }
  EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_FLOAT_EQ(bar->resourceValue, 8) << "never past the last segment";
}

TEST_F(ResourceBarTest, UsingMoreThanThereIsReportsTheDebtAndTheNextFrameClampsIt) {
  Run(5);  // 2.5 units
  told.clear();
  bar->UseResource(3);
  // 2.5 less 3 is -0.5, told as -1: the value is rounded down, where cutting off the fraction
  // would give 0.
  EXPECT_EQ(told, std::vector<int>{-1});
  Frame();
  // The tolerance leaves room for one frame's growth, about 0.008, on top of the clamped zero.
  EXPECT_NEAR(bar->resourceValue, 0, 0.01f);
}

TEST_F(ResourceBarTest, TheSegmentThatFillsBumps) {
  // Stops at 0.95 units, so that the next 0.2 s cross the first whole unit and end 0.1 s into the
  // bump.
  Run(1.9f);
  Run(0.2f);  // passes one unit at 2 s
  EXPECT_GT(bar->resourceSegments[0]->Rt()->LocalScale().y, 1.05f);
  EXPECT_EQ(bar->resourceSegments[1]->Rt()->LocalScale(), glm::vec3(1));
  // Reaches 1.55 units: the bump has time to die down, and no second unit completes.
  Run(1);
  EXPECT_NEAR(bar->resourceSegments[0]->Rt()->LocalScale().y, 1, 1e-4f);
}

}  // namespace
}  // namespace cf::test
