#pragma once

#include <cstdint>
#include <functional>

namespace cf {

/// Game time, real time and the wall clock of one engine. The host hands the clock the real
/// length of each frame, so a test steps exact frames and never sleeps. Seconds throughout.
class Clock {
 public:
  /// Unix milliseconds (UTC); the host's wall clock, replaceable by tests.
  using WallClock = std::function<int64_t()>;

  explicit Clock(WallClock wallClock);

  /// Starts a frame that took `realSeconds` of real time. A stall longer than
  /// `maximumDeltaTime` counts as one frame of that length in game time.
  void BeginFrame(double realSeconds);

  float Time() const { return static_cast<float>(time); }
  /// Scaled seconds of this frame; inside a fixed step, the fixed step.
  float DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
  float UnscaledTime() const { return static_cast<float>(unscaledTime); }
  float UnscaledDeltaTime() const { return unscaledDeltaTime; }
  /// Real seconds since the engine started, stalls included.
  double RealtimeSinceStartup() const { return realtime; }
  int64_t FrameCount() const { return frameCount; }
  float FixedTime() const { return static_cast<float>(fixedTime); }

  float TimeScale() const { return timeScale; }
  void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
  float FixedDeltaTime() const { return fixedDeltaTime; }
  void SetFixedDeltaTime(float step) { fixedDeltaTime = step < 0 ? 0 : step; }
  float MaximumDeltaTime() const { return maximumDeltaTime; }
  void SetMaximumDeltaTime(float seconds) { maximumDeltaTime = seconds; }
  /// Frames a second the host aims for; 0 or less means as fast as the display allows.
  int TargetFrameRate() const { return targetFrameRate; }
  void SetTargetFrameRate(int rate) { targetFrameRate = rate; }

  /// The number of fixed steps that this frame owes, consuming them. A fixed step of 0 owes none.
  int TakeFixedSteps();
  void SetInFixedStep(bool inside) { inFixedStep = inside; }

  int64_t UnixMilliseconds() const { return wallClock(); }

 private:
  WallClock wallClock;
  double time = 0;
  double unscaledTime = 0;
  double realtime = 0;
  double fixedTime = 0;
  double fixedAccumulator = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.1f;
  int targetFrameRate = -1;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace cf
