#pragma once

#include <cstddef>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/animation/tween_handle.h"
#include "engine/animation/tween_track.h"
#include "engine/core/object.h"

namespace cf {

class Engine;
class TweenTable;

/// Makes and runs the tweens of one engine (`engine.Static<TweenManager>()`), in the animation
/// phase of every frame, in order of making.
///
/// A tween belongs to its target object and ends with it: each frame, before it writes, a tween
/// whose target has gone ends silently, so no setter touches a freed object. It runs in scaled
/// game time unless set to real time, and eases with Ease::OutQuad unless told otherwise. It reads
/// its start value when it starts, after its delay, and writes its end value exactly on the frame
/// on which its time is up, then completes; a tween of no duration completes on its first frame.
/// A tween made during the animation phase (in another tween's callback) starts on the next
/// frame. An exception that leaves a tween's setter or callback is logged, and ends that tween.
class TweenManager {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Moves a value of `target` from where it is to `end` in `duration` seconds, reading it with
  /// `getter` and writing it with `setter`. Throws std::invalid_argument without a target.
  template <TweenValue V>
  TweenHandle To(ObjectId target, TweenGetter<std::type_identity_t<V>> getter,
                 TweenSetter<std::type_identity_t<V>> setter, V end, float duration) {
    auto track = std::make_unique<ValueTrack<V>>(std::move(getter), std::move(setter), end);
    return Add(target, std::move(track), duration, Ease::OutQuad);
  }

  /// Shakes a vector of `target` around the value it has when the shake starts, back to it at
  /// the end: `vibrato` shakes a second of up to `strength` along each axis, each heading back
  /// the way the last came, turned by up to `randomness` degrees, shrinking toward the end with
  /// `fadeOut`. The shakes are drawn now from the engine's random generator, so a seed gives the
  /// same shake. Eases linearly unless told otherwise.
  TweenHandle Shake(ObjectId target, TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter,
                    float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

  /// Pushes a vector of `target` toward its value plus `punch` and lets it spring back to it, in
  /// `vibrato` swings a second that die away; `elasticity` (0 to 1) scales the swings past the
  /// start. Eases linearly unless told otherwise.
  TweenHandle Punch(ObjectId target, TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter,
                    glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

  /// An empty sequence. With a target it ends with that object; without one it lasts until it
  /// completes or is killed (its tweens still end with their own targets).
  SequenceHandle Sequence(ObjectId target = {});

  /// Ends every tween of `target`: where they stand, or with `complete` at their end. Tweens of
  /// it inside sequences leave them silently.
  void KillAll(ObjectId target, bool complete = false);
  /// Active tweens of `target`, nested ones included.
  size_t Count(ObjectId target) const;
  /// Active tweens and sequences, nested ones included.
  size_t ActiveCount() const;

  /// How log lines name a target; the scene sets it to give the object's path.
  void SetTargetDescriber(std::function<std::string(ObjectId)> describe);

 private:
  TweenHandle Add(ObjectId target, std::unique_ptr<TweenTrack> track, float duration, Ease ease);

  Engine& engine;
  /// Owned here alone; handles hold it weakly, so they may outlive it.
  std::shared_ptr<TweenTable> table;
};

}  // namespace cf
