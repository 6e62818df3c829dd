#pragma once

#include <cstdint>

#include "framework/contact_forwarders.h"
#include "game/destruction/destructible.h"

namespace cf::game::Props {

/// A car that drives straight along its heading, turns at each crossroad it drives into (never
/// back the way it came, unless there is no other way) and stops for good once it has burned.
/// A pushed or exploded car drives on until then.
class Car final : public Component {
 public:
  enum class STATE : int32_t { FORWARD = 0, TURNING = 1, STOPPED = 2 };

  static void Describe(TypeBuilder<Car>& type);

  static constexpr float kTurnSeconds = 0.6f;

  STATE State() const { return state; }

  Ref<TriggerForwarder> triggerForwarder;  ///< Of its trigger collider.
  float speed = 5;                         ///< Units a second of game time.
  STATE state = STATE::FORWARD;
  Ref<Transform> tr;               ///< Its own transform.
  Ref<Destructible> destructible;  ///< The one below it.

 protected:
  void OnAuthor() override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void OnTriggerEntered(TriggerForwarder& forwarder, Collider& other);
  void OnDestructibleChanged(Destructible& changed, Destructible::DESTRUCTIBLE_STATE newState);
};

}  // namespace cf::game::Props
