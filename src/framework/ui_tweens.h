#pragma once

// The interface kinds of the self-destroying tweens (see tween_components.h): the alpha of
// every graphic below an object, and a rectangle's anchored position.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <utility>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/tween_components.h"

namespace cf {

struct UIAlphaTweenParams : Tween::TweenParams {
  static void Describe(TypeBuilder<UIAlphaTweenParams>& type);
  Ref<SceneObject> target;  ///< Its graphics and those of every object below it fade.
  float startAlpha = 0;
  float destAlpha = 1;
  /// A start alpha above 0 means "as the graphic is now", and a destination above 0 means "as
  /// the graphic was when this tween first met it".
  bool preserveAlpha = false;
};

/// Fades the graphics of an object and of those below it, each keeping its own colour.
class UIAlphaTween final : public Tween {
 public:
  static void Describe(TypeBuilder<UIAlphaTween>& type);

  struct AlphaTweenable {
    static void Describe(TypeBuilder<AlphaTweenable>& type);
    Ref<Graphic> graphicToTween;
    glm::vec4 startColor{1};
    glm::vec4 endColor{1};
  };

  /// Gathers the graphics afresh and puts each at its start alpha at once.
  void Init(const TweenParams& params) override;

  std::vector<AlphaTweenable> tweens;
  /// Each graphic's alpha when this tween first met it.
  std::vector<std::pair<Ref<Graphic>, float>> savedAlphas;

 protected:
  void InternalUpdate() override;

 private:
  /// The saved alpha of `graphic`, saving its current one the first time.
  float SavedAlpha(Graphic& graphic);
};

struct UIMoveTweenParams : Tween::TweenParams {
  static void Describe(TypeBuilder<UIMoveTweenParams>& type);
  Ref<RectTransform> target;
  glm::vec3 destination = kUnsetDestination;  ///< x and y are the anchored position sought.
};

/// Moves a rectangle's anchored position. While the destination is unset it moves nothing.
class UIMoveTween final : public Tween {
 public:
  static void Describe(TypeBuilder<UIMoveTween>& type);
  void Init(const TweenParams& params) override;
  void UpdateDestination(glm::vec3 point) { destination = point; }

  Ref<RectTransform> target;
  glm::vec3 destination = kUnsetDestination;
  glm::vec3 startPos{0};

 protected:
  void InternalUpdate() override;
};

}  // namespace cf
