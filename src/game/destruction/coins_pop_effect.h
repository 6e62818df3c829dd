#pragma once

#include <cstdint>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/poolable_object.h"

namespace cf::game {

class Destructible;

/// The pooled "+coins" that rises over a destructible as it pays: it appears over it on the
/// interface, fades in while it climbs, and fades out back into the pool.
class CoinsPopEffect final : public PoolableObject {
 public:
  static void Describe(TypeBuilder<CoinsPopEffect>& type);

  /// Shows `count` coins over `destructible`.
  void Pop(int32_t count, const Destructible& destructible);
  /// Alpha 1 or 0.
  void SetActive(bool active) override;

  Ref<Text> popText;
  float yTweenUp = 50;             ///< Canvas units it climbs.
  Ref<RectTransform> canvasRectT;  ///< Of the canvas above it; taken at its first frame.
  Ref<RectTransform> rectT;
  Ref<CanvasGroup> canvasGroup;

  static constexpr float kFadeInSeconds = 0.1f;
  static constexpr float kRiseSeconds = 0.5f;
  static constexpr float kShownSeconds = 0.5f;  ///< Real time before it fades out.
  static constexpr float kFadeOutSeconds = 0.2f;

 protected:
  void OnAuthor() override;
  void OnCreate() override { OnAuthor(); }
  void OnFirstFrame() override;
};

}  // namespace cf::game
