#pragma once

#include <functional>
#include <vector>

#include "engine/core/engine.h"

namespace cf {

/// The waits of the analytics code: work run after some seconds of the engine's real-time clock,
/// checked once a frame, and polls that test a condition at a fixed interval. Each pending wait
/// is one entry; nothing blocks. An engine static; main thread.
class AnalyticsTimers {
 public:
  explicit AnalyticsTimers(Engine& engine);
  AnalyticsTimers(const AnalyticsTimers&) = delete;
  AnalyticsTimers& operator=(const AnalyticsTimers&) = delete;

  static AnalyticsTimers& Of(Engine& engine) { return engine.Static<AnalyticsTimers>(); }

  /// Runs `work` once `seconds` of real time have passed, at a frame's update.
  void After(const void* owner, double seconds, std::function<void()> work);
  /// Runs `then` at once when `ready` holds, else tests it every `interval` seconds and runs
  /// `then` at the first test that holds. There is no time limit.
  void WaitFor(const void* owner, double interval, std::function<bool()> ready,
               std::function<void()> then);
  /// Drops every pending wait of `owner`.
  void Cancel(const void* owner);
  size_t Pending() const { return timers.size(); }

 private:
  struct Timer {
    const void* owner;
    double at;
    std::function<void()> work;
  };
  void Tick();

  Engine& engine;
  std::vector<Timer> timers;  ///< In the order they were set; equal times run in that order.
};

}  // namespace cf
