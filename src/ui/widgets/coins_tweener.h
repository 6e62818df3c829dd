#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/animation/tween_handle.h"
#include "engine/core/routine.h"
#include "engine/scene/bound_event.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace cf {

/// A coin text that counts from one value to another in at most `maxSteps` visible steps over
/// `coinsTweenTime` seconds of game time, bumping the coin icon and the text. A new count stops
/// the one under way, so the text always ends on the latest target.
class CoinsTweener final : public Component {
 public:
  static void Describe(TypeBuilder<CoinsTweener>& type);

  enum class STATE { IDLE = 0, TWEENING = 1 };

  void StartTween(int from, int to);
  /// Shows `coins` at once.
  void ForceUpdateText(int coins);
  STATE State() const { return state; }
  /// The text shown for `coins`.
  std::string TextFor(int coins) const;

  BoundEvent<int> tweenCompletedEvent;  ///< The count's target.
  BoundEvent<> stepCoinEvent;
  Ref<Text> coinsTMText;
  Ref<Image> coinIcon;
  int coinsTextSpriteIndex = -1;  ///< Inline sprite after the number; below 0: none.
  float coinsTweenTime = 0.5f;    ///< Seconds of game time a count takes.
  bool bigNumber = true;          ///< Shortened with units (1.50K).
  float bumpScale = 1.6f;
  int maxSteps = 10;
  std::string textPrefix;
  std::string textSuffix;
  glm::vec3 initialCoinIconScale{1};
  glm::vec3 initialCoinTextScale{1};
  bool isBumping = false;
  STATE state = STATE::IDLE;

 protected:
  void OnCreate() override;

 private:
  Routine Count(int from, int to);
  void StartBump();
  RoutineHandle counting;
  SequenceHandle bumpSequence;
};

}  // namespace cf
