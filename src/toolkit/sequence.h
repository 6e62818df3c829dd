#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

namespace cf {

class MainThreadExecutor;

/// A chain of steps (actions, routines, waits in game time, real time or frames, and waits for a
/// condition) run as one routine on the main-thread executor: once, a given number of times or
/// without end, after an initial delay and with a pause between passes.
///
/// Copies share one chain, and a running chain keeps itself alive, so a sequence may be built,
/// started and dropped in one expression:
///   Sequence::Create().AddAction(a).AddDelay(1).AddAction(b).Run();
///
/// Each step is made when its turn comes, on every pass, so each pass runs fresh routines (except
/// a routine added as an object, which runs once). An action step waits one frame after its
/// action. Steps added while the chain runs take part from the next step on. Main thread only.
class Sequence {
 public:
  /// Makes a step: the routine to run, or an empty Routine for none (the pass then waits one
  /// frame).
  using StepFactory = std::function<Routine()>;

  static constexpr const char* IS_NOT_RUNNING = "Sequence is not Running";
  static constexpr const char* IS_RUNNING = "Sequence is already Running";

  /// A new, empty chain that is not running.
  static Sequence Create();
  /// A chain of the one step `first`, started at once on the executor (see RunOn); an empty
  /// `first` gives an empty chain and starts nothing.
  explicit Sequence(StepFactory first, float initialDelay = 0, float repeatRate = -1,
                    int numberOfRepeat = 1);

  // Building: each adds one step at the end and returns the chain.

  /// Calls `action`, then waits one frame.
  Sequence& AddAction(std::function<void()> action);
  /// Runs `routine` inside the chain. It is one object: once it has finished, later passes skip
  /// it.
  Sequence& AddAction(Routine routine);
  /// Adds a step that `factory` makes anew at each pass.
  Sequence& AddStep(StepFactory factory);
  /// The steps of `other` as they are now.
  Sequence& AddSequence(const Sequence& other);
  /// Waits `seconds` of scaled game time.
  Sequence& AddDelay(float seconds);
  /// Waits `seconds` of real time.
  Sequence& AddRealTimeDelay(float seconds);
  /// Waits `frames` frames; none when 0 or less.
  Sequence& AddFrameDelay(int frames);
  /// Waits until `condition` holds, testing it once a frame.
  Sequence& WaitUntil(std::function<bool()> condition);

  // Control.

  /// One pass after `delay` seconds of game time.
  void Run(float delay = 0) { RunRepeat(1, delay, 0); }
  /// `numberOfRepeat` passes (-1: without end; 0 and 1: one), the first after `initialDelay`,
  /// each further one `repeatRate` seconds of game time after the end of the one before. A
  /// running chain logs the warning IS_RUNNING and changes nothing.
  void RunRepeat(int numberOfRepeat, float initialDelay, float repeatRate);
  /// Starts the chain's routine on `executor`, whether or not it runs already.
  RoutineHandle RunOn(MainThreadExecutor& executor, float initialDelay, float repeatRate,
                      int numberOfRepeat);
  /// Ends the chain at the end of the current pass.
  void Stop();
  /// Ends the chain before its next step; a wait in progress completes first.
  void StopNow();
  /// Removes every step.
  void Clear();

  /// From the start of the run to its end. A chain stopped from outside (the executor's
  /// StopAllCoroutine) or ended by a throwing step stays marked running, and refuses to run again.
  bool IsRunning() const;

  // Shortcuts: a new chain of one step, started at once.

  /// One pass of `routine` after `delay` seconds.
  static Sequence Run(Routine routine, float delay);
  /// One pass of `action` (a function of no argument) after `delay` seconds.
  template <std::invocable F>
  static Sequence Run(F action, float delay) {
    return RunRepeat(std::move(action), 1, delay, 0);
  }
  static Sequence RunRepeat(Routine routine, int numberOfRepeat, float initialDelay,
                            float repeatRate);
  /// `step` is an action, or a function that makes the routine of each pass.
  template <std::invocable F>
  static Sequence RunRepeat(F step, int numberOfRepeat, float initialDelay, float repeatRate) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&>, Routine>)
      return Sequence(StepFactory(std::move(step)), initialDelay, repeatRate, numberOfRepeat);
    else
      return Sequence(ActionStep(std::function<void()>(std::move(step))), initialDelay, repeatRate,
                      numberOfRepeat);
  }

 private:
  struct State;
  Sequence();
  static StepFactory ActionStep(std::function<void()> action);
  static StepFactory RoutineStep(Routine routine);
  /// The chain's routine. A step's routine runs inside it; a step that gives none waits one
  /// frame. It holds the state, so the chain lives as long as it runs.
  static Routine RunPasses(std::shared_ptr<State> state, float initialDelay, float repeatRate,
                           int numberOfRepeat);

  std::shared_ptr<State> state;
};

}  // namespace cf
