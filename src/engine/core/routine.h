#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace cf {

class Engine;
class RoutineScheduler;
struct RoutineState;

/// A frame-stepped routine: a C++20 coroutine that waits with `co_await Seconds(2)`,
/// `RealSeconds(1)`, `NextFrame()`, `EndOfFrame()`, `Until(condition)` or another Routine.
/// Start it with a component's StartRoutine (or RoutineScheduler::Start): the first step runs at
/// once. Take parameters by value; a lambda with captures must never be a coroutine.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  /// Hands control back to the awaiting routine when a child ends.
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle done) noexcept;
    void await_resume() noexcept {}
  };

  /// Runs a child routine inside the awaiting one.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
  };

  struct promise_type {
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    RoutineState* state = nullptr;
    std::coroutine_handle<promise_type> parent;
    std::exception_ptr error;
  };

  Routine() = default;
  explicit Routine(Handle handle) : handle(handle) {}
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Runs `child` within this routine; this one goes on when the child ends.
  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle}; }

  Handle Release() { return std::exchange(handle, {}); }

 private:
  Handle handle;
};

/// What a routine waits for.
enum class RoutineWait { None, ScaledTime, RealTime, NextFrame, EndOfFrame, Condition };

namespace detail {
struct RoutineWaitAwaiter {
  RoutineWait kind;
  double seconds = 0;
  std::function<bool()> condition;
  bool await_ready() noexcept { return false; }
  void await_suspend(Routine::Handle handle) noexcept;
  void await_resume() noexcept {}
};
}  // namespace detail

/// Waits `seconds` of scaled game time.
struct Seconds : detail::RoutineWaitAwaiter {
  explicit Seconds(double seconds) : RoutineWaitAwaiter{RoutineWait::ScaledTime, seconds, {}} {}
};
/// Waits `seconds` of real time, also through slow motion and a time scale of 0.
struct RealSeconds : detail::RoutineWaitAwaiter {
  explicit RealSeconds(double seconds) : RoutineWaitAwaiter{RoutineWait::RealTime, seconds, {}} {}
};
/// Waits for the routine phase of the next frame.
struct NextFrame : detail::RoutineWaitAwaiter {
  NextFrame() : RoutineWaitAwaiter{RoutineWait::NextFrame, 0, {}} {}
};
/// Waits for the end of this frame, after drawing.
struct EndOfFrame : detail::RoutineWaitAwaiter {
  EndOfFrame() : RoutineWaitAwaiter{RoutineWait::EndOfFrame, 0, {}} {}
};
/// Waits, checking once a frame, until `condition` holds.
struct Until : detail::RoutineWaitAwaiter {
  explicit Until(std::function<bool()> condition)
      : RoutineWaitAwaiter{RoutineWait::Condition, 0, std::move(condition)} {}
};

/// Names a running routine, so that it can be stopped. Tests false once the routine ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  /// Stops the routine; one that stops itself ends at its next wait.
  void Stop();
  bool IsRunning() const;

 private:
  friend class RoutineScheduler;
  RoutineHandle(RoutineScheduler* scheduler, uint32_t slot, uint64_t generation)
      : scheduler(scheduler), slot(slot), generation(generation) {}
  RoutineScheduler* scheduler = nullptr;
  uint32_t slot = 0;
  uint64_t generation = 0;
};

/// Runs the routines of one engine: resumes them in the routine phase (and at the end of the
/// frame, for those that wait for it) once their wait is over. Each belongs to an owner and ends
/// when its owner is stopped or gone. An exception that leaves a routine is logged with the
/// owner's description, and the frame goes on.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Engine& engine);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Starts `routine` for `owner` and runs its first step now.
  RoutineHandle Start(ObjectId owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  /// Stops every routine of `owner`.
  void StopAll(ObjectId owner);
  bool IsRunning(const RoutineHandle& handle) const;
  size_t RunningCount() const;

  /// How log lines name an owner; the scene sets it to give the object's path.
  void SetOwnerDescriber(std::function<std::string(ObjectId)> describe) {
    describeOwner = std::move(describe);
  }

 private:
  friend struct RoutineState;
  void ResumeDue(bool endOfFrame);
  void Resume(RoutineState& state);
  bool IsDue(const RoutineState& state, bool endOfFrame) const;
  void Finish(uint32_t slot);

  Engine& engine;
  std::vector<std::unique_ptr<RoutineState>> slots;
  std::vector<uint32_t> freeSlots;
  uint64_t nextGeneration = 1;
  std::function<std::string(ObjectId)> describeOwner;
};

/// The scheduler's record of one started routine.
struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  Routine::Handle outer;    ///< Owned: the routine that was started.
  Routine::Handle current;  ///< The innermost routine being awaited, which resumes next.
  ObjectId owner;
  uint64_t generation = 0;
  RoutineWait wait = RoutineWait::None;
  double until = 0;
  int64_t suspendedFrame = 0;
  std::function<bool()> condition;
  bool running = false;
  bool stopped = false;
};

}  // namespace cf
