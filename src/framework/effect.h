#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/world.h"

namespace cf {

/// One short piece of feedback that a gameplay component plays by calling Trigger, whatever the
/// kind: scene data hands any effect to the component that triggers it.
class Effect : public Component {
 public:
  static void Describe(TypeBuilder<Effect>& type);

  /// Plays the effect once.
  virtual void Trigger() = 0;
  /// Where the effect plays, for kinds that place something; the others ignore it.
  virtual void SetPosition(glm::vec3 position) { (void)position; }
  /// Turns the effect's own object, in world space.
  virtual void SetRotation(glm::quat rotation);
};

/// Several effects played as one; unset entries are skipped.
struct EffectsList {
  static void Describe(TypeBuilder<EffectsList>& type);

  /// Triggers each set effect, in order.
  void Trigger() const;
  void SetPosition(glm::vec3 position) const;
  void SetRotation(glm::quat rotation) const;

  std::vector<Ref<Effect>> effects;
};

/// An effect that plays nothing: a placeholder where a sound will go.
class SoundEffect final : public Effect {
 public:
  static void Describe(TypeBuilder<SoundEffect>& type);
  void Trigger() override {}
};

}  // namespace cf
