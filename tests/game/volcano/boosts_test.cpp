/*
 * Runs the lava and earthquake boosts in a volcano city and checks both their effect and that it
 * is undone. The lava tests step game time past a boost's end, overlap two boosts, or unload or
 * switch off the flow midway, then compare speed, stroke colour and power with their unboosted
 * values. The earthquake tests load a map of pieces beside the city, trigger the quake and count,
 * frame by frame, the pieces that are no longer alive.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/camera/cam_manager.h"
#include "game/destruction/destructible.h"
#include "game/destruction/destructible_data.h"
#include "game/destruction/map_manager.h"
#include "game/lava/lava_data.h"
#include "game/volcano/volcano_city.h"

namespace cf::test {
namespace {

class LavaBoost : public VolcanoCity {
 protected:
  // The flow plays from the start, so each boost acts on running lava.
  LavaBoost() { volcano->lavaFlow->Play(); }
  float SpeedModifier() { return Flow()->VelocityOverLifetime().speedModifier.constant; }
  // Read from the shared material, which can still be asked after the city is unloaded.
  glm::vec4 Stroke() { return LavaMaterial()->GetColor(game::LavaSystemController::kStrokeColor); }
  int32_t Power() { return engine.Static<Assets>().Load<game::LavaData>("test/lava_power")->power; }
};

TEST_F(LavaBoost, SpeedsTheFlowUpGlowsTowardWhiteAndPutsBothBack) {
  // The boost: speed modifier 10 for 1 s; the flow's own is 2.
  volcano->LavaFlowBoost();
  EXPECT_EQ(volcano->BoostLavaCount(), 1);
  EXPECT_EQ(SpeedModifier(), 10);
  EXPECT_EQ(Power(), 10);  // a lava hit takes 10 hit points instead of 1
  StepSeconds(0.5);
  const glm::vec4 halfway = Stroke();
  // Green is enough to follow the fade, as white has it at 1 and the stroke's own colour has less.
  EXPECT_GT(halfway.g, kStroke.g);  // on its way to white
  EXPECT_LT(halfway.g, 1);
  EXPECT_TRUE(volcano->lavaSystemController->braisesParticleSystem->IsPlaying());
  // 0.5 + 0.6 = 1.1 s, just past the boost's 1 s.
  StepSeconds(0.6);
  EXPECT_EQ(SpeedModifier(), 2);
  EXPECT_EQ(Stroke(), kStroke);
  EXPECT_EQ(Power(), 1);
  EXPECT_FALSE(volcano->lavaSystemController->braisesParticleSystem->IsPlaying());
}

TEST_F(LavaBoost, OverlappingBoostsEndAtTheUnboostedSpeed) {
  volcano->LavaFlowBoost();
  StepSeconds(0.5);
  // The second boost starts at 0.5 s and so ends at 1.5 s. The checks fall at 1.2 s, when only the
  // second still runs, and at 1.6 s. Had it taken the boosted 10 for the flow's own speed, the
  // lava would stay fast.
  volcano->LavaFlowBoost();
  EXPECT_EQ(volcano->BoostLavaCount(), 2);
  // The first boost is over; the second keeps the lava fast until its own end.
  StepSeconds(0.7);
  EXPECT_EQ(SpeedModifier(), 10);
  StepSeconds(0.4);
  EXPECT_EQ(SpeedModifier(), 2);
  EXPECT_EQ(Stroke(), kStroke);
  // Waits well past both ends, to show that nothing puts the boosted speed back later.
  StepSeconds(3);
  EXPECT_EQ(SpeedModifier(), 2);
}

TEST_F(LavaBoost, ACityUnloadedDuringABoostPutsTheSharedLavaColourBack) {
  volcano->LavaFlowBoost();
  StepSeconds(0.5);
  ASSERT_NE(Stroke(), kStroke);
  // Replaces the city in the middle of the boost, so its normal end is never reached and the
  // unloading itself must restore the shared values.
  world.LoadScene("next city");
  engine.StepFrames(2);
  EXPECT_FALSE(volcano);
  EXPECT_EQ(Stroke(), kStroke);
  EXPECT_EQ(Power(), 1);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LavaBoost, AFlowSwitchedOffDuringABoostWakesAtItsOwnSpeed) {
  volcano->LavaFlowBoost();
  StepSeconds(0.5);
  volcano->lavaFlow->Owner().SetActive(false);
  // The boost's end passes while the flow is off.
  StepSeconds(1);
  volcano->lavaFlow->Owner().SetActive(true);
  EXPECT_EQ(SpeedModifier(), 2);
  EXPECT_EQ(Stroke(), kStroke);
}

/// The city's map: ten ordinary pieces and two targets, far from the lava.
class Earthquake : public VolcanoCity {
 protected:
  explicit Earthquake(uint64_t seed = 3) : VolcanoCity(seed) {
    auto piece = std::make_unique<game::DestructibleData>();
    piece->destroyProba = 0;
    // Stored under the path that the scene text below gives to its pieces.
    engine.Static<Assets>().Add(std::move(piece), "test/piece");
    std::string text = R"({"objects": [{"name": "Map", "components": [{"type": "Game.MapManager"}],
                           "children": [)";
    // Pieces 0 to 9 are ordinary, 10 and 11 are targets. They stand 3 units apart, and doubled
    // braces are how fmt writes a literal one.
    for (int i = 0; i < 12; ++i)
      text += fmt::format(R"({}{{"name": "Piece {}", "position": [{}, 0, -60], "components": [)"
                          R"({{"type": "Engine.BoxCollider"}}, {{"type": "Game.Destructible", )"
                          R"("destructibleData": "test/piece", "IsTarget": {}}}]}})",
                          i ? ", " : "", i, i * 3, i >= 10 ? "true" : "false");
    mapText = text + "]}]}";
    // The source reads `mapText` when a scene is loaded, so the text is a member and must be set
    // before LoadScene.
    world.SetSceneSource([this](World& into, SceneId id, const std::string& name) {
      ReadSceneText(into, id, mapText, name);
    });
    // Additive, so that the volcano's own scene stays loaded beside the map.
    world.LoadScene("map", LoadSceneMode::Additive);
    engine.StepFrames(2);
    map = world.FindObjectOfType<game::MapManager>();
    quake = volcano->earthquakeSystemController;
    quake->mapManager = map;  // the map came after the boost was set up
  }
  // Counts every state but ALIVE, so a burning piece is included.
  int Exploded() {
    int count = 0;
    for (const Ref<game::Destructible>& piece : map->Destructibles())
      if (piece->State() != game::Destructible::DESTRUCTIBLE_STATE::ALIVE) ++count;
    return count;
  }
  std::string mapText;
  Ref<game::MapManager> map;
  Ref<game::EarthquakeSystemController> quake;
};

TEST_F(Earthquake, ExplodesItsShareOfOrdinaryPiecesOneAFrameWithTheShakesLockedAndTargetsSafe) {
  Ref<game::EarthquakeBoostData> data = quake->boostData;
  data->destructionPercent = 0.25f;  // 2.5 of the 10 ordinary pieces: 2, halves to even
  // Adds one to the share: 2 + 1 = 3 pieces drawn. If the burning one is among them, only two new
  // pieces fall, hence the bounds of 2 and 3 below.
  data->additionalDestruction = 1;
  // One ordinary piece is already burning: drawn, it is skipped but still counts.
  map->Destructibles()[0]->UpdateState(game::Destructible::DESTRUCTIBLE_STATE::BURNING);
  // Already 1, for the burning piece.
  const int before = Exploded();

  volcano->EarthquakeBoost();
  EXPECT_EQ(volcano->BoostEarthquakeCount(), 1);
  Ref<CamManager> rig = world.FindObjectOfType<CamManager>();
  EXPECT_TRUE(rig->IsScreenShakeLocked());
  int most = before;
  // Each pass compares with the count one frame earlier. Ten frames leave room for the three
  // pieces and for the shake lock to be released.
  for (int frame = 0; frame < 10; ++frame) {
    const int now = Exploded();
    EXPECT_LE(now - most, 1) << "one a frame";
    most = now;
    engine.StepFrames(1);
  }
  EXPECT_GE(Exploded() - before, 2);
  EXPECT_LE(Exploded() - before, 3);
  EXPECT_FALSE(rig->IsScreenShakeLocked());
  for (const Ref<game::Destructible>& piece : map->Destructibles())
    if (piece->IsTarget) {
      EXPECT_EQ(piece->State(), game::Destructible::DESTRUCTIBLE_STATE::ALIVE);
      EXPECT_TRUE(piece->IsInvulnerable());
    }
}

TEST(EarthquakeDraw, OneSeedShakesDownTheSamePieces) {
  // Built by hand rather than by the test runner, so that each city can have its own seed. The
  // empty TestBody is there only because the fixture is abstract without it.
  struct Run : Earthquake {
    explicit Run(uint64_t seed) : Earthquake(seed) {}
    void TestBody() override {}
    std::vector<size_t> Fallen() {
      // 0.3 of the ten ordinary pieces gives the three expected below.
      quake->boostData->destructionPercent = 0.3f;
      volcano->EarthquakeBoost();
      engine.StepFrames(10);
      std::vector<size_t> fallen;
      // Gives positions rather than references, as each run has a city of its own and its pieces
      // cannot be compared with another's directly.
      for (size_t i = 0; i < map->Destructibles().size(); ++i)
        if (map->Destructibles()[i]->State() != game::Destructible::DESTRUCTIBLE_STATE::ALIVE)
          fallen.push_back(i);
      return fallen;
    }
  };
  const std::vector<size_t> first = Run(5).Fallen();
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(Run(5).Fallen(), first);
  // Equal draws collapse in the set, so a single seed with a different result is enough; some
  // seeds may agree by chance.
  std::set<std::vector<size_t>> draws{first};
  for (uint64_t seed : {1, 2, 3, 4}) draws.insert(Run(seed).Fallen());
  EXPECT_GT(draws.size(), 1u) << "the seed chooses the pieces";
}

}  // namespace
}  // namespace cf::test
