/*
 * Registers the effect types for scene data and passes a list's calls on to its set entries in
 * list order.
 */
#include "framework/effect.h"

namespace cf {

void Effect::Describe(TypeBuilder<Effect>& type) {
  type.Named("Framework.Effects.Effect").Base<Component>().Method("Trigger", &Effect::Trigger);
}

// Writes to the component's own transform, while the base SetPosition does nothing, so a list by
// default turns its set effects but moves just those that override SetPosition.
void Effect::SetRotation(glm::quat rotation) { GetTransform().SetRotation(rotation); }

void EffectsList::Describe(TypeBuilder<EffectsList>& type) {
  type.Named("Framework.Effects.EffectsList").Field("effects", &EffectsList::effects);
}

void EffectsList::Trigger() const {
  for (const Ref<Effect>& effect : effects)
    if (effect) effect->Trigger();
}

void EffectsList::SetPosition(glm::vec3 position) const {
  for (const Ref<Effect>& effect : effects)
    if (effect) effect->SetPosition(position);
}

void EffectsList::SetRotation(glm::quat rotation) const {
  for (const Ref<Effect>& effect : effects)
    if (effect) effect->SetRotation(rotation);
}

void SoundEffect::Describe(TypeBuilder<SoundEffect>& type) {
  type.Named("Framework.Effects.SoundEffect").Base<Effect>();
}

}  // namespace cf
