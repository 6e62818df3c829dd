#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"
#include "framework/poolable_object.h"

namespace cf::game {

class Destructible;

/// The pooled flames of a burning destructible: a few on its top while it explodes and burns,
/// and a ring on the ground that widens with its spreading fire. Each flame grows in, stays, and
/// shrinks away back into the pool on its own timer of real time.
class BurnBuildingEffect final : public Component {
 public:
  /// One flame of the ring, kept at an angle around the destructible's footprint.
  struct BurnFlame {
    float angle = 0;  ///< Radians about the vertical, from +x toward +z.
    Ref<PoolableObject> flameEffect;
    glm::vec3 center{0};  ///< The collider's bounds when the flame was made.
    glm::vec3 size{0};

    /// Puts the flame `radius` from the centre, on the ground line of the bounds, facing along
    /// the ring.
    void UpdatePosition(float radius) const;
  };

  static void Describe(TypeBuilder<BurnBuildingEffect>& type);

  /// `count` flames scattered over the top of the collider's bounds for `time` seconds.
  void StartBurnEffect(float time, int32_t count);
  /// A ring of `count` flames at `radius` around the bounds' centre, each for `time` seconds.
  std::vector<BurnFlame> StartPropagationEffect(float time, int32_t count, float radius);
  void SetBurnFlameRadius(const BurnFlame& burnFlame, float radius) const {
    burnFlame.UpdatePosition(radius);
  }

  Ref<Destructible> destructible;  ///< On the same object.
  Ref<Collider> col;               ///< On the same object.

 protected:
  void OnAuthor() override;
  void OnCreate() override;

 private:
  /// A flame from the pool, or none when the data has no flames or the pool gives none.
  Ref<PoolableObject> TakeFlame() const;
  /// Grows the flame in over `introTime`, and after `stay` seconds of real time shrinks it away
  /// over `introTime` and hands it back.
  static void Show(const Ref<PoolableObject>& flame, float introTime, float stay);
};

}  // namespace cf::game
