/*
 * Loads the chunks sample, drives it by tapping its on-screen buttons and checks the endless
 * level's bookkeeping of chunks laid, completed and waiting for reuse.
 */
#include "game/chunks/endless_level_manager.h"
#include "sample_fixture.h"

namespace cf::test {
namespace {

struct ChunksSample : SampleScene {};

TEST_F(ChunksSample, DrivingOnLaysNewChunksAheadAndRecyclesThoseLeftBehind) {
  Load("chunks");
  Ref<game::EndlessLevelManager> level = GetWorld().FindObjectOfType<game::EndlessLevelManager>();
  ASSERT_TRUE(level);
  ASSERT_EQ(level->Chunks().size(), 5u);
  EXPECT_FLOAT_EQ(level->ZBound(), 45);
  int completed = 0;
  level->chunkCompletedEvent.Add(this, [&completed](game::AbstractLevelChunk&) { ++completed; });

  Tap("Canvas/SafeArea/Controls/Drive");
  // At 9 m/s the drive covers about 31.5 m, past 25 but short of the next end at 35. Three chunks
  // are completed and three of 10 m are laid, which moves the bound from 45 to 75.
  Run(3.5);  // 9 m/s: past the first three chunks' ends at 5, 15 and 25 m
  Tap("Canvas/SafeArea/Controls/Stop");
  EXPECT_EQ(completed, 3);
  EXPECT_EQ(level->Chunks().size(), 5u);
  EXPECT_EQ(level->PendingRespawn().size(), 1u);  // one kept, two gone back
  EXPECT_FLOAT_EQ(level->ZBound(), 75);
  Tap("Canvas/SafeArea/Controls/Level");
  EXPECT_EQ(level->CurrentLevelIndex(), 1);
  Run(0.5);
  Save("chunks");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace cf::test
