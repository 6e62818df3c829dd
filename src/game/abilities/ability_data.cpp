/*
 * Registers the names, bases and fields of the ability types with the type builder, and lets an
 * ability hand itself to whatever can receive it.
 */
#include "game/abilities/ability_data.h"

namespace cf::game {

void AbilityData::Describe(TypeBuilder<AbilityData>& type) {
  type.Named("Game.Data.AbilityData")
      .Base<Asset>()
      .Field("icon", &AbilityData::icon)
      .Field("name", &AbilityData::name)
      .Field("weight", &AbilityData::weight)
      .Field("levelMax", &AbilityData::levelMax)
      .Field("abilityType", &AbilityData::abilityType)
      .Field("description", &AbilityData::description);
}

// The ability passes a reference to itself and leaves the effect to the receiver; AbilitiesHolder,
// for one, announces and counts it.
void AbilityData::Apply(IAbilityApplyable& player) { player.ApplyAbility(Ref<AbilityData>(this)); }

void AbilityBehavior::Describe(TypeBuilder<AbilityBehavior>& type) {
  type.Named("Game.AbilityBehavior").Base<Component>();
}

void TemplateAbilityData::Describe(TypeBuilder<TemplateAbilityData>& type) {
  // The field is registered as "template", a reserved word in C++, so the member itself has to
  // bear a different name.
  type.Named("Game.Data.TemplateAbilityData")
      .Base<AbilityData>()
      .Field("template", &TemplateAbilityData::abilityTemplate)
      .Field("combineCoef", &TemplateAbilityData::combineCoef);
}

void WeightedAbility::Describe(TypeBuilder<WeightedAbility>& type) {
  type.Named("Game.WeightedAbility")
      .Field("abilityData", &WeightedAbility::abilityData)
      .Field("weight", &WeightedAbility::weight);
}

}  // namespace cf::game
