/*
 * Runs a resource that refills over time and draws it as a row of segments and a number. Each
 * frame OnUpdate adds the refill, clamps the value and calls ApplyValue, which fills the segments
 * and compares the value with previousValue to find a newly completed unit. Such a unit starts the
 * bumps and raises the changed event; UseResource raises the same event when units are spent. Init
 * rebuilds the row and may be called again at any time.
 */
#include "ui/widgets/resource_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/scene_object.h"
#include "framework/extension_methods_ui.h"
#include "startup/injection.h"
#include "toolkit/easings.h"

namespace cf {

namespace {
const glm::vec3 kSegmentBumpScale{1.1f, 1.6f, 1};
constexpr float kBumpSeconds = 0.4f;

// Clamps t, so the result never passes end; BounceOutBlend hands t to the easing as it is.
float LinearBlend(float start, float end, float t) {
  return start + (end - start) * std::clamp(t, 0.0f, 1.0f);
}
float BounceOutBlend(float start, float end, float t) {
  return start + (end - start) * Easings::BounceEaseOut(t);
}

// A type of its own, under which the engine's statics hold this event: one for each engine, shared
// by its managers.
struct ResourceEvents {
  Event<int> changed;
};
}  // namespace

void ResourceSegment::Describe(TypeBuilder<ResourceSegment>& type) {
  type.Named("UI.ResourceSegment")
      .Base<Component>()
      .Field("fillImage", &ResourceSegment::fillImage);
}

void ResourceSegment::OnCreate() { rt = GetComponent<RectTransform>(); }

void ResourceSegment::SetProgress(float value) {
  if (fillImage) fillImage->SetFillAmount(value);
}

void ResourceSegment::Bump() {
  // Two bumps running together would both write the segment's scale.
  bumpRoutine.Stop();
  bumpRoutine = StartRoutine(BumpRoutine());
}

Routine ResourceSegment::BumpRoutine() {
  const Ref<Transform> target = rt;
  // Named before awaiting: the ease is a std::function, which must not be a temporary of the
  // co_await expression.
  Routine up =
      ExtensionMethodsUI::RescaleGraphicsRoutine(target, kSegmentBumpScale, 0.1f, &LinearBlend);
  co_await std::move(up);
  Routine back =
      ExtensionMethodsUI::RescaleGraphicsRoutine(target, glm::vec3(1), 0.3f, &BounceOutBlend);
  co_await std::move(back);
}

void ResourceManager::Describe(TypeBuilder<ResourceManager>& type) {
  type.Named("UI.ResourceManager")
      .Base<Component>()
      .Mark(IOCExpose{})
      .Field("resourceSegmentTemplate", &ResourceManager::resourceSegmentTemplate)
      .Field("resourceTextParent", &ResourceManager::resourceTextParent)
      .Field("resourceText", &ResourceManager::resourceText)
      .Field("resourceSegmentsParent", &ResourceManager::resourceSegmentsParent)
      .Field("startValue", &ResourceManager::startValue)
      .Field("maxValue", &ResourceManager::maxValue)
      .Field("resourcePerSecond", &ResourceManager::resourcePerSecond)
      .Method("Init", &ResourceManager::Init);
}

Event<int>& ResourceManager::OnResourceChanged() {
  return Engine::Current().Static<ResourceEvents>().changed;
}

// Rounds down, so a unit under way does not count: 3.7 gives 3.
int ResourceManager::AvailableResource() const {
  return static_cast<int>(std::floor(resourceValue));
}

void ResourceManager::OnCreate() { Init(); }

void ResourceManager::Init() {
  World& world = World::Of(Engine::Current());
  // Segments destroyed elsewhere are skipped. The list is cleared before new ones are added, since
  // its indices stand for units.
  for (auto segment = resourceSegments.rbegin(); segment != resourceSegments.rend(); ++segment)
    if (*segment) world.Destroy(Ref<Object>((*segment)->OwnerRef()));
  resourceSegments.clear();
  const Ref<SceneObject> prototype =
      resourceSegmentTemplate ? resourceSegmentTemplate->Root() : nullptr;
  // Without a template or a parent there are no segments, but the value, the number and the event
  // still work.
  if (prototype && resourceSegmentsParent) {
    for (int i = 0; i < maxValue; ++i) {
      Ref<SceneObject> copy = world.Instantiate(*prototype, resourceSegmentsParent);
      if (Ref<ResourceSegment> segment = copy->GetComponent<ResourceSegment>())
        resourceSegments.push_back(segment);
    }
  }
  // Both values start equal, so ApplyValue draws the start value without a bump or an event.
  resourceValue = previousValue = static_cast<float>(startValue);
  ApplyValue();
}

void ResourceManager::OnUpdate() {
  resourceValue =
      std::clamp(resourceValue + resourcePerSecond * Engine::Current().Time().DeltaTime(), 0.0f,
                 static_cast<float>(maxValue));
  ApplyValue();
  // Updated after ApplyValue, which needs the last frame's value to notice a completed unit.
  previousValue = resourceValue;
}

// At 2.5, segments 0 and 1 are full, segment 2 is half full and the rest are empty. At a maximum
// of 8, whole is 8, no index matches it and all eight are full.
void ResourceManager::ApplyValue() {
  const int whole = AvailableResource();
  const float part = std::fmod(resourceValue, 1.0f);
  for (int i = 0; i < static_cast<int>(resourceSegments.size()); ++i)
    if (resourceSegments[i])
      resourceSegments[i]->SetProgress(i < whole ? 1.0f : i == whole ? part : 0.0f);
  if (resourceText) resourceText->SetText(std::to_string(whole));
  const int before = static_cast<int>(std::floor(previousValue));
  // Spending or standing still ends here; only a higher whole count goes on. From 2.99 to 3.01,
  // before is 2 and whole is 3, so segment 2, the one just filled, bumps.
  if (before >= whole) return;
  if (before >= 0 && before < static_cast<int>(resourceSegments.size()) && resourceSegments[before])
    Bump(resourceSegments[before]->Rt(), kSegmentBumpScale, kBumpSeconds);
  Bump(resourceTextParent, glm::vec3(1.5f), kBumpSeconds);
  OnResourceChanged().Raise(AvailableResource());
}

// The amount is not checked against what is left. The segments and the number follow in the next
// OnUpdate; only the event is raised at once.
void ResourceManager::UseResource(int amount) {
  resourceValue -= static_cast<float>(amount);
  OnResourceChanged().Raise(AvailableResource());
}

void ResourceManager::Bump(Ref<RectTransform> target, glm::vec3 scale, float duration) {
  if (target) StartRoutine(BumpRoutine(target, scale, duration));
}

// The parameters are taken by value, so the coroutine keeps its own copies across the waits. A
// duration of 0.4 gives 0.1 s up and 0.3 s back. The routines are named first for the reason given
// in ResourceSegment::BumpRoutine.
Routine ResourceManager::BumpRoutine(Ref<RectTransform> target, glm::vec3 scale, float duration) {
  const Ref<Transform> rect = target;
  Routine up =
      ExtensionMethodsUI::RescaleGraphicsRoutine(rect, scale, duration * 0.25f, &LinearBlend);
  co_await std::move(up);
  Routine back = ExtensionMethodsUI::RescaleGraphicsRoutine(rect, glm::vec3(1), duration * 0.75f,
                                                            &BounceOutBlend);
  co_await std::move(back);
}

}  // namespace cf
