#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "game/volcano/volcano_city.h"

namespace cf::test {
namespace {

class LavaPull : public VolcanoCity {
 protected:
  /// Still particles of the main flow at these places, all alike.
  void PlaceLava(const std::vector<glm::vec3>& places) {
    std::vector<Particle> particles;
    for (glm::vec3 place : places) {
      Particle particle;
      particle.position = place;
      particle.startLifetime = particle.remainingLifetime = 100;
      particles.push_back(particle);
    }
    Flow()->SetParticles(particles);
  }
  std::vector<glm::vec3> Velocities() {
    std::vector<Particle> particles(static_cast<size_t>(Flow()->ParticleCount()));
    particles.resize(static_cast<size_t>(Flow()->GetParticles(particles)));
    std::vector<glm::vec3> velocities;
    for (const Particle& particle : particles) velocities.push_back(particle.velocity);
    return velocities;
  }
  Ref<game::LavaInputManager> Pull() { return world.FindObjectOfType<game::LavaInputManager>(); }
  Transform& Marker() { return world.Find("Marker")->GetTransform(); }
  /// Holds the finger where the main camera shows `place`.
  void Touch(glm::vec3 place) {
    const glm::vec3 screen = Camera::Main()->WorldToScreenPoint(place);
    Input::Of(engine).QueueDown({screen.x, screen.y});
  }
};

TEST_F(LavaPull, AcceleratesOnlyTheLavaWithinTheRadiusTowardThePoint) {
  // Radius 4 and 100 a frame by default. Each row: where a particle stands, and the velocity it
  // gains toward (10, 0.5, 10).
  const glm::vec3 point(10, 0.5f, 10);
  const struct {
    glm::vec3 place;
    glm::vec3 gain;
  } cases[] = {
      {{13.9f, 0.5f, 10}, {-100, 0, 0}},  // 3.9 away: pulled
      {{10, 0.5f, 12}, {0, 0, -100}},     // 2 away, on another side
      {{10, 3.5f, 10}, {0, -100, 0}},     // 3 above
      {{14, 0.5f, 10}, {0, 0, 0}},        // exactly 4 away: outside
      {{10, 0.5f, 20}, {0, 0, 0}},        // far away
      {point, {0, 0, 0}},                 // exactly on the point: nowhere to go
  };
  std::vector<glm::vec3> places;
  for (const auto& row : cases) places.push_back(row.place);
  PlaceLava(places);

  volcano->ApplyVelocityToParticles(100, point, 4);
  const std::vector<glm::vec3> velocities = Velocities();
  ASSERT_EQ(velocities.size(), std::size(cases));
  for (size_t i = 0; i < velocities.size(); ++i) {
    EXPECT_NEAR(velocities[i].x, cases[i].gain.x, 1e-3) << i;
    EXPECT_NEAR(velocities[i].y, cases[i].gain.y, 1e-3) << i;
    EXPECT_NEAR(velocities[i].z, cases[i].gain.z, 1e-3) << i;
  }
}

TEST_F(LavaPull, AHeldFingerOnTheGroundPullsEachFrameAndTheMarkerShowsThePoint) {
  Ref<game::LavaInputManager> pull = Pull();
  EXPECT_EQ(Marker().LocalScale(), glm::vec3(8));  // a unit marker spans the pull's diameter
  PlaceLava({{12, 0.5f, 10}, {30, 0.5f, 30}});

  // Outside play a finger moves nothing, and the marker waits out of sight.
  Touch({10, 0, 10});
  engine.StepFrames(1);
  EXPECT_EQ(Velocities()[0], glm::vec3(0));
  EXPECT_EQ(Marker().Position(), glm::vec3(-10000, 0, -10000));

  // In play: the ray meets the ground at the finger, and the near particle gains 100 toward it
  // each frame; the far one nothing.
  pull->Enter();
  engine.StepFrames(1);
  const glm::vec3 point = Marker().Position();
  EXPECT_NEAR(point.x, 10, 0.2f);
  EXPECT_NEAR(point.y, 0, 1e-3);
  EXPECT_NEAR(point.z, 10, 0.2f);
  EXPECT_NEAR(glm::length(Velocities()[0]), 100, 1e-2);
  EXPECT_EQ(Velocities()[1], glm::vec3(0));

  // Lifting the finger parks the marker at once, and leaving play ends the pull.
  Input::Of(engine).QueueUp({0, 0});
  engine.StepFrames(1);
  EXPECT_EQ(Marker().Position(), glm::vec3(-10000, 0, -10000));
  pull->Leave();
  PlaceLava({{12, 0.5f, 10}});
  Touch({10, 0, 10});
  engine.StepFrames(1);
  EXPECT_EQ(Velocities()[0], glm::vec3(0));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LavaPull, WithNoVolcanoAPullDoesNothing) {
  Ref<game::LavaInputManager> pull = Pull();
  PlaceLava({{12, 0.5f, 10}});
  world.Destroy(volcano->Owner());
  engine.StepFrames(1);
  pull->Enter();
  Touch({10, 0, 10});
  engine.StepFrames(2);
  pull->SphereCastParticles({10, 0, 10});
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_NEAR(Marker().Position().x, 10, 0.2f);  // the marker still follows the finger
}

}  // namespace
}  // namespace cf::test
