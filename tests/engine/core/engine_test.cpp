#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <thread>

namespace cf {
namespace {

TEST(Engine, KnowsItsMainThreadAsTheOneThatMadeIt) {
  Engine engine{{.echoLog = false}};
  bool elsewhere = true;
  std::thread([&] { elsewhere = engine.IsMainThread(); }).join();
  EXPECT_TRUE(engine.IsMainThread());
  EXPECT_FALSE(elsewhere);
}

}  // namespace
}  // namespace cf
