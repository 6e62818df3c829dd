/*
 * Steps coroutines from frame to frame: a scheduler keeps one record per started routine in a slot
 * and resumes it from two engine phases once its wait is over. A wait awaiter writes its kind,
 * deadline or condition into that record, reached through the promise's state pointer, and
 * ResumeDue later judges them through IsDue. Awaiting a child moves the record's current handle to
 * the child, and the child's end moves it back, so the innermost frame is the one resumed. The
 * record owns the outer frame, which Finish destroys when it empties the slot.
 */
#include "engine/core/routine.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/free_slots.h"

namespace cf {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // Overwriting the handle would leak the frame held so far, so it goes first; the exchange then
    // leaves other empty, so one frame keeps one owner.
    if (handle) handle.destroy();
    handle = std::exchange(other.handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle done) noexcept {
  promise_type& promise = done.promise();
  if (promise.parent) {
    // Set before the parent runs on, so that the parent's next wait leaves the parent as the frame
    // to resume, not the finished child.
    if (promise.state) promise.state->current = promise.parent;
    return promise.parent;
  }
  // An outer routine returns control to the caller of resume(). Its frame stays suspended at the
  // end, so Resume can still ask done() and read the error.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& promise = child.promise();
  promise.parent = parent;
  // Passing the record down lets a wait at any depth of nesting reach the same scheduler slot.
  promise.state = parent.promise().state;
  if (promise.state) promise.state->current = child;
  return child;
}

void Routine::ChildAwaiter::await_resume() {
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void detail::RoutineWaitAwaiter::await_suspend(Routine::Handle handle) noexcept {
  RoutineState* state = handle.promise().state;
  if (!state) return;  // awaited outside a scheduler: it never resumes
  Engine& engine = Engine::Current();
  state->wait = kind;
  state->suspendedFrame = engine.Time().FrameCount();
  state->condition = std::move(condition);
  switch (kind) {
    case RoutineWait::ScaledTime:
      // Seconds(2) awaited at time 10.5 stores 12.5; the first routine phase of a later frame at
      // or past that time resumes it.
      state->until = engine.Time().Time() + seconds;
      break;
    case RoutineWait::RealTime:
      state->until = engine.Time().RealtimeSinceStartup() + seconds;
      break;
    default:
      state->until = 0;
      break;
  }
}

void RoutineHandle::Stop() {
  if (scheduler) scheduler->Stop(*this);
}

bool RoutineHandle::IsRunning() const { return scheduler && scheduler->IsRunning(*this); }

RoutineScheduler::RoutineScheduler(Engine& owner) : engine(owner) {
  describeOwner = [](ObjectId id) { return fmt::format("object {}", id.slot); };
  engine.AddPhase(FramePhase::Routines, 0, [this] { ResumeDue(false); });
  engine.AddPhase(FramePhase::EndOfFrame, 0, [this] { ResumeDue(true); });
}

RoutineScheduler::~RoutineScheduler() {
  for (uint32_t slot = 0; slot < slots.size(); ++slot)
    if (slots[slot]) Finish(slot);
}

RoutineHandle RoutineScheduler::Start(ObjectId owner, Routine routine) {
  Routine::Handle outer = routine.Release();
  if (!outer) return {};
  const uint32_t slot = TakeSlot(slots, freeSlots);
  auto state = std::make_unique<RoutineState>();
  state->scheduler = this;
  state->outer = state->current = outer;
  state->owner = owner;
  // Generations start at 1 and tell apart the users of one slot: a handle with slot 3, generation
  // 5 no longer matches once generation 9 sits there.
  state->generation = nextGeneration++;
  outer.promise().state = state.get();
  // The record lives on the heap, so this reference holds even if the first step starts more
  // routines and slots grows.
  RoutineState& started = *state;
  slots[slot] = std::move(state);
  RoutineHandle handle(this, slot, started.generation);
  Resume(started);
  if (started.outer.done() || started.stopped) Finish(slot);
  return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (!IsRunning(handle)) return;
  RoutineState& state = *slots[handle.slot];
  // A running routine cannot have its frame destroyed beneath it; the mark makes Start or
  // ResumeDue finish it once it suspends.
  state.stopped = true;
  if (!state.running) Finish(handle.slot);
}

void RoutineScheduler::StopAll(ObjectId owner) {
  for (uint32_t slot = 0; slot < slots.size(); ++slot) {
    RoutineState* state = slots[slot].get();
    if (!state || state->owner != owner || state->stopped) continue;
    state->stopped = true;
    if (!state->running) Finish(slot);
  }
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
  return handle.slot < slots.size() && slots[handle.slot] &&
         slots[handle.slot]->generation == handle.generation && !slots[handle.slot]->stopped;
}

size_t RoutineScheduler::RunningCount() const {
  size_t count = 0;
  for (const auto& state : slots)
    if (state && !state->stopped) ++count;
  return count;
}

bool RoutineScheduler::IsDue(const RoutineState& state, bool endOfFrame) const {
  if (state.stopped || state.running) return false;
  if (endOfFrame) return state.wait == RoutineWait::EndOfFrame;
  // A routine that suspended during this frame waits at least for the next one.
  if (state.suspendedFrame >= engine.Time().FrameCount()) return false;
  switch (state.wait) {
    case RoutineWait::None:
    case RoutineWait::NextFrame:
      return true;
    case RoutineWait::ScaledTime:
      return engine.Time().Time() >= state.until;
    case RoutineWait::RealTime:
      return engine.Time().RealtimeSinceStartup() >= state.until;
    case RoutineWait::EndOfFrame:
      return false;
    case RoutineWait::Condition:
      return !state.condition || state.condition();
  }
  return false;
}

void RoutineScheduler::ResumeDue(bool endOfFrame) {
  // Routines started during this walk run their first step in Start; they are not visited.
  const size_t count = slots.size();
  for (uint32_t slot = 0; slot < count; ++slot) {
    RoutineState* state = slots[slot].get();
    if (!state) continue;
    // An empty owner id skips this test, so such a routine is not ended for lack of an owner.
    if (!state->stopped && state->owner && !detail::CurrentObjects().Resolve(state->owner))
      state->stopped = true;
    if (state->stopped) {
      if (!state->running) Finish(slot);
      continue;
    }
    bool due = false;
    try {
      due = IsDue(*state, endOfFrame);
    } catch (const std::exception& error) {
      engine.Logger().Error(fmt::format("a routine's wait condition failed: {}", error.what()),
                            describeOwner(state->owner));
      state->stopped = true;
    }
    if (due) Resume(*state);
    if (state->outer.done() || state->stopped) Finish(slot);
  }
}

void RoutineScheduler::Resume(RoutineState& state) {
  state.running = true;
  state.wait = RoutineWait::None;
  state.condition = nullptr;
  // Copied because awaiters change state.current while resume() is still executing.
  Routine::Handle resumed = state.current;
  resumed.resume();
  state.running = false;
  if (!state.outer.done()) return;
  // A child's error is rethrown in its parent by await_resume, so whatever nobody caught ends up
  // in the outer promise.
  if (std::exception_ptr error = state.outer.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& caught) {
      engine.Logger().Error(fmt::format("a routine failed: {}", caught.what()),
                            describeOwner(state.owner));
    } catch (...) {
      engine.Logger().Error("a routine failed", describeOwner(state.owner));
    }
  }
}

void RoutineScheduler::Finish(uint32_t slot) {
  // The slot is emptied before the frame dies, so destructors of the routine's locals that call
  // the scheduler no longer find this record.
  std::unique_ptr<RoutineState> state = std::move(slots[slot]);
  freeSlots.push_back(slot);
  // Destroying the outer frame destroys the Routine objects of awaited children with it.
  if (state->outer) state->outer.destroy();
}

}  // namespace cf
