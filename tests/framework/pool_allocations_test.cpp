// Counts every allocation of this test program, to show that the pool hands items out and takes
// them back without allocating. The replaced operators serve the whole program; only the test
// below reads the count.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "framework/objects_pool.h"
#include "framework/register_types.h"

namespace {
// Initialised at compile time, so it is ready for allocations made while other globals are still
// being constructed.
std::atomic<long> allocations{0};

// Shared by all the replaced forms of new. It returns null on failure and leaves it to the caller
// whether to throw; an alignment of 0 means the default.
void* Allocate(std::size_t size, std::size_t alignment = 0) {
  // Relaxed order is enough, since the count guards no other data; it only has to lose no
  // increment when several threads allocate.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure, while new has to give a real
  // pointer even for size 0.
  if (size == 0) size = 1;
  // aligned_alloc is given a size that is a multiple of the alignment: 100 bytes at 64 become (100
  // + 63) / 64 * 64 = 128.
  if (alignment > alignof(std::max_align_t))
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  return std::malloc(size);
}
void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
  if (void* memory = Allocate(size, alignment)) return memory;
  throw std::bad_alloc();
}
}  // namespace

// The forms are replaced as a set, so memory from each of them comes from malloc or aligned_alloc
// and can be given back with free by whichever delete is called.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateOrThrow(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateOrThrow(size, static_cast<std::size_t>(align));
}
// The nothrow forms call Allocate directly, so a failure reaches the caller as null instead of an
// exception.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(align));
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(memory);
}

namespace cf {
namespace {

TEST(PoolAllocations, TakingAndReturningAPrefilledItemAllocatesNothing) {
  Engine engine{{.echoLog = false}};
  framework::RegisterTypes(engine.Types());
  World& world = World::Of(engine);
  Ref<PoolableObject> flame =
      world.CreateObjectIn(world.TemplateScene(), "Flame")->AddComponent<PoolableObject>();
  ObjectsPool& pool = *ObjectsPool::Instance();
  // Eight copies are made ahead of the count, so the four hand-outs below never need growth, which
  // would allocate.
  pool.Add(*flame, 8);
  int changes = 0;
  // A warm-up round: one copy goes out and back with a subscriber attached and two frames run, so
  // storage set up on first use is paid for before counting begins.
  Ref<PoolableObject> watched = pool.GetAvailable(*flame, false);
  watched->stateChangedEvent.Add(&pool, [&changes](PoolableObject&) { ++changes; });
  watched->SetState(PoolObjectState::CAN_RESPAWN);
  engine.StepFrames(2);
  changes = 0;

  const long before = allocations.load();
  Ref<PoolableObject> a = pool.GetAvailable(*flame, false);
  Ref<PoolableObject> b = pool.GetAvailable(*flame, false);
  Ref<PoolableObject> c = pool.GetAvailable(*flame, false);
  Ref<PoolableObject> d = pool.GetAvailable(*flame, false);
  // Kept in a local so that no test macro runs inside the counted span; the macros may allocate
  // and spoil the result.
  const size_t handedOut = pool.ActiveObjects().size();
  // Each copy returns by a different route: a state change, deactivating its object, Recycle, and
  // the bulk return for d, the only one still out by then.
  a->SetState(PoolObjectState::CAN_RESPAWN);
  b->Owner().SetActive(false);
  pool.Recycle(*c);
  pool.SetAllAvailable();
  const long made = allocations.load() - before;

  EXPECT_EQ(made, 0);
  EXPECT_EQ(handedOut, 4u);
  // The copy made first is handed out first, so a is the one with the subscriber, and its events
  // are the ones counted next.
  EXPECT_EQ(a, watched);
  EXPECT_EQ(changes, 3);  // out, and back through CAN_RESPAWN and AVAILABLE
  EXPECT_TRUE(pool.ActiveObjects().empty());
  EXPECT_EQ(d->State(), PoolObjectState::AVAILABLE);
}

}  // namespace
}  // namespace cf
