#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace cf {

/// One segment of a resource bar: an image filled to the unit's share.
class ResourceSegment final : public Component {
 public:
  static void Describe(TypeBuilder<ResourceSegment>& type);

  void SetProgress(float value);
  /// Stretches up and bounces back to rest.
  void Bump();
  Ref<RectTransform> Rt() const { return rt; }

  Ref<Image> fillImage;
  Ref<RectTransform> rt;
  RoutineHandle bumpRoutine;

 protected:
  void OnCreate() override;

 private:
  Routine BumpRoutine();
};

/// A bar of `maxValue` segments over a resource that refills at `resourcePerSecond` units a
/// second of game time: each whole unit fills a segment, the unit under way fills the next one
/// partly, and the moment a segment fills it and the number bump and `OnResourceChanged` tells
/// the whole units available.
class ResourceManager final : public Component {
 public:
  static void Describe(TypeBuilder<ResourceManager>& type);

  /// Makes the segments anew and starts again from `startValue`.
  void Init();
  /// Takes `amount` units at once; the next frame brings the value back into 0 to `maxValue`.
  void UseResource(int amount);
  /// Rescales `target` to `scale` in a quarter of `duration` and bounces back to 1 in the rest.
  void Bump(Ref<RectTransform> target, glm::vec3 scale, float duration);
  int AvailableResource() const;
  /// This engine's event of the whole units available.
  static Event<int>& OnResourceChanged();

  Ref<Template> resourceSegmentTemplate;  ///< Its root carries a ResourceSegment.
  Ref<RectTransform> resourceTextParent;
  Ref<Text> resourceText;
  Ref<RectTransform> resourceSegmentsParent;
  int startValue = 0;
  int maxValue = 8;
  float resourcePerSecond = 0.5f;  ///< Units a second of game time.
  std::vector<Ref<ResourceSegment>> resourceSegments;
  float resourceValue = 0;
  float previousValue = 1;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void ApplyValue();
  Routine BumpRoutine(Ref<RectTransform> target, glm::vec3 scale, float duration);
};

}  // namespace cf
