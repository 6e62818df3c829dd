#pragma once

#include "framework/effect.h"

namespace cf {

/// Stops game time for a few frames: after `delay` seconds of game time (one frame at least) it
/// sets the time scale to 0, and after `framesCount` frame ends sets it to 1 (not to what it was
/// before). Switching the effect off during a freeze ends it, so that time never stays stopped.
class FrameFreezeEffect final : public Effect {
 public:
  static void Describe(TypeBuilder<FrameFreezeEffect>& type);

  /// Ends a freeze under way (time scale back to 1) and starts a new one.
  void Trigger() override;

  float delay = 0;          ///< Seconds of game time before the freeze.
  int32_t framesCount = 1;  ///< Frame ends the freeze lasts.
  RoutineHandle frameFreezeRoutine;

 protected:
  void OnDisable() override;

 private:
  Routine FreezeRoutine();
  void Unfreeze();

  bool frozen = false;  ///< The time scale is 0 by this effect's doing.
};

}  // namespace cf
