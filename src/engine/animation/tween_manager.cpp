/*
 * Builds the tracks behind tweens, shakes and punches and passes them to a table that stores and
 * plays them. Values, shakes and punches go through one private Add, while sequences go straight
 * to the table. The engine's animation phase drives the table once a frame, and the handles
 * returned here reach the same table through weak pointers.
 */
#include "engine/animation/tween_manager.h"

#include <stdexcept>

#include "engine/animation/shake.h"
#include "engine/animation/tween_table.h"
#include "engine/core/engine.h"

namespace cf {

TweenManager::TweenManager(Engine& owner)
    : engine(owner), table(std::make_shared<TweenTable>(owner)) {
  // The phase callback reaches the table through this manager, so the manager has to stay alive
  // while the engine runs its phases.
  engine.AddPhase(FramePhase::Animation, 0, [this] { table->Frame(); });
}

TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Add(ObjectId target, std::unique_ptr<TweenTrack> track, float duration,
                              Ease ease) {
  // Checked before the table gets the track, so a refused call stores no record. Sequence has no
  // such check, since a sequence may stand without a target.
  if (!target) throw std::invalid_argument("a tween needs a target object to belong to");
  return TweenHandle(table, table->Add(target, std::move(track), duration, ease));
}

TweenHandle TweenManager::Shake(ObjectId target, TweenGetter<glm::vec3> getter,
                                TweenSetter<glm::vec3> setter, float duration, glm::vec3 strength,
                                int vibrato, float randomness, bool fadeOut) {
  const ShakeShape shape{duration, strength, vibrato, randomness, fadeOut};
  // The points come from the engine's shared generator at this call, so the order in which shakes
  // are made, not started, decides what each one draws.
  auto track = std::make_unique<ShakeTrack>(std::move(getter), std::move(setter),
                                            DrawShakePoints(shape, engine.Rand()));
  return Add(target, std::move(track), duration, Ease::Linear);
}

TweenHandle TweenManager::Punch(ObjectId target, TweenGetter<glm::vec3> getter,
                                TweenSetter<glm::vec3> setter, glm::vec3 punch, float duration,
                                int vibrato, float elasticity) {
  auto track = std::make_unique<PunchTrack>(std::move(getter), std::move(setter), punch, duration,
                                            vibrato, elasticity);
  return Add(target, std::move(track), duration, Ease::Linear);
}

SequenceHandle TweenManager::Sequence(ObjectId target) {
  return SequenceHandle(table, table->AddSequence(target));
}

void TweenManager::KillAll(ObjectId target, bool complete) { table->KillAll(target, complete); }

size_t TweenManager::Count(ObjectId target) const { return table->Count(target); }

size_t TweenManager::ActiveCount() const { return table->ActiveCount(); }

void TweenManager::SetTargetDescriber(std::function<std::string(ObjectId)> describe) {
  table->SetTargetDescriber(std::move(describe));
}

}  // namespace cf
