/*
 * Writes the coin count, puts the label over the destructible on the canvas, and starts a fade-in
 * and a rise together; a timer then fades it out and gives it back to the pool. Visibility is
 * handled through the canvas group's alpha, which Pop needs to be set.
 */
#include "game/destruction/coins_pop_effect.h"

#include <fmt/format.h>

#include "engine/animation/tween_manager.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "framework/coroutine_helper.h"
#include "game/camera/cam_utils.h"
#include "game/destruction/destructible.h"

namespace cf::game {

namespace {

TweenHandle FadeTo(const Ref<CanvasGroup>& group, float alpha, float seconds) {
  return Engine::Current().Static<TweenManager>().To<float>(
      group.Id(), [group] { return group->Alpha(); },
      [group](float value) { group->SetAlpha(value); }, alpha, seconds);
}

}  // namespace

void CoinsPopEffect::Describe(TypeBuilder<CoinsPopEffect>& type) {
  type.Named("Game.CoinsPopEffect")
      .Base<PoolableObject>()
      .Field("popText", &CoinsPopEffect::popText)
      .Field("yTweenUp", &CoinsPopEffect::yTweenUp)
      .Field("rectT", &CoinsPopEffect::rectT)
      .Field("canvasGroup", &CoinsPopEffect::canvasGroup);
}

void CoinsPopEffect::OnAuthor() {
  if (!rectT) rectT = GetComponent<RectTransform>();
  if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
}

void CoinsPopEffect::OnFirstFrame() {
  if (Ref<Canvas> canvas = Owner().GetComponentInParent<Canvas>())
    canvasRectT = canvas->GetComponent<RectTransform>();
}

void CoinsPopEffect::SetActive(bool active) {
  // Only the alpha changes; the object itself is not switched off here.
  if (canvasGroup) canvasGroup->SetAlpha(active ? 1 : 0);
}

void CoinsPopEffect::Pop(int32_t count, const Destructible& destructible) {
  if (popText) popText->SetText(fmt::format("+{}<sprite=2>", count));
  canvasGroup->SetAlpha(0);
  // Pop may be called before the first frame has run, so the canvas is looked up now if it is
  // still unknown.
  if (!canvasRectT) OnFirstFrame();
  const Ref<Camera> camera = Camera::Main();
  if (rectT && canvasRectT && camera) {
    const glm::vec3 at = CamUtils::WorldToCanvasPosition(destructible.GetTransform().Position(),
                                                         *canvasRectT, *camera);
    rectT->SetAnchoredPosition(glm::vec2(at));
  }
  FadeTo(canvasGroup, 1, kFadeInSeconds);
  const Ref<Transform> transform = GetTransform();
  Engine::Current().Static<TweenManager>().To<float>(
      transform.Id(), [transform] { return transform->Position().y; },
      [transform](float y) {
        // The position is read afresh and only y replaced, so x and z stay free for others to
        // change.
        glm::vec3 position = transform->Position();
        position.y = y;
        transform->SetPosition(position);
      },
      transform->Position().y + yTweenUp, kRiseSeconds);
  // The rise above takes its goal from the height after anchoring, so it has to follow the
  // placement: from 200 with yTweenUp at 50 it ends at 250.
  const Ref<CoinsPopEffect> self(this);
  CoroutineHelper::ExecuteAfter(
      [self] {
        if (!self || !self->canvasGroup) return;
        // Starts at 0.5 seconds, when the rise is due to end, so the label returns to the pool
        // after about 0.7.
        FadeTo(self->canvasGroup, 0, kFadeOutSeconds).OnComplete([self] {
          if (self) self->SetState(PoolObjectState::CAN_RESPAWN);
        });
      },
      kShownSeconds);
}

}  // namespace cf::game
