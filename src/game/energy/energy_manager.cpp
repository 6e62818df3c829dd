#include "game/energy/energy_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "framework/static_data_manager.h"
#include "startup/injection.h"
#include "ui/widgets/message_panel.h"

namespace cf::game {

void EnergyManager::Describe(TypeBuilder<EnergyManager>& type) {
  type.Named("Game.EnergyManager")
      .Base<Component>()
      .Mark(IOCExpose{})
      .Field("refillTime", &EnergyManager::refillTime)
      .Field("refillAmount", &EnergyManager::refillAmount)
      .Field("maxEnergy", &EnergyManager::maxEnergy)
      .Field("energyCost", &EnergyManager::energyCost)
      .Method("TryStart", &EnergyManager::TryStart)
      .Method("DebugRefillEnergy", &EnergyManager::DebugRefillEnergy)
      .Method("DebugRemoveEnergy", &EnergyManager::DebugRemoveEnergy)
      .Method("DebugAddEnergy", &EnergyManager::DebugAddEnergy);
}

EnergyManager::Events& EnergyManager::Static() { return Engine::Current().Static<Events>(); }

int64_t EnergyManager::Now() { return Engine::Current().Time().UnixMilliseconds() / 1000; }

void EnergyManager::Save() {
  if (Ref<Profile> profile = Profile::Instance()) profile->Save();
}

std::shared_ptr<EnergyProfileData> EnergyManager::Data() const {
  Ref<Profile> profile = Profile::Instance();
  return profile ? profile->GetData<EnergyProfileData>() : std::make_shared<EnergyProfileData>();
}

int32_t EnergyManager::Energy() const { return Data()->energy; }
int64_t EnergyManager::LastRefillTime() const { return Data()->lastRefillTime; }
bool EnergyManager::IsMaxEnergy() const { return Energy() >= maxEnergy; }
int64_t EnergyManager::Step() const { return std::max<int64_t>(refillTime, 1); }

void EnergyManager::OnCreate() {
  Ref<StaticDataManager> statics = StaticDataManager::Instance();
  if (!statics) return;
  if (Ref<EnergyData> tuning = statics->GetFirstAsset<EnergyData>()) {
    maxEnergy = tuning->energyBarSize;
    energyCost = tuning->energyCost;
    refillAmount = tuning->energyRefill;
    refillTime = tuning->timeRefill;
  }
}

void EnergyManager::OnFirstFrame() {
  if (Ref<Profile> profile = Profile::Instance())
    profile->clearedEvent.Add(this, &EnergyManager::OnProfileCleared);
  InitEnergy();
}

void EnergyManager::OnDestroy() {
  if (Engine::Current().IsQuitting()) return;
  if (Ref<Profile> profile = Profile::Instance()) profile->clearedEvent.RemoveAll(this);
}

void EnergyManager::InitEnergy() {
  std::shared_ptr<EnergyProfileData> data = Data();
  if (data->energy == EnergyProfileData::UNSET) {
    data->energy = maxEnergy;
    Save();
    Static().energyRefillEvent.Raise(data->energy, false);
    return;
  }
  const int64_t now = Now();
  if (data->lastRefillTime == EnergyProfileData::UNSET || data->lastRefillTime > now) {
    // A clock that never started, or one from the future (a damaged file, a clock put back):
    // the refill clock starts now rather than waiting out the gap or paying for it.
    if (data->energy < maxEnergy) {
      data->lastRefillTime = now;
      Save();
    }
  } else {
    ResolveDeltaTime(true);
  }
  if (Data()->energy < maxEnergy) StartUpdateTimeCoroutine();
}

int64_t EnergyManager::ResolveDeltaTime(bool forced) {
  std::shared_ptr<EnergyProfileData> data = Data();
  const int64_t now = Now();
  // Saturating: a damaged time far in the past reads as a very long absence.
  int64_t elapsed = 0;
  if (__builtin_sub_overflow(now, data->lastRefillTime, &elapsed))
    elapsed = data->lastRefillTime > now ? std::numeric_limits<int64_t>::min()
                                         : std::numeric_limits<int64_t>::max();
  if (elapsed < 0) {
    // The clock went back: the refill clock starts again from now.
    data->lastRefillTime = now;
    Save();
    return 0;
  }
  const int64_t step = Step();
  if (elapsed < step) return elapsed;
  const int64_t refills = elapsed / step;
  const int64_t remaining = elapsed - refills * step;
  int64_t gain = 0;
  if (__builtin_mul_overflow(refills, static_cast<int64_t>(refillAmount), &gain))
    gain = refillAmount < 0 ? std::numeric_limits<int64_t>::min()
                            : std::numeric_limits<int64_t>::max();
  GainEnergy(gain, remaining, !forced);
  return elapsed;
}

void EnergyManager::GainEnergy(int64_t value, int64_t remainingTime, bool forced) {
  Data()->lastRefillTime = Now() - remainingTime;
  ChangeEnergy(value, forced);
}

void EnergyManager::AddEnergy(int32_t value, bool forced) { ChangeEnergy(value, forced); }

void EnergyManager::ChangeEnergy(int64_t value, bool forced) {
  std::shared_ptr<EnergyProfileData> data = Data();
  const int32_t before = data->energy;
  // Held at the top, with no floor but the int range's.
  const int64_t sum = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min() * 2LL,
                                          std::numeric_limits<int32_t>::max() * 2LL) +
                      before;
  data->energy = static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(sum, maxEnergy),
                                                          std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
  Save();
  if (data->energy != maxEnergy) {
    data->lastRefillTime = Now();
    Save();
    StartUpdateTimeCoroutine();
  } else if (value > 0) {
    updateTimeCoroutine.Stop();
  }
  const int64_t delta = static_cast<int64_t>(data->energy) - before;
  Static().energyRefillEvent.Raise(
      static_cast<int32_t>(std::clamp<int64_t>(delta, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max())),
      forced);
}

bool EnergyManager::TryStart() {
  if (Energy() >= energyCost) {
    AddEnergy(-energyCost, false);
    return true;
  }
  if (Ref<JumpingPanel> panel = JumpingPanel::Instance())
    panel->DisplayMessage(fmt::format("You need {} energy to start", energyCost));
  Static().noEnoughEnergyEvent.Raise();
  return false;
}

void EnergyManager::StartUpdateTimeCoroutine() {
  ++clockGeneration;
  updateTimeCoroutine.Stop();
  updateTimeCoroutine = StartRoutine(UpdateTime());
}

Routine EnergyManager::UpdateTime() {
  const uint64_t generation = clockGeneration;
  for (;;) {
    const int64_t elapsed = ResolveDeltaTime(false);
    // A refill in this tick restarted the clock: the new routine has reported already.
    if (generation != clockGeneration) co_return;
    Static().energyUpdateEvent.Raise(std::clamp<int64_t>(Step() - elapsed, 0, Step()));
    co_await Seconds(1);
  }
}

void EnergyManager::OnProfileCleared() {
  updateTimeCoroutine.Stop();
  updateTimeCoroutine = {};
  InitEnergy();
}

}  // namespace cf::game
