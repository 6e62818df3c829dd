#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace cf::game {

enum class AbilityType : int32_t { NONE = 0, HEALTH = 1, AMMO = 2, WEAPON = 3, DAMAGE = 4 };

class AbilityData;

/// What an ability can be applied to.
class IAbilityApplyable {
 public:
  virtual ~IAbilityApplyable() = default;
  virtual void ApplyAbility(const Ref<AbilityData>& ability) = 0;
};

/// An ability a level-up may offer, listed in the static data under ABILITY_DATA_KEY.
class AbilityData : public Asset {
 public:
  static void Describe(TypeBuilder<AbilityData>& type);
  static constexpr std::string_view ABILITY_DATA_KEY = "AbilityData";

  void Apply(IAbilityApplyable& player);

  Ref<Sprite> icon;
  std::string name;
  int32_t weight = 1;    ///< Entries in the draw; see PickWeightedAbility.
  int32_t levelMax = 0;  ///< Times it may be taken; 0 or less: unlimited.
  AbilityType abilityType = AbilityType::NONE;
  std::string description;
};

/// Base of the components an ability's template carries.
class AbilityBehavior : public Component {
 public:
  static void Describe(TypeBuilder<AbilityBehavior>& type);
};

/// An ability that brings a template of behaviour; the game reads neither field yet.
class TemplateAbilityData final : public AbilityData {
 public:
  static void Describe(TypeBuilder<TemplateAbilityData>& type);
  Ref<AbilityBehavior> abilityTemplate;
  float combineCoef = 1.1f;
};

/// An ability already shown by a slot of the panel, and what is left of its chance.
struct WeightedAbility {
  static void Describe(TypeBuilder<WeightedAbility>& type);
  Ref<AbilityData> abilityData;
  float weight = 0;
};

}  // namespace cf::game
