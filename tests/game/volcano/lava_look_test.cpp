#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/animation/register_types.h"
#include "engine/particles/register_types.h"
#include "engine/physics/register_types.h"
#include "engine/platform/input.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "framework/register_types.h"
#include "game/lava/lava_input_manager.h"
#include "game/lava/lava_surface.h"
#include "game/lava/particle_system_controller.h"
#include "game/register_types.h"
#include "game/volcano/volcano.h"
#include "geometry/register_types.h"
#include "startup/register_types.h"
#include "support/gpu_scene.h"
#include "toolkit/register_types.h"

namespace cf::test {
namespace {

/// The first city as the build made it, its volcano erupting, drawn only at the frames looked at.
struct LavaLook : GpuScene {
  LavaLook() {
    TypeRegistry& types = engine.Types();
    scene::RegisterTypes(types);
    animation::RegisterTypes(types);
    RegisterPhysicsTypes(types);
    RegisterParticleTypes(types);
    geometry::RegisterTypes(types);
    toolkit::RegisterTypes(types);
    startup::RegisterStartup(engine);
    framework::RegisterTypes(types);
    game::RegisterTypes(types);
    UseSceneFiles(world);
  }

  /// Steps game time drawing next to nothing: the software renderer takes a while for each
  /// frame. The cameras stay on, as the input needs the main one.
  void StepUnseen(double seconds) {
    std::vector<std::pair<Ref<Camera>, uint32_t>> masks;
    for (const Ref<Camera>& each : world.FindObjectsOfType<Camera>()) {
      masks.emplace_back(each, each->CullingMask());
      each->SetCullingMask(0);
    }
    Ref<game::LavaSurface> surface = world.FindObjectOfType<game::LavaSurface>();
    surface->SetEnabled(false);
    engine.StepFrames(static_cast<int>(seconds * 60 + 0.5));
    surface->SetEnabled(true);
    for (auto& [each, mask] : masks) each->SetCullingMask(mask);
  }
  /// Draws a frame and writes it to $CF_LAVA_SHOTS/<name>.png when that folder is given.
  std::unique_ptr<Texture2D> Shoot(const std::string& name) {
    DrawFrame();
    auto pixels = ReadBack(target);
    if (const char* folder = std::getenv("CF_LAVA_SHOTS")) {
      const std::vector<uint8_t> png = pixels->EncodeToPNG();
      std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
    return pixels;
  }
  /// Pixels of lava colour (hot: red well above blue) within `reach` pixels of a world point.
  int LavaPixelsNear(const Texture2D& pixels, glm::vec3 place, int reach) {
    const glm::vec3 screen = camera->WorldToScreenPoint(place);
    int count = 0;
    for (int y = -reach; y <= reach; ++y)
      for (int x = -reach; x <= reach; ++x) {
        const int px = static_cast<int>(screen.x) + x, py = static_cast<int>(screen.y) + y;
        if (px < 0 || py < 0 || px >= pixels.Width() || py >= pixels.Height()) continue;
        const Color32 pixel = pixels.GetPixels32()[static_cast<size_t>(py * pixels.Width() + px)];
        if (pixel.r > 190 && pixel.r > pixel.b + 120 && pixel.g < pixel.r - 40) ++count;
      }
    return count;
  }

  /// Particles of the main flow within `radius` of a place.
  static int LavaWithin(const Ref<game::Volcano>& volcano, glm::vec3 place, float radius) {
    Ref<ParticleSystem> flow = volcano->lavaFlow->System();
    std::vector<Particle> particles(static_cast<size_t>(flow->ParticleCount()));
    particles.resize(static_cast<size_t>(flow->GetParticles(particles)));
    int count = 0;
    for (const Particle& particle : particles)
      if (glm::distance(particle.position, place) < radius) ++count;
    return count;
  }
  /// Where the main flow's lava lies, on average.
  static glm::vec3 LavaMiddle(const Ref<game::Volcano>& volcano) {
    Ref<ParticleSystem> flow = volcano->lavaFlow->System();
    std::vector<Particle> particles(static_cast<size_t>(flow->ParticleCount()));
    particles.resize(static_cast<size_t>(flow->GetParticles(particles)));
    glm::vec3 sum(0);
    for (const Particle& particle : particles) sum += particle.position;
    return particles.empty() ? sum : sum / static_cast<float>(particles.size());
  }

  Ref<Camera> camera;
  Ref<RenderTexture> target;
};

TEST_F(LavaLook, TheLavaFlowsAsOneGlowingLiquidAndFollowsTheFinger) {
  ASSERT_FALSE(engine.Options().generatedAssetsFolder.empty())
      << "run it through ctest, or set CF_GENERATED_ASSETS to the build's generated folder";
  world.LoadScene("first_city");
  camera = Camera::Main();
  ASSERT_TRUE(camera);
  target = assets.Add(std::make_unique<RenderTexture>(540, 960, 24, 1));
  camera->SetTargetTexture(target);
  Ref<game::Volcano> volcano = world.FindObjectOfType<game::Volcano>();
  ASSERT_TRUE(volcano);
  EXPECT_FALSE(volcano->autoStart);

  volcano->StartEruption();
  StepUnseen(12);
  ASSERT_EQ(volcano->State(), game::Volcano::VOLCANO_STATE::LAVA_FLOW);
  const int particles = volcano->lavaFlow->System()->ParticleCount();
  EXPECT_GT(particles, 200);
  // The flow is drawn as liquid in the city: a body of lava pixels, not a few dots.
  EXPECT_GT(LavaPixelsNear(*Shoot("lava_flowing"), LavaMiddle(volcano), 40), 400);

  // A finger put down on the lava and drawn onto the street beside it, as a player would: the
  // lava follows it there. (Farther along, the street's traffic may stand in its way.)
  Ref<game::LavaInputManager> pull = world.FindObjectOfType<game::LavaInputManager>();
  ASSERT_TRUE(pull);
  pull->Enter();
  const glm::vec3 start = LavaMiddle(volcano);
  const std::vector<glm::vec3> way{start, {14, 0, 30}};
  const int before = LavaWithin(volcano, way.back(), 6);
  Input& input = Input::Of(engine);
  const glm::vec3 down = camera->WorldToScreenPoint(start);
  input.QueueDown({down.x, down.y});
  constexpr int kSteps = 90;  // a second and a half
  for (size_t leg = 1; leg < way.size(); ++leg)
    for (int i = 1; i <= kSteps; ++i) {
      const glm::vec3 at = camera->WorldToScreenPoint(
          glm::mix(way[leg - 1], way[leg], static_cast<float>(i) / kSteps));
      input.QueueMove({at.x, at.y});
      StepUnseen(1.0 / 60);
    }
  Shoot("lava_pulled");
  EXPECT_GT(LavaWithin(volcano, way.back(), 6), before + 100);
  StepUnseen(1);
  Shoot("lava_held");
  EXPECT_GT(LavaWithin(volcano, way.back(), 6), before + 100);

  // A close look at the volcano's foot, where the flow comes out.
  Transform& eye = camera->GetTransform();
  eye.SetPosition(glm::vec3(20, 0, 24) - eye.Forward() * 150.0f);
  camera->SetOrthographicSize(30);
  StepUnseen(0.1);
  Shoot("lava_close");
}

}  // namespace
}  // namespace cf::test
