#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace cf {

class TypeRegistry;

/// What the host hands an engine: folders, seed, wall clock and the device's facts.
struct EngineOptions {
  std::filesystem::path dataFolder;    ///< Player data: preferences, save file, caches.
  std::filesystem::path assetsFolder;  ///< Read-only content: scenes, templates, tuning.
  /// Content made from the assets at build time (city scenes); searched after assetsFolder.
  /// Empty: there is none.
  std::filesystem::path generatedAssetsFolder;
  uint64_t seed = 1;
  Clock::WallClock wallClock;  ///< Unix milliseconds; the system clock when empty.
  DeviceInfo device;
  bool echoLog = true;  ///< Whether log lines also go to standard error.
};

/// The parts of a frame, in the order they run. A system registers its work for a phase.
enum class FramePhase {
  Input,       ///< Input and focus.
  Loads,       ///< Finished loads and network replies.
  FirstFrame,  ///< First-frame callbacks of new components.
  FixedStep,   ///< Run once a fixed step, as many times as the frame owes.
  Update,
  Routines,
  Animation,  ///< Tweens and animators.
  Particles,  ///< Particles and their hits.
  LateUpdate,
  Layout,  ///< Canvas layout.
  Draw,
  EndOfFrame,  ///< End-of-frame routines.
  Destroy,     ///< Deferred destruction.
};

/// One engine owns everything: objects, clock, random generator, log, and every piece of state
/// that would otherwise be static, through `Static<T>()`. Destroying the engine and making another
/// on the same data folder is a true restart. One engine is current at a time.
class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine in use; throws when there is none.
  static Engine& Current();
  static Engine* TryCurrent();

  const EngineOptions& Options() const { return options; }
  Clock& Time() { return clock; }
  Random& Rand() { return random; }
  Log& Logger() { return log; }
  ObjectTable& Objects() { return objects; }
  TypeRegistry& Types() { return *types; }
  const DeviceInfo& Device() const { return options.device; }

  /// This engine's one T, made with T(Engine&) or T() on first use. Statics go in reverse order
  /// of creation when the engine goes. Safe from any thread.
  template <class T>
  T& Static() {
    std::lock_guard lock(staticsLock);  // recursive: a static may make others
    auto found = staticsByType.find(std::type_index(typeid(T)));
    if (found != staticsByType.end()) return *static_cast<T*>(found->second);
    auto slot = std::make_unique<StaticSlot<T>>(*this);
    T& value = slot->value;
    staticsByType.emplace(std::type_index(typeid(T)), &value);
    statics.push_back(std::move(slot));
    return value;
  }

  /// Registers work for a phase of every frame; lower `order` runs first within the phase.
  /// Safe from any thread: work registered off the main thread joins at the start of the next
  /// frame.
  void AddPhase(FramePhase phase, int order, std::function<void()> work);
  /// Registers work for the engine's end, run before any static goes, latest first.
  void AddShutdown(std::function<void()> work);

  /// Runs one frame that took `realSeconds` of real time.
  void Step(double realSeconds);
  /// Runs `frames` frames of 1/60 s each.
  void StepFrames(int frames, double realSeconds = 1.0 / 60.0);

  /// Asks the host to end the run at the end of this frame.
  void Quit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }
  /// True from the start of shutdown on.
  bool IsQuitting() const { return quitting; }

  /// Whether the caller runs on the engine's main thread: the one that constructed it.
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread; }

 private:
  struct StaticSlotBase {
    virtual ~StaticSlotBase() = default;
  };
  template <class T>
  struct StaticSlot final : StaticSlotBase {
    explicit StaticSlot(Engine& engine) : value(Make(engine)) {}
    static T Make(Engine& engine) {
      if constexpr (std::is_constructible_v<T, Engine&>)
        return T(engine);
      else
        return T();
    }
    T value;
  };
  struct PhaseWork {
    FramePhase phase;
    int order;
    std::shared_ptr<std::function<void()>> work;
  };

  void InsertPhase(PhaseWork entry);
  void AdoptLatePhases();
  void RunPhase(FramePhase phase);

  EngineOptions options;
  const std::thread::id mainThread = std::this_thread::get_id();
  Log log;
  Clock clock;
  Random random;
  ObjectTable objects;
  std::unique_ptr<TypeRegistry> types;
  std::recursive_mutex staticsLock;
  std::vector<std::unique_ptr<StaticSlotBase>> statics;
  std::unordered_map<std::type_index, void*> staticsByType;
  std::vector<PhaseWork> phases;  ///< Main thread only.
  std::mutex latePhasesLock;
  std::vector<PhaseWork> latePhases;  ///< Registered off the main thread, not yet adopted.
  std::atomic<bool> hasLatePhases = false;
  bool stepping = false;  ///< Inside Step: new work waits for the next frame.
  std::vector<std::function<void()>> shutdown;
  bool quitRequested = false;
  bool quitting = false;
};

}  // namespace cf
