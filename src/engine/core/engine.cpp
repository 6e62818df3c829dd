/*
 * Sets up the current engine, runs its frames and takes it down in a fixed order. Step first takes
 * in phase work that arrived late, then advances the clock and walks the sorted work list once for
 * each phase. The list changes only on the main thread and between walks, which is why it needs no
 * lock.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/reflection.h"

namespace cf {

namespace {
// The one engine in use. It is the only process-wide state: everything else hangs off it.
std::atomic<Engine*> current{nullptr};
// Counts engines, so that object generations of one engine never match those of the next.
std::atomic<uint64_t> enginesMade{0};
}  // namespace

ObjectTable& detail::CurrentObjects() { return Engine::Current().Objects(); }

// The options are moved into the member first, so the later initialisers read that member. Each
// engine's object table starts 2^40 above the last one's: the first at 2^40 + 1, the second at
// 2^41 + 1.
Engine::Engine(EngineOptions engineOptions)
    : options(std::move(engineOptions)),
      clock(options.wallClock),
      random(options.seed),
      objects((++enginesMade << 40) + 1),
      types(std::make_unique<TypeRegistry>()) {
  Engine* none = nullptr;
  if (!current.compare_exchange_strong(none, this))
    throw std::logic_error("another engine is still in use; destroy it first");
  log.SetEcho(options.echoLog);
}

// Shutdown work runs while the statics and objects still exist. Statics go one by one from the
// back, so one can still use those made before it. `current` is reset last, because the code run
// here may call Current().
Engine::~Engine() {
  quitting = true;
  for (auto work = shutdown.rbegin(); work != shutdown.rend(); ++work) (*work)();
  while (!statics.empty()) statics.pop_back();
  objects.Clear();
  current = nullptr;
}

Engine& Engine::Current() {
  Engine* engine = current.load();
  if (!engine) throw std::logic_error("no engine is in use");
  return *engine;
}

Engine* Engine::TryCurrent() { return current.load(); }

// `stepping` is a plain bool, so it is read only after the thread check has passed; other threads
// go straight to the locked list.
void Engine::AddPhase(FramePhase phase, int order, std::function<void()> work) {
  PhaseWork entry{phase, order, std::make_shared<std::function<void()>>(std::move(work))};
  // Work registered during a frame joins at the next one, so that no walk sees the list move.
  if (IsMainThread() && !stepping) return InsertPhase(std::move(entry));
  std::lock_guard lock(latePhasesLock);
  latePhases.push_back(std::move(entry));
  hasLatePhases = true;
}

void Engine::AdoptLatePhases() {
  std::vector<PhaseWork> adopted;
  {
    std::lock_guard lock(latePhasesLock);
    adopted.swap(latePhases);
    hasLatePhases = false;
  }
  for (PhaseWork& entry : adopted) InsertPhase(std::move(entry));
}

void Engine::InsertPhase(PhaseWork entry) {
  // upper_bound places an entry behind those of equal phase and order, so ties run in the order
  // they were inserted.
  auto after =
      std::upper_bound(phases.begin(), phases.end(), entry, [](const auto& a, const auto& b) {
        return std::pair(a.phase, a.order) < std::pair(b.phase, b.order);
      });
  phases.insert(after, std::move(entry));
}

void Engine::AddShutdown(std::function<void()> work) { shutdown.push_back(std::move(work)); }

void Engine::RunPhase(FramePhase phase) {
  for (const PhaseWork& entry : phases)
    if (entry.phase == phase) (*entry.work)();
}

void Engine::Step(double realSeconds) {
  if (hasLatePhases) AdoptLatePhases();
  stepping = true;
  // Clears the flag even when a phase throws; otherwise later registrations would keep going to
  // the late list.
  struct EndStep {
    bool& flag;
    ~EndStep() { flag = false; }
  } endStep{stepping};
  clock.BeginFrame(realSeconds);
  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::Loads);
  RunPhase(FramePhase::FirstFrame);
  // The count is taken once; a frame that owes no fixed step skips the phase.
  for (int steps = clock.TakeFixedSteps(); steps > 0; --steps) {
    clock.SetInFixedStep(true);
    RunPhase(FramePhase::FixedStep);
    clock.SetInFixedStep(false);
  }
  for (FramePhase phase : {FramePhase::Update, FramePhase::Routines, FramePhase::Animation,
                           FramePhase::Particles, FramePhase::LateUpdate, FramePhase::Layout,
                           FramePhase::Draw, FramePhase::EndOfFrame, FramePhase::Destroy})
    RunPhase(phase);
}

void Engine::StepFrames(int frames, double realSeconds) {
  for (int i = 0; i < frames; ++i) Step(realSeconds);
}

}  // namespace cf
