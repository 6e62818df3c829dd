#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"

namespace cf {

class Engine;
class Sequence;
namespace detail {
struct ExecutorQueue;
struct ExecutorState;
}  // namespace detail

/// Gets work from any thread onto the main thread, at a chosen point of the frame: the update,
/// the late update, the fixed step or the next change of focus. Also the host of routines that
/// must outlive the scene that asked for them.
///
/// The queues belong to the engine, so queued work survives the executor: it lives on a kept
/// object named "MainThreadExecuter", made on first use, and a new one is made when it is gone.
/// Each queue has its own lock, held only to append or to take the whole queue; a drain runs the
/// callbacks it took after releasing the lock, so work queued by a callback waits for the next
/// drain. A callback that throws is logged and the rest of its batch still runs.
///
/// Queueing is safe from any thread. Only the main thread creates the executor object: work
/// queued elsewhere while there is none waits for the start of the next frame, when the engine
/// makes one. The other operations are for the main thread.
class MainThreadExecutor final : public Component {
 public:
  static void Describe(TypeBuilder<MainThreadExecutor>& type);

  /// Runs `action` in the next update drain. Throws ArgumentNullError("action") when empty.
  static void ExecuteInUpdate(std::function<void()> action);
  /// Runs `action` in the next late-update drain. Throws ArgumentNullError("action") when empty.
  static void ExecuteInLateUpdate(std::function<void()> action);
  /// Runs `action` at the next fixed step. An empty action is ignored.
  static void ExecuteInFixedUpdate(std::function<void()> action);
  /// Runs `action` once, at the next change of focus, with whether the game now has focus.
  /// Throws ArgumentNullError("action") when empty.
  static void ExecuteOnApplicationFocus(std::function<void(bool)> action);
  /// Runs `action` at every later change of focus, for the rest of the run.
  /// Throws ArgumentNullError("action") when empty.
  static void ExecuteOnEachApplicationFocus(std::function<void(bool)> action);
  /// Starts the routine that `makeRoutine` gives on the executor, at the next update drain.
  /// Throws ArgumentNullError("makeRoutine") when empty.
  static void ExecuteCoroutine(std::function<Routine()> makeRoutine);
  static void ExecuteCoroutine(Routine routine);
  /// Runs `sequence` on the executor now (Sequence::RunOn), making a hidden executor first when
  /// there is none. Main thread.
  static void StartSequence(Sequence& sequence, int numberOfRepeat, float initialDelay,
                            float repeatRate);
  /// Stops every routine running on the executor, sequences included; nothing when there is
  /// none. Main thread.
  static void StopAllCoroutine();

  /// The executor in use, or null; never creates one. Main thread.
  static Ref<MainThreadExecutor> Instance();
  /// Creates the executor object when there is none; `visible` false leaves it out of searches
  /// and saved scenes (it still hears focus changes). Main thread; elsewhere, or while the engine
  /// shuts down, it does nothing.
  static void InitEngineThread(bool visible);

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnFixedStep() override;
  void OnFocus(bool hasFocus) override;

 private:
  using Action = std::function<void()>;
  using FocusAction = std::function<void(bool)>;

  void Drain(detail::ExecutorQueue& queue, std::vector<Action>& batch);
  /// Runs one callback; what it throws is logged, so that the rest of the batch still runs.
  template <class F>
  static void Guarded(const Ref<MainThreadExecutor>& self, F&& call);

  detail::ExecutorState* state = nullptr;  ///< The engine's queues; set at creation.
  // Reused batches: each drain swaps one with its queue, so a steady drain allocates nothing.
  std::vector<Action> actionCopiedQueueUpdateFunc;
  std::vector<Action> actionCopiedQueueLateUpdateFunc;
  std::vector<Action> actionCopiedQueueFixedUpdateFunc;
  std::vector<FocusAction> actionCopiedQueueAppFocusFunc;
};

}  // namespace cf
