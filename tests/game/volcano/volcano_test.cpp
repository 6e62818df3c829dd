#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/buyable_data.h"
#include "framework/static_data_manager.h"
#include "framework/upgrade_profile.h"
#include "game/lava/trigger_system.h"
#include "game/volcano/volcano_city.h"

namespace cf::test {
namespace {

using State = game::Volcano::VOLCANO_STATE;

class VolcanoCycle : public VolcanoCity {
 protected:
  VolcanoCycle() {
    volcano->stateChangedEvent.Add(this, [this](State state) { seen.push_back(state); });
  }
  float LavaHeight() { return volcano->lavaMesh->Position().y; }
  std::vector<State> seen;
};

TEST_F(VolcanoCycle, RunsItsStatesInGameTimeUntilTheCityIsWonAndThenSleeps) {
  // Created asleep, smoking, the lava low in the crater.
  EXPECT_EQ(volcano->State(), State::SLEEP);
  EXPECT_TRUE(volcano->smokeSystem->IsPlaying());
  EXPECT_FLOAT_EQ(LavaHeight(), 8);
  EXPECT_FALSE(Flow()->IsPlaying());

  // With the default tuning: smoke 2 s, eruption 1 s, the flow 0.8 × 2 s into the rise. Each
  // state is checked a little before and a little after it is due.
  volcano->StartEruption();
  EXPECT_EQ(volcano->State(), State::SMOKE);
  StepSeconds(1.9);
  EXPECT_EQ(volcano->State(), State::SMOKE);
  StepSeconds(0.2);
  EXPECT_EQ(volcano->State(), State::ERUPTION);
  EXPECT_TRUE(volcano->eruption->System()->IsPlaying());
  StepSeconds(1);
  EXPECT_EQ(volcano->State(), State::LAVA_ELEVATION);
  StepSeconds(1.4);
  EXPECT_EQ(volcano->State(), State::LAVA_ELEVATION);
  EXPECT_GT(LavaHeight(), 8);
  EXPECT_FALSE(Flow()->IsPlaying());
  StepSeconds(0.2);
  EXPECT_EQ(volcano->State(), State::LAVA_FLOW);
  EXPECT_TRUE(Flow()->IsPlaying());
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(LavaHeight(), 11);  // risen fully 2 s after the eruption ended

  // The flow lasts until the city is won, however long that takes.
  StepSeconds(30);
  EXPECT_EQ(volcano->State(), State::LAVA_FLOW);
  TheFlow()->SetBool(GameFlowParameters::HasWon, true);
  engine.StepFrames(2);
  EXPECT_FALSE(Flow()->IsPlaying());
  EXPECT_FALSE(volcano->eruption->System()->IsPlaying());
  EXPECT_TRUE(
      world.Find("Volcano/Lava/Sub Lava")->GetComponent<game::TriggerSystem>()->IsStopped());

  // 5 s later the lava sinks, over the rise's 2 s, and 5 s after that the volcano sleeps.
  StepSeconds(4.8);
  EXPECT_EQ(volcano->State(), State::LAVA_FLOW);
  StepSeconds(0.4);
  EXPECT_EQ(volcano->State(), State::LAVA_DECREASE);
  StepSeconds(2.2);
  EXPECT_FLOAT_EQ(LavaHeight(), 8);
  StepSeconds(2.4);
  EXPECT_EQ(volcano->State(), State::LAVA_DECREASE);
  EXPECT_TRUE(volcano->smokeSystem->IsPlaying());
  StepSeconds(0.4);
  EXPECT_EQ(volcano->State(), State::SLEEP);
  EXPECT_FALSE(volcano->smokeSystem->IsPlaying());

  EXPECT_EQ(seen, (std::vector<State>{State::SMOKE, State::ERUPTION, State::LAVA_ELEVATION,
                                      State::LAVA_FLOW, State::LAVA_DECREASE, State::SLEEP}));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(VolcanoCycle, SlowMotionStretchesTheWaitsAndAWinDuringTheRiseEndsTheFlowAtOnce) {
  volcano->StartEruption();
  StepSeconds(3.5);
  ASSERT_EQ(volcano->State(), State::LAVA_ELEVATION);
  TheFlow()->SetBool(GameFlowParameters::HasWon, true);
  // At a time scale of 0.5 the remaining 1.1 s of the rise take 2.2 s; the flow starts and
  // stops in the same frames.
  engine.Time().SetTimeScale(0.5f);
  StepSeconds(2.1);
  EXPECT_EQ(volcano->State(), State::LAVA_ELEVATION);
  StepSeconds(0.2);
  EXPECT_EQ(volcano->State(), State::LAVA_FLOW);
  EXPECT_FALSE(Flow()->IsPlaying());
  StepSeconds(9.8);
  EXPECT_EQ(volcano->State(), State::LAVA_FLOW);
  StepSeconds(0.4);
  EXPECT_EQ(volcano->State(), State::LAVA_DECREASE);
}

/// The shop's buyables, by the names content gives their assets.
class VolcanoPurchase : public VolcanoCity {
 protected:
  VolcanoPurchase() {
    Assets& assets = engine.Static<Assets>();
    Ref<StaticDatabase> database = assets.Create<StaticDatabase>();
    const struct {
      int32_t id;
      const char* path;
    } buyables[] = {{1, "data/LavaFlow"}, {2, "data/Explosion"}, {3, "data/Speed"}};
    for (auto [id, path] : buyables) {
      auto buyable = std::make_unique<BuyableData>();
      buyable->id = id;
      database->AddAsset(assets.Add(std::move(buyable), path));
    }
    database->PopulateDict();
    StaticDataManager::Instance()->SetDb(database);
    model = volcano->volcanoAsset;
  }
  void Buy(int32_t id) { UpgradeProfile::Instance()->upgradedEvent.Raise(id); }
  /// The largest scale the model reaches over the next frames.
  float LargestScale(int frames) {
    float largest = 0;
    for (int i = 0; i < frames; ++i) {
      engine.StepFrames(1);
      largest = std::max(largest, model->LocalScale().x);
    }
    return largest;
  }
  Ref<Transform> model;
};

TEST_F(VolcanoPurchase, BumpsTheModelAndRunsTheBoostItsBuyableNames) {
  // The model stands at scale 2: a bump goes to 2.2 and back.
  Buy(1);
  EXPECT_NEAR(LargestScale(12), 2.2f, 0.02f);
  EXPECT_FLOAT_EQ(model->LocalScale().x, 2);
  EXPECT_EQ(volcano->BoostLavaCount(), 1);
  EXPECT_EQ(volcano->BoostExplosionCount(), 0);

  Buy(2);
  EXPECT_EQ(volcano->BoostExplosionCount(), 1);
  EXPECT_TRUE(volcano->eruption->System()->IsPlaying());  // replayed
  // Its blast bursts anew at each boost, while the last one's pieces still fly.
  Ref<ParticleSystem> blast = world.Find("Volcano/Explosion/Blast")->GetComponent<ParticleSystem>();
  engine.StepFrames(1);
  EXPECT_EQ(blast->ParticleCount(), 4);
  Buy(2);
  engine.StepFrames(1);
  EXPECT_EQ(blast->ParticleCount(), 8);
  EXPECT_EQ(volcano->BoostExplosionCount(), 2);

  // Any other buyable bumps the model and runs no boost.
  Buy(3);
  EXPECT_NEAR(LargestScale(12), 2.2f, 0.02f);
  EXPECT_EQ(volcano->BoostLavaCount(), 1);
  EXPECT_EQ(volcano->BoostExplosionCount(), 2);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace cf::test
