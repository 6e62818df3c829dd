#include "game/destruction/destructible.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/layers_and_tags.h"
#include "game/destruction/destruction_fixture.h"

namespace cf::game::test {
namespace {

/// Five particles resting on the roof of a 4 × 4 × 4 building at the origin.
std::vector<glm::vec3> OnTheRoof() {
  return {{0, 4.1f, 0}, {1, 4.1f, 1}, {-1, 4.1f, 1}, {1, 4.1f, -1}, {-1, 4.1f, -1}};
}

TEST_F(DestructionTest, LavaWearsHitPointsOncePerFrameUntilItExplodesThenItBurnsDown) {
  lava->power = 2;
  Ref<Destructible> house = Building("House", {0, 0}, {4, 4, 4}, Data(30));
  Ref<ParticleSystem> lavaFlow = Lava(OnTheRoof(), 0.2f);

  // Out of play, lava hurts nothing.
  flow->SetState(GameStates::Home);
  Frames(10);
  EXPECT_EQ(house->CurrentHp(), 30);
  flow->SetState(GameStates::InGame);

  // However many particles touch it, each frame of contact costs the lava's power once.
  std::vector<int32_t> hp;
  while (house->State() == State::ALIVE && hp.size() < 40) {
    Frames(1);
    if (hp.empty() || hp.back() != house->CurrentHp()) hp.push_back(house->CurrentHp());
  }
  EXPECT_EQ(hp, (std::vector<int32_t>{28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0}));
  EXPECT_EQ(heard, (std::vector<std::string>{"House EXPLODE"}));

  // Lava that goes on hitting an exploded building only lowers its hit points.
  Frames(3);
  EXPECT_EQ(house->CurrentHp(), -6);
  lavaFlow->Clear();

  // The flash turns it white over the explosion time (16 frames from the explosion's own),
  // then it burns, cooling back to the alive material's emission, and then looks burned.
  int flash = 3;
  for (; house->State() == State::EXPLODE && flash < 40; ++flash) Frames(1);
  EXPECT_EQ(flash, 16);
  EXPECT_EQ(house->State(), State::BURNING);
  EXPECT_NEAR(Emission(*house).g, 1, 1e-5f);
  EXPECT_EQ(Look(*house), aliveMat);
  Frames(17);
  EXPECT_EQ(Look(*house), burnedMat);
  EXPECT_EQ(Emission(*house), glm::vec4(0.1f, 0, 0, 1));  // the burned material's own

  // The spread takes 32 frames; then it has burned, and with no collapse chance it stays.
  Frames(20);
  EXPECT_EQ(heard, (std::vector<std::string>{"House EXPLODE", "House BURNING", "House BURNED"}));
  Frames(64);
  EXPECT_TRUE(house);
  EXPECT_EQ(house->State(), State::BURNED);

  // An earthquake explodes it again and it burns again, but its fire spreads once only.
  house->Earthquaked();
  Frames(200);
  EXPECT_EQ(house->State(), State::BURNING);
  EXPECT_EQ(house->Owner().Layer(), LayerTagConstants::IgnoreRaycastLayer);
}

TEST_F(DestructionTest, FireSpreadsToLivingNeighboursTenHitPointsAFrame) {
  Ref<Destructible> burning = Building("Burning", {0, 0}, {4, 6, 4}, Data(30));
  Ref<Destructible> near = Building("Near", {6, 0}, {2, 2, 2}, Data(30));
  Ref<Destructible> far = Building("Far", {30, 0}, {2, 2, 2}, Data(30));
  lava->power = 1000;  // what the lava does is no matter to the fire
  burning->Earthquaked();

  std::vector<int32_t> hp{near->CurrentHp()};
  for (int frame = 0; frame < 100; ++frame) {
    Frames(1);
    if (hp.back() != near->CurrentHp()) hp.push_back(near->CurrentHp());
  }
  EXPECT_EQ(hp, (std::vector<int32_t>{30, 20, 10, 0}));
  EXPECT_EQ(near->State(), State::BURNED);
  EXPECT_EQ(far->State(), State::ALIVE);
  EXPECT_EQ(far->CurrentHp(), 30);
}

TEST_F(DestructionTest, ASpreadOfNoFramesTakesOneAndReachesItsRadius) {
  Ref<DestructibleData> instant = Data(1);
  instant->explosionTime = instant->burnTime = instant->propagationTime = 0;
  Ref<Destructible> burning = Building("Burning", {0, 0}, {4, 6, 4}, instant);
  Ref<Destructible> near = Building("Near", {6, 0}, {2, 2, 2}, Data(10));
  Ref<Destructible> far = Building("Far", {30, 0}, {2, 2, 2}, Data(10));
  burning->Earthquaked();
  Frames(3);
  EXPECT_EQ(burning->State(), State::BURNED);
  EXPECT_NE(near->State(), State::ALIVE);  // one step, 10.2 units wide
  EXPECT_EQ(far->State(), State::ALIVE);
  EXPECT_EQ(far->CurrentHp(), 10);
}

TEST_F(DestructionTest, ABurnedOneThatCollapsesSinksAtItsPaceAndGoes) {
  Ref<DestructibleData> weak = Data(1);
  weak->destroyProba = 100;
  Ref<Destructible> tower = Building("Tower", {0, 0}, {2, 3, 2}, weak);
  Ref<SceneObject> object = tower->OwnerRef();
  tower->UpdateState(State::BURNED);
  Frames(31);
  EXPECT_EQ(tower->State(), State::BURNED);
  Frames(2);  // 0.5 s of real time later
  EXPECT_EQ(tower->State(), State::DESTROYED);

  // 3 high: down to -30 in 30 / 30 × 5 = 5 s, shaking on x and z meanwhile.
  Frames(160);
  const glm::vec3 halfway = tower->GetTransform().Position();
  EXPECT_LT(halfway.y, -10);
  EXPECT_GT(halfway.y, -30);
  EXPECT_LE(std::abs(halfway.x), 0.5f + 1e-4f);
  Frames(150);
  EXPECT_TRUE(object);
  Frames(12);
  EXPECT_FALSE(object);
}

TEST_F(DestructionTest, ALooseOneSmallerThanTheLavaIsPushedOffAndSlides) {
  const struct {
    float height;
    State state;
  } cases[] = {{0.5f, State::PUSHED}, {2, State::EXPLODE}};
  for (auto [height, state] : cases) {
    Ref<DestructibleData> loose = Data(1);
    loose->pushProba = 100;
    Ref<Destructible> bin = Building("Bin", {0, 0}, {0.5f, height, 0.5f}, loose, true);
    Ref<ParticleSystem> lavaFlow = Lava({{-1, height / 2, 0}}, 1, {5, 0, 0});
    lavaFlow->Main().gravityModifier = 0;
    for (int frame = 0; frame < 20 && bin->State() == State::ALIVE; ++frame) Frames(1);
    ASSERT_EQ(bin->State(), state) << height;
    lavaFlow->Clear();
    if (state != State::PUSHED) continue;
    EXPECT_EQ(bin->Owner().Layer(), LayerTagConstants::IgnoreRaycastLayer);
    EXPECT_TRUE(bin->rb->FreezeRotation());
    // It arrives with the lava's speed and slides on at 3 units a second, along the ground.
    const float from = bin->GetTransform().Position().x;
    Frames(64);
    EXPECT_NEAR(bin->GetTransform().Position().x - from, 3, 0.1f);
    EXPECT_NEAR(bin->rb->Velocity().x, 3, 1e-4f);
    EXPECT_EQ(bin->rb->Velocity().y, 0);
  }
}

TEST_F(DestructionTest, AnInvulnerableOneKeepsItsHitPointsButAnEarthquakeStillExplodesIt) {
  Ref<Destructible> landmark = Building("Landmark", {0, 0}, {4, 4, 4}, Data(30));
  Ref<ParticleSystem> lavaFlow = Lava(OnTheRoof(), 0.2f);
  landmark->BecameInvulnerable(0.5f);
  Frames(16);
  EXPECT_EQ(landmark->CurrentHp(), 30);
  Frames(20);  // 0.56 s: the protection is over
  EXPECT_LT(landmark->CurrentHp(), 30);
  lavaFlow->Clear();

  landmark->BecameInvulnerable(1);
  const int32_t kept = landmark->CurrentHp();
  landmark->Earthquaked();
  EXPECT_EQ(landmark->CurrentHp(), kept);
  EXPECT_EQ(heard, (std::vector<std::string>{"Landmark EXPLODE"}));
}

}  // namespace
}  // namespace cf::game::test
