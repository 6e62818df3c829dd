#include "toolkit/main_thread_executor.h"

#include <fmt/format.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "toolkit/argument_null_error.h"
#include "toolkit/sequence.h"

namespace cf {

namespace detail {

/// One queue of callbacks without argument. `empty` lets a drain skip the lock when nothing is
/// queued; a producer that appends just after the test waits for the next drain.
struct ExecutorQueue {
  std::mutex lock;
  std::vector<std::function<void()>> items;
  std::atomic<bool> empty = true;

  void Push(std::function<void()> action) {
    std::lock_guard hold(lock);
    items.push_back(std::move(action));
    empty.store(false, std::memory_order_release);
  }
};

// Before every other piece of input work, so that the executor exists for the frame's drains.
constexpr int kFrameHookOrder = -1000;

/// The executor's state for one engine: the queues, which outlive any one executor, and the
/// executor in use.
struct ExecutorState {
  /// At the start of every frame, makes an executor when work waits and none is in use: work
  /// queued from other threads never makes one itself.
  explicit ExecutorState(Engine& owner) : engine(owner) {
    engine.AddPhase(FramePhase::Input, kFrameHookOrder, [this] {
      if (HasWork() && !instance) MainThreadExecutor::InitEngineThread(true);
    });
  }

  bool HasWork() const {
    return !actionQueuesUpdateFunc.empty.load(std::memory_order_acquire) ||
           !actionQueuesLateUpdateFunc.empty.load(std::memory_order_acquire) ||
           !actionQueuesFixedUpdateFunc.empty.load(std::memory_order_acquire) ||
           !noActionQueueToExecuteAppFocusFunc.load(std::memory_order_acquire);
  }

  Engine& engine;
  detail::ExecutorQueue actionQueuesUpdateFunc;
  detail::ExecutorQueue actionQueuesLateUpdateFunc;
  detail::ExecutorQueue actionQueuesFixedUpdateFunc;
  std::mutex focusLock;  ///< Guards both focus lists.
  std::vector<std::function<void(bool)>> actionQueuesAppFocusFunc;
  std::vector<std::function<void(bool)>> actionQueuesOnEachAppFocusFunc;  ///< Never shrinks.
  std::atomic<bool> noActionQueueToExecuteAppFocusFunc =
      true;  ///< Neither focus list holds anything.

  // Main thread only.
  Ref<MainThreadExecutor> instance;
  bool alreadyInstantiate = false;  ///< An executor object was made by the executor itself.
};

}  // namespace detail

namespace {

using detail::ExecutorState;

ExecutorState& StateOf(Engine& engine) { return engine.Static<ExecutorState>(); }

/// The state for a producer on any thread; on the main thread, the executor is made first.
ExecutorState& StateForQueueing() {
  Engine& engine = Engine::Current();
  ExecutorState& state = StateOf(engine);
  if (engine.IsMainThread() && !state.instance) MainThreadExecutor::InitEngineThread(true);
  return state;
}

}  // namespace

void MainThreadExecutor::Describe(TypeBuilder<MainThreadExecutor>& type) {
  type.Named("Drune.Threading.MainThreadExecutor").Base<Component>();
}

// Queueing -----------------------------------------------------------------------------------

void MainThreadExecutor::ExecuteInUpdate(std::function<void()> action) {
  if (!action) throw ArgumentNullError("action");
  StateForQueueing().actionQueuesUpdateFunc.Push(std::move(action));
}

void MainThreadExecutor::ExecuteInLateUpdate(std::function<void()> action) {
  if (!action) throw ArgumentNullError("action");
  StateForQueueing().actionQueuesLateUpdateFunc.Push(std::move(action));
}

void MainThreadExecutor::ExecuteInFixedUpdate(std::function<void()> action) {
  if (!action) return;
  StateForQueueing().actionQueuesFixedUpdateFunc.Push(std::move(action));
}

void MainThreadExecutor::ExecuteOnApplicationFocus(std::function<void(bool)> action) {
  if (!action) throw ArgumentNullError("action");
  ExecutorState& state = StateForQueueing();
  std::lock_guard hold(state.focusLock);
  state.actionQueuesAppFocusFunc.push_back(std::move(action));
  state.noActionQueueToExecuteAppFocusFunc.store(false, std::memory_order_release);
}

void MainThreadExecutor::ExecuteOnEachApplicationFocus(std::function<void(bool)> action) {
  if (!action) throw ArgumentNullError("action");
  ExecutorState& state = StateForQueueing();
  std::lock_guard hold(state.focusLock);
  state.actionQueuesOnEachAppFocusFunc.push_back(std::move(action));
  state.noActionQueueToExecuteAppFocusFunc.store(false, std::memory_order_release);
}

void MainThreadExecutor::ExecuteCoroutine(std::function<Routine()> makeRoutine) {
  if (!makeRoutine) throw ArgumentNullError("makeRoutine");
  ExecuteInUpdate([makeRoutine = std::move(makeRoutine)] {
    InitEngineThread(true);  // the executor in use when the drain runs, made again if gone
    if (Ref<MainThreadExecutor> executor = Instance()) executor->StartRoutine(makeRoutine());
  });
}

void MainThreadExecutor::ExecuteCoroutine(Routine routine) {
  auto held = std::make_shared<Routine>(std::move(routine));
  ExecuteCoroutine([held] { return std::move(*held); });
}

void MainThreadExecutor::StartSequence(Sequence& sequence, int numberOfRepeat, float initialDelay,
                                       float repeatRate) {
  if (!Instance()) InitEngineThread(false);
  if (Ref<MainThreadExecutor> executor = Instance())
    sequence.RunOn(*executor, initialDelay, repeatRate, numberOfRepeat);
}

void MainThreadExecutor::StopAllCoroutine() {
  if (Ref<MainThreadExecutor> executor = Instance()) executor->StopAllRoutines();
}

// The executor object ----------------------------------------------------------------------------

Ref<MainThreadExecutor> MainThreadExecutor::Instance() {
  ExecutorState& state = StateOf(Engine::Current());
  return state.instance ? state.instance : nullptr;
}

void MainThreadExecutor::InitEngineThread(bool visible) {
  Engine& engine = Engine::Current();
  if (!engine.IsMainThread() || engine.IsQuitting()) return;
  ExecutorState& state = StateOf(engine);
  if (state.instance) return;
  World& world = World::Of(engine);
  if (world.IsQuitting()) return;
  state.alreadyInstantiate = true;
  Ref<SceneObject> object = world.CreateObjectIn(world.KeptScene(), "MainThreadExecuter");
  object->SetHidden(!visible);
  state.instance = object->AddComponent<MainThreadExecutor>();
}

void MainThreadExecutor::OnCreate() {
  state = &StateOf(Engine::Current());
  // One placed in a scene by hand still brings the real executor object beside it; both drain.
  if (!state->alreadyInstantiate) InitEngineThread(true);
}

void MainThreadExecutor::OnDisable() {
  if (state->instance == Ref<MainThreadExecutor>(this)) state->instance.Reset();
}

// Draining ---------------------------------------------------------------------------------------

void MainThreadExecutor::OnUpdate() {
  Drain(state->actionQueuesUpdateFunc, actionCopiedQueueUpdateFunc);
}

void MainThreadExecutor::OnLateUpdate() {
  Drain(state->actionQueuesLateUpdateFunc, actionCopiedQueueLateUpdateFunc);
}

void MainThreadExecutor::OnFixedStep() {
  Drain(state->actionQueuesFixedUpdateFunc, actionCopiedQueueFixedUpdateFunc);
}

void MainThreadExecutor::Drain(detail::ExecutorQueue& queue, std::vector<Action>& batch) {
  if (queue.empty.load(std::memory_order_acquire)) return;
  const Ref<MainThreadExecutor> self(this);
  std::vector<Action> taken = std::move(batch);
  taken.clear();
  {
    std::lock_guard hold(queue.lock);
    taken.swap(queue.items);
    queue.empty.store(true, std::memory_order_release);
  }
  for (Action& action : taken) Guarded(self, action);
  taken.clear();
  if (self) batch = std::move(taken);
}

void MainThreadExecutor::OnFocus(bool hasFocus) {
  if (state->noActionQueueToExecuteAppFocusFunc.load(std::memory_order_acquire)) return;
  const Ref<MainThreadExecutor> self(this);
  std::vector<FocusAction> taken = std::move(actionCopiedQueueAppFocusFunc);
  taken.clear();
  {
    std::lock_guard hold(state->focusLock);
    taken.swap(state->actionQueuesAppFocusFunc);
    taken.insert(taken.end(), state->actionQueuesOnEachAppFocusFunc.begin(),
                 state->actionQueuesOnEachAppFocusFunc.end());
    state->noActionQueueToExecuteAppFocusFunc.store(state->actionQueuesOnEachAppFocusFunc.empty(),
                                                    std::memory_order_release);
  }
  for (FocusAction& action : taken) Guarded(self, [&] { action(hasFocus); });
  taken.clear();
  if (self) actionCopiedQueueAppFocusFunc = std::move(taken);
}

template <class F>
void MainThreadExecutor::Guarded(const Ref<MainThreadExecutor>& self, F&& call) {
  auto where = [&] { return self ? self->LogName() : std::string("MainThreadExecuter"); };
  try {
    call();
  } catch (const std::exception& error) {
    Engine::Current().Logger().Error(
        fmt::format("a callback queued for the main thread failed: {}", error.what()), where());
  } catch (...) {
    Engine::Current().Logger().Error("a callback queued for the main thread failed", where());
  }
}

}  // namespace cf
