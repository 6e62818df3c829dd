/*
 * Builds chains of steps and runs each as one coroutine. The Add methods store step factories in
 * the shared State, and RunPasses calls them in order and awaits the routines they return.
 * RunRepeat refuses a chain that is running, and otherwise clears the stop flags and hands the
 * chain to MainThreadExecutor. Stop and StopNow work through flags that RunPasses reads between
 * steps or passes, so neither interrupts a step.
 */
#include "toolkit/sequence.h"

#include "toolkit/drune_log.h"
#include "toolkit/main_thread_executor.h"

namespace cf {

struct Sequence::State {
  std::vector<StepFactory> steps;
  bool stopNow = false;  ///< Stop before the next step.
  bool stop = false;     ///< Stop at the end of the current pass.
  bool isRunning = false;
};

namespace {

Routine WaitSeconds(float seconds) { co_await Seconds(seconds); }
Routine WaitRealSeconds(float seconds) { co_await RealSeconds(seconds); }
Routine WaitFrames(int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
}
Routine WaitFor(std::function<bool()> condition) {
  // A local of the coroutine, so it lives in the coroutine frame for as long as the wait lasts.
  Until until(std::move(condition));
  co_await until;
}
/// Runs the one routine object `held`; once it has finished, passes through at once.
Routine RunHeld(std::shared_ptr<Routine> held) { co_await std::move(*held); }

}  // namespace

Sequence::Sequence() : state(std::make_shared<State>()) {}

Sequence Sequence::Create() { return Sequence(); }

Sequence::Sequence(StepFactory first, float initialDelay, float repeatRate, int numberOfRepeat)
    : Sequence() {
  // The delegated constructor has already made the state, so the chain can still be filled and run
  // after this return.
  if (!first) return;
  state->steps.push_back(std::move(first));
  MainThreadExecutor::StartSequence(*this, numberOfRepeat, initialDelay, repeatRate);
}

// The action runs inside the factory call itself. The empty Routine tells RunPasses that nothing
// is left to await, so it waits a frame instead, also when `action` is empty.
Sequence::StepFactory Sequence::ActionStep(std::function<void()> action) {
  return [action = std::move(action)] {
    if (action) action();
    return Routine();
  };
}

Sequence::StepFactory Sequence::RoutineStep(Routine routine) {
  // A std::function must be copyable, and its copies must all refer to one routine object, so the
  // routine moves into shared storage. Chains joined by AddSequence share it too.
  auto held = std::make_shared<Routine>(std::move(routine));
  return [held] { return RunHeld(held); };
}

Sequence& Sequence::AddAction(std::function<void()> action) {
  return AddStep(ActionStep(std::move(action)));
}

Sequence& Sequence::AddAction(Routine routine) { return AddStep(RoutineStep(std::move(routine))); }

Sequence& Sequence::AddStep(StepFactory factory) {
  state->steps.push_back(std::move(factory));
  return *this;
}

Sequence& Sequence::AddSequence(const Sequence& other) {
  const std::vector<StepFactory> steps = other.state->steps;  // a copy: `other` may be this one
  // A vector cannot insert a range of its own elements, hence the copy. Adding a chain A, B to
  // itself gives A, B, A, B.
  state->steps.insert(state->steps.end(), steps.begin(), steps.end());
  return *this;
}

Sequence& Sequence::AddDelay(float seconds) {
  return AddStep([seconds] { return WaitSeconds(seconds); });
}

Sequence& Sequence::AddRealTimeDelay(float seconds) {
  return AddStep([seconds] { return WaitRealSeconds(seconds); });
}

Sequence& Sequence::AddFrameDelay(int frames) {
  return AddStep([frames] { return WaitFrames(frames); });
}

Sequence& Sequence::WaitUntil(std::function<bool()> condition) {
  // Each pass gets a copy of the condition, so the stored one remains for the next pass.
  return AddStep([condition = std::move(condition)] { return WaitFor(condition); });
}

void Sequence::RunRepeat(int numberOfRepeat, float initialDelay, float repeatRate) {
  if (state->isRunning) {
    DruneLog::LogWarning(IS_RUNNING);
    return;
  }
  // Flags left by an earlier Stop or StopNow would end the new run after one pass or before its
  // first step. RunOn does not reset them.
  state->stop = false;
  state->stopNow = false;
  MainThreadExecutor::StartSequence(*this, numberOfRepeat, initialDelay, repeatRate);
}

// Static and with parameters by value, because a coroutine copies those into its frame; a member
// function would keep just a `this` pointer, which dangles once the Sequence is dropped.
Routine Sequence::RunPasses(std::shared_ptr<State> state, float initialDelay, float repeatRate,
                            int numberOfRepeat) {
  int remaining = numberOfRepeat;
  // Set before the delay, so a chain waiting for its first pass counts as running. StopNow during
  // the delay prevents every step, while Stop still lets one pass through.
  state->isRunning = true;
  if (initialDelay > 0) co_await Seconds(initialDelay);
  for (;;) {
    // By index, re-reading the list: steps added during the pass join it.
    for (size_t i = 0; i < state->steps.size(); ++i) {
      if (state->stopNow) break;
      // Copied because the step may add steps or clear the list, which could destroy the function
      // during its own call. The copy also outlives the await below, keeping the captures of a
      // factory that is itself a coroutine.
      const StepFactory step = state->steps[i];
      Routine routine = step();
      if (Routine::Handle handle = routine.Release()) {
        Routine child(handle);
        co_await std::move(child);
      } else {
        co_await NextFrame();
      }
    }
    if (state->stop || state->stopNow) break;
    // With 3 passes `remaining` goes 2, 1, 0 and the third pass is the last. With 0 it drops to -1
    // at once, so one pass runs.
    if (numberOfRepeat != -1 && --remaining < 1) break;  // no pause after the last pass
    if (repeatRate > 0) co_await Seconds(repeatRate);
  }
  state->isRunning = false;
}

RoutineHandle Sequence::RunOn(MainThreadExecutor& executor, float initialDelay, float repeatRate,
                              int numberOfRepeat) {
  return executor.StartRoutine(RunPasses(state, initialDelay, repeatRate, numberOfRepeat));
}

void Sequence::Stop() {
  if (!state->isRunning) DruneLog::LogWarning(IS_NOT_RUNNING);
  // Set even when nothing runs; the next RunRepeat clears it.
  state->stop = true;
}

void Sequence::StopNow() {
  if (!state->isRunning) DruneLog::LogWarning(DruneLog::LogSource::Sequence, IS_NOT_RUNNING);
  state->stopNow = true;
}

// During a run the current step completes from the copy in RunPasses, then the index test ends the
// pass.
void Sequence::Clear() { state->steps.clear(); }

bool Sequence::IsRunning() const { return state->isRunning; }

Sequence Sequence::Run(Routine routine, float delay) {
  return RunRepeat(std::move(routine), 1, delay, 0);
}

Sequence Sequence::RunRepeat(Routine routine, int numberOfRepeat, float initialDelay,
                             float repeatRate) {
  return Sequence(RoutineStep(std::move(routine)), initialDelay, repeatRate, numberOfRepeat);
}

}  // namespace cf
