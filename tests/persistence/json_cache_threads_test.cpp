/*
 * Puts DataCache under load from four workers that cache, read and remove entries while the main
 * thread does the same and steps frames. Each worker has its own keys apart from "shared", so the
 * final content can be worked out beforehand and compared with what a restart reads back.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "persistence/data_cache.h"
#include "support/game_on_disk.h"

namespace cf {
namespace {

class JSONCacheThreadsTest : public test::GameOnDisk {};

constexpr int kWorkers = 4;
constexpr int kEach = 150;

std::string KeyOf(int worker, int i) { return fmt::format("w{}_{}", worker, i); }

/// Every third key of a worker is removed again, right after it was cached.
bool Removed(int i) { return i % 3 == 0; }

TEST_F(JSONCacheThreadsTest, WritesFromSeveralThreadsAllReachTheStoreInOrder) {
  // The count is full before a worker starts, so the frame loop cannot see 0 too early.
  std::atomic<int> running = kWorkers;
  std::atomic<int> misread = 0;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([w, &running, &misread] {
      for (int i = 0; i < kEach; ++i) {
        const std::string key = KeyOf(w, i);
        DataCache::CacheValue(key, i);
        DataCache::CacheValue("shared", w * kEach + i, -1, TIME_UNIT::Milliseconds, true);
        if (Removed(i))
          DataCache::RemoveOne(key);
        else if (DataCache::GetValue(key)->AsInt() != i)
          ++misread;
        (void)DataCache::GetKeysToRemove();
      }
      --running;
    });
  // The main thread writes and reads too, and runs the frames that carry out queued writes.
  for (int frame = 0; running > 0 || frame < 3; ++frame) {
    DataCache::CacheValue("main", frame);
    EXPECT_EQ(DataCache::GetValue("main")->AsInt(), frame);
    engine->StepFrames(1);
  }
  for (std::thread& worker : workers) worker.join();
  // Workers may queue writes after the loop's last frame; this one carries them out.
  engine->StepFrames(1);
  EXPECT_EQ(misread, 0);

  // "shared" is missing here because it was cached as an entry to keep. Each worker drops 50 of
  // its 150 keys, so 401 names remain with "main".
  std::vector<std::string> listed{"main"};
  for (int w = 0; w < kWorkers; ++w)
    for (int i = 0; i < kEach; ++i)
      if (!Removed(i)) listed.push_back(KeyOf(w, i));
  // Threads interleave differently on each run, so both lists are sorted before comparing.
  std::sort(listed.begin(), listed.end());
  Restart();
  std::vector<std::string> keys = DataCache::GetKeysToRemove();
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, listed);
  for (int w = 0; w < kWorkers; ++w)
    for (int i = 0; i < kEach; ++i) {
      const JSONPtr value = DataCache::GetValue(KeyOf(w, i));
      if (Removed(i))
        EXPECT_FALSE(value) << KeyOf(w, i);
      else
        EXPECT_EQ(value ? value->AsInt() : -1, i) << KeyOf(w, i);
    }
  // Worker w ends with w * 150 + 149; for worker 2 that is 449, and 449 % 150 is 149.
  const int shared = DataCache::GetValue("shared")->AsInt();
  EXPECT_EQ(shared % kEach, kEach - 1);  // some worker's last write
}

}  // namespace
}  // namespace cf
