/*
 * Launches an endless level from a descriptor and checks where its chunks lie, when they go back
 * to the pool and how their templates are drawn. Make adds the level, gives it one descriptor and
 * steps a frame to launch it. From there the tests drive it by dispatching chunk exits, or by
 * calling Reset and Launch by hand. Listeners fill the fixture's vectors, which the tests then
 * compare with the level's chunk list.
 */
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/register_types.h"
#include "game/chunks/endless_level_manager.h"
#include "geometry/register_types.h"
#include "run_fixture.h"

namespace cf::test {
namespace {

using game::AbstractLevelChunk;
using game::EndlessLevelManager;
using game::LevelDescriptor;

struct EndlessLevelTest : RunGame {
  // The base constructor has already built the engine, so these registrations extend its types
  // before a test loads a descriptor.
  EndlessLevelTest() {
    render::RegisterTypes(engine->Types());
    render::AddLoaders(*engine);
    geometry::RegisterTypes(engine->Types());
    engine->Logger().AddListener(this, [this](const LogEntry& entry) {
      if (entry.message.starts_with("new chunk template")) draws.push_back(entry.message);
    });
  }
  Ref<EndlessLevelManager> Make(const char* descriptor) {
    Ref<EndlessLevelManager> level = Add<EndlessLevelManager>("Level");
    level->levels = {Assets().Load<LevelDescriptor>(descriptor)};
    engine->Step(1.0 / 60);  // launched at its first frame
    return level;
  }
  // Keeps the order of the list, so comparing depths checks the chunks' order as well as their
  // places.
  static std::vector<float> Depths(const std::vector<Ref<AbstractLevelChunk>>& chunks) {
    std::vector<float> depths;
    for (const Ref<AbstractLevelChunk>& chunk : chunks)
      depths.push_back(chunk->GetTransform().Position().z);
    return depths;
  }
  // The engine goes first: its pooled chunks report their state as they are switched off.
  ~EndlessLevelTest() override { engine.reset(); }

  // These vectors are destroyed before the base class's engine. Without the reset in the
  // destructor, chunks switched off at shutdown would report into vectors already gone.
  std::vector<std::string> draws;
  std::vector<Ref<AbstractLevelChunk>> completed;
  std::vector<PoolObjectState> states;
};

TEST_F(EndlessLevelTest, ChunksLieEndToEndAndGoBackToThePoolTwoExitsLater) {
  Ref<EndlessLevelManager> level = Make("data/run/blocks");
  ASSERT_EQ(level->Chunks().size(), 3u);
  EXPECT_EQ(Depths(level->Chunks()), (std::vector<float>{0, 10, 20}));
  // The last chunk is placed at 20 and the bound lies 5 beyond it, half the spacing of 10.
  EXPECT_FLOAT_EQ(level->ZBound(), 25);

  level->chunkCompletedEvent.Add(this,
                                 [this](AbstractLevelChunk& c) { completed.emplace_back(c); });
  // Held by its own Ref because the list shifts at each exit: index 0 names another chunk after
  // the first one.
  const Ref<AbstractLevelChunk> first = level->Chunks()[0];
  first->stateChangedEvent.Add(this, [this](PoolableObject& c) { states.push_back(c.State()); });
  first->DispatchLevelExit();
  EXPECT_TRUE(states.empty());  // the first exit recycles nothing
  EXPECT_EQ(Depths(level->Chunks()), (std::vector<float>{10, 20, 30}));
  // Index 0 is now the chunk at 10. Its exit is the second, and that is what recycles `first`.
  level->Chunks()[0]->DispatchLevelExit();
  // Back to the pool, which may hand it out at once for the chunk placed after.
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states[0], PoolObjectState::CAN_RESPAWN);
  EXPECT_EQ(states[1], PoolObjectState::AVAILABLE);
  EXPECT_EQ(Depths(level->Chunks()), (std::vector<float>{20, 30, 40}));
  EXPECT_EQ(completed.size(), 2u);
  EXPECT_EQ(completed[0], first);

  // A new level descriptor serves the next chunks; those placed stay.
  level->IncrementLevel();
  EXPECT_EQ(level->CurrentLevelIndex(), 1);
  EXPECT_EQ(Depths(level->Chunks()), (std::vector<float>{20, 30, 40}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(EndlessLevelTest, ADescriptorOfOneTemplateDrawsFiveTimesForEachLaterChunk) {
  auto single = std::make_unique<LevelDescriptor>();
  single->chunkTemplates = {Assets().Load<Template>("templates/chunks/park")};
  Ref<EndlessLevelManager> level = Add<EndlessLevelManager>("Level");
  level->levels = {Assets().Add(std::move(single))};
  engine->Step(1.0 / 60);
  // One draw for each of the three chunks placed at launch. The first has no previous template and
  // settles in one try; a later one can only draw the previous template again, so it uses up five.
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_NE(draws[0].find("previous null tries 1 number of chunks 1"), std::string::npos)
      << draws[0];
  EXPECT_NE(draws[1].find("tries 5 number of chunks 1"), std::string::npos) << draws[1];

  // A descriptor with nothing to place says so and places nothing.
  auto empty = std::make_unique<LevelDescriptor>();
  level->levels = {Assets().Add(std::move(empty))};
  level->Reset();
  level->Launch();
  EXPECT_TRUE(level->Chunks().empty());
  EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
}  // namespace cf::test
