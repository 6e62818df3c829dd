/*
 * Checks shakes and punches both as motion, by stepping an engine and sampling a dial every frame,
 * and as plain data, by drawing the shake's points directly. Randomness comes from a seed, so two
 * runs can be compared exactly. Both effects move the dial around its starting position and must
 * bring it back there.
 */
#include "engine/animation/shake.h"

#include "engine/core/random.h"
#include "tween_fixture.h"

namespace cf::test {
namespace {

struct Shaken {
  std::vector<glm::vec3> offsets;  ///< From the start, once a frame.
};

// Shakes a dial at (5, 5, 5) in a fresh engine with `seed`, and records where it goes.
Shaken ShakeWithSeed(uint64_t seed, glm::vec3 strength) {
  // A new engine for each run starts the random numbers afresh from `seed`; in a shared one an
  // earlier shake would change the outcome.
  Engine engine({.seed = seed, .echoLog = false});
  const TypeInfo& type = engine.Types().Get<Dial>();
  auto& dial = static_cast<Dial&>(engine.Objects().Adopt(type.NewObject(), type));
  dial.position = glm::vec3(5);
  engine.Static<TweenManager>().Shake(
      dial.Id(), [&] { return dial.position; }, [&](glm::vec3 p) { dial.position = p; }, 0.5f,
      strength, 20);
  Shaken shaken;
  // 30 frames cover the whole 0.5 s, so the last offset is where the shake ends.
  for (int frame = 0; frame < 30; ++frame) {
    engine.Step(1.0 / 60);
    shaken.offsets.push_back(dial.position - glm::vec3(5));
  }
  return shaken;
}

TEST(Shake, IsTheSameForTheSameSeedAndEndsWhereItBegan) {
  const glm::vec3 strength(1, 2, 0);
  const Shaken first = ShakeWithSeed(7, strength);
  EXPECT_EQ(first.offsets, ShakeWithSeed(7, strength).offsets);
  EXPECT_NE(first.offsets, ShakeWithSeed(8, strength).offsets);
  EXPECT_EQ(first.offsets.back(), glm::vec3(0));
  float widest = 0;
  for (glm::vec3 offset : first.offsets) {
    EXPECT_LE(std::abs(offset.x), 1 + 1e-5f);
    EXPECT_LE(std::abs(offset.y), 2 + 1e-5f);
    EXPECT_EQ(offset.z, 0);  // no strength, no motion
    widest = std::max(widest, glm::length(offset));
  }
  // A dial that never moved would pass the bounds above, so some real motion is required too.
  EXPECT_GT(widest, 0.5f);
}

TEST(Shake, HeadsBackTheWayItCameAndFadesOut) {
  Random random(3);
  const std::vector<glm::vec3> points = DrawShakePoints(
      {.duration = 1, .strength = {2, 0, 0}, .vibrato = 10, .randomness = 0, .fadeOut = true},
      random);
  ASSERT_EQ(points.size(), 11u);  // ten shakes and the way back
  for (size_t i = 0; i < 10; ++i) {
    // The fade is linear over the ten shakes: 2, 1.8, 1.6 and so on down to 0.2.
    EXPECT_NEAR(std::abs(points[i].x), 2 * (1 - i / 10.0f), 1e-5f) << i;
    if (i > 0) {
      // A negative product means that neighbouring points lie on opposite sides of the start.
      EXPECT_LT(points[i].x * points[i - 1].x, 0) << i;
    }
  }
  EXPECT_EQ(points.back(), glm::vec3(0));
}

TEST(Punch, SwingsTowardItsPushAndSettlesBack) {
  const struct {
    float elasticity;
    bool swingsPast;
  } cases[] = {{0, false}, {1, true}};
  for (auto [elasticity, swingsPast] : cases) {
    Engine engine({.echoLog = false});
    const TypeInfo& type = engine.Types().Get<Dial>();
    auto& dial = static_cast<Dial&>(engine.Objects().Adopt(type.NewObject(), type));
    engine.Static<TweenManager>().Punch(
        dial.Id(), [&] { return dial.position; }, [&](glm::vec3 p) { dial.position = p; },
        glm::vec3(0, 1, 0), 1, 4, elasticity);
    float highest = 0, lowest = 0;
    for (int frame = 0; frame < 60; ++frame) {
      engine.Step(1.0 / 60);
      highest = std::max(highest, dial.position.y);
      lowest = std::min(lowest, dial.position.y);
      EXPECT_EQ(dial.position.x, 0);
    }
    EXPECT_GT(highest, 0.5f);
    // Without elasticity the dial must not swing noticeably past its start; with full elasticity
    // it must. One comparison covers both cases.
    EXPECT_EQ(lowest < -0.1f, swingsPast);
    EXPECT_EQ(dial.position, glm::vec3(0));
  }
}

}  // namespace
}  // namespace cf::test
