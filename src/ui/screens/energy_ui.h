#pragma once

#include <glm/glm.hpp>

#include "engine/ui/text.h"
#include "game/energy/energy_manager.h"
#include "ui/widgets/progress_bar.h"

namespace cf::screens {

/// Shows the energy meter: the count out of the top, a bar, and the time to the next refill
/// (hidden at the top). A gain played with effects bumps the icon and slides the bar; a refused
/// start shakes the whole display.
class EnergyUI final : public Component {
 public:
  static void Describe(TypeBuilder<EnergyUI>& type);
  static constexpr float BUMP_SCALE = 1.6f;

  Ref<game::EnergyManager> energyManager;  ///< Injected; else the scene's.
  Ref<ProgressBar> progressBar;
  Ref<Transform> energyIcon;
  Ref<Text> energyText;
  Ref<Text> refillText;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void Show(bool effects);
  void OnRefill(int32_t delta, bool effects);
  void OnUpdate(int64_t remaining);
  void OnRefused();

  glm::vec3 iconScale{1};
};

/// Floats the amount of each gain or loss of energy played with effects: down and out.
class EnergyDelta final : public Component {
 public:
  static void Describe(TypeBuilder<EnergyDelta>& type);

  float downDistance = 100;  ///< Canvas units the text sinks.
  Ref<Text> coinsDeltaText;

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void OnRefill(int32_t delta, bool effects);

  glm::vec2 restPosition{0};
};

}  // namespace cf::screens
