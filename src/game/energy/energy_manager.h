#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "game/energy/energy_data.h"

namespace cf::game {

/// The energy meter that starting a level may spend: it refills by `refillAmount` every
/// `refillTime` seconds of wall-clock time, also while the game is closed, up to `maxEnergy`.
/// Its state is the save file's EnergyProfileData, saved at every change. While below the top, a
/// routine ticks once a second of game time, reporting the time to the next refill.
///
/// Refills are counted in 64 bits and held to the meter, so a long absence, a refill time below
/// one second or a stored time in the future never overflows, divides by zero or stalls the
/// clock. Main thread only.
class EnergyManager final : public Component {
 public:
  static void Describe(TypeBuilder<EnergyManager>& type);

  using EnergyDelegate = Event<int64_t>;              ///< Seconds to the next refill.
  using EnergyRefillDelegate = Event<int32_t, bool>;  ///< Energy delta; whether to play effects.
  /// Shared by every meter of the engine.
  struct Events {
    EnergyDelegate energyUpdateEvent;        ///< Each tick of the refill routine.
    EnergyRefillDelegate energyRefillEvent;  ///< After every change of the meter.
    Event<> noEnoughEnergyEvent;             ///< A start was refused.
  };
  static Events& Static();

  /// Spends `energyCost` when the meter holds it; otherwise says so on the jumping message
  /// panel, raises noEnoughEnergyEvent and returns false.
  bool TryStart();
  bool IsMaxEnergy() const;
  int32_t Energy() const;
  int64_t LastRefillTime() const;
  /// Adds `value` (negative to spend), held at the top but not at 0. `forced` is whether the
  /// displays play their effects.
  void AddEnergy(int32_t value, bool forced);

  int32_t RefillTime() const { return refillTime; }
  int32_t RefillAmount() const { return refillAmount; }
  int32_t MaxEnergy() const { return maxEnergy; }
  int32_t EnergyCost() const { return energyCost; }

  void DebugRefillEnergy() { AddEnergy(maxEnergy, false); }
  void DebugRemoveEnergy() { AddEnergy(-100, false); }
  void DebugAddEnergy() { AddEnergy(maxEnergy / 4, false); }

  int32_t refillTime = 100;   ///< Seconds a refill step takes; below 1 counts as 1.
  int32_t refillAmount = 10;  ///< Energy a refill step gives.
  int32_t maxEnergy = 100;
  int32_t energyCost = 25;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<EnergyProfileData> Data() const;
  void InitEnergy();
  /// Gains the refills earned since the last one; the seconds since then that count toward the
  /// next.
  int64_t ResolveDeltaTime(bool forced);
  void GainEnergy(int64_t value, int64_t remainingTime, bool forced);
  void ChangeEnergy(int64_t value, bool forced);
  void StartUpdateTimeCoroutine();
  Routine UpdateTime();
  void OnProfileCleared();
  int64_t Step() const;
  static int64_t Now();
  static void Save();

  RoutineHandle updateTimeCoroutine;
  uint64_t clockGeneration = 0;  ///< Counts the restarts of the refill routine.
};

}  // namespace cf::game
