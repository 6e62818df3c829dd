#include "analytics/analytics_timers.h"

#include <algorithm>

namespace cf {

namespace {
constexpr int kTickOrder = 40;  // before the publisher's own work
}

AnalyticsTimers::AnalyticsTimers(Engine& owner) : engine(owner) {
  engine.AddPhase(FramePhase::Update, kTickOrder, [this] { Tick(); });
}

void AnalyticsTimers::After(const void* owner, double seconds, std::function<void()> work) {
  timers.push_back({owner, engine.Time().RealtimeSinceStartup() + seconds, std::move(work)});
}

void AnalyticsTimers::WaitFor(const void* owner, double interval, std::function<bool()> ready,
                              std::function<void()> then) {
  if (ready()) return then();
  After(owner, interval,
        [this, owner, interval, ready = std::move(ready), then = std::move(then)]() mutable {
          WaitFor(owner, interval, std::move(ready), std::move(then));
        });
}

void AnalyticsTimers::Cancel(const void* owner) {
  std::erase_if(timers, [owner](const Timer& timer) { return timer.owner == owner; });
}

void AnalyticsTimers::Tick() {
  const double now = engine.Time().RealtimeSinceStartup();
  // Work that is due now runs in order; what it sets waits for a later frame. Most frames have
  // none due, and take nothing from the heap.
  if (std::none_of(timers.begin(), timers.end(),
                   [now](const Timer& timer) { return timer.at <= now; }))
    return;
  std::vector<Timer> due;
  auto split = std::stable_partition(timers.begin(), timers.end(),
                                     [now](const Timer& timer) { return timer.at > now; });
  std::move(split, timers.end(), std::back_inserter(due));
  timers.erase(split, timers.end());
  for (Timer& timer : due) {
    try {
      timer.work();
    } catch (const std::exception& error) {
      engine.Logger().Error(std::string("An analytics task failed: ") + error.what());
    }
  }
}

}  // namespace cf
