/*
 * Samples a spline and places copies of template objects at the resulting points, as children of
 * the component's own object. One component does this once on creation, one on creation or
 * whenever Generate is called, and one only through Generate. Both Generate methods first clear
 * the object's direct children, which are the only record of earlier copies, so anything else
 * parented there goes too.
 */
#include "geometry/spline_decorators.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "framework/list_extension.h"

namespace cf {

namespace {

/// A copy of `original` at a world position, facing `direction` when given one, then moved under
/// `parent` keeping that placement.
void PlaceCopy(const Transform& original, Transform& parent, glm::vec3 position,
               std::optional<glm::vec3> direction) {
  World& world = World::Current();
  Ref<SceneObject> copy = world.Instantiate(original.Owner());
  Transform& placed = copy->GetTransform();
  // Position comes first because LookAt is given a point one direction vector ahead of the copy,
  // and parenting comes last so that the finished world placement is what gets kept.
  placed.SetPosition(position);
  if (direction) placed.LookAt(position + *direction);
  placed.SetParent(Ref<Transform>(&parent), true);
}

/// Destroys the direct children of `transform` at the end of the frame.
void DestroyChildren(const Transform& transform) {
  World& world = World::Current();
  // The list is copied into a local vector, so the loop does not depend on the transform's own
  // list staying unchanged while children are destroyed.
  const std::vector<Ref<Transform>> children = transform.Children();
  for (const Ref<Transform>& child : children)
    if (child) world.Destroy(child->Owner());
}

/// The share of the way from `minRange` to `maxRange` at step `i` of `steps`; 0 with no steps.
float Along(float i, float steps, float minRange, float maxRange) {
  // For example, step 3 of 10 over the range 0.2 to 0.8 gives 0.2 + 0.3 * 0.6 = 0.38. The test on
  // steps avoids dividing 0 by 0.
  return minRange + (steps > 0 ? i / steps : 0.0f) * (maxRange - minRange);
}

}  // namespace

// SplineDecorator ------------------------------------------------------------------------------

void SplineDecorator::Describe(TypeBuilder<SplineDecorator>& type) {
  // The strings are the names that scene data uses, as in the header's example, so changing one
  // breaks the scenes that mention it.
  type.Named("Geometry.SplineDecorator")
      .Base<Component>()
      .Field("spline", &SplineDecorator::spline)
      .Field("frequency", &SplineDecorator::frequency)
      .Field("lookForward", &SplineDecorator::lookForward)
      .Field("items", &SplineDecorator::items);
}

void SplineDecorator::OnCreate() {
  if (frequency < 1 || items.empty() || !spline) return;
  const int count = frequency * static_cast<int>(items.size());
  // An open spline divides by count - 1 so that the last copy lands on t = 1; a closed one divides
  // by count, since t = 1 would fall on the first copy again. With 6 copies the steps are 0.2 and
  // 1/6. A single copy takes the first branch to avoid a division by zero.
  const float step = spline->Loop() || count == 1 ? 1.0f / static_cast<float>(count)
                                                  : 1.0f / static_cast<float>(count - 1);
  int k = 0;
  for (int round = 0; round < frequency; ++round)
    for (const Ref<Transform>& item : items) {
      // The counter advances before the null check, so an empty item leaves a gap and the other
      // copies keep their places.
      const float t = static_cast<float>(k++) * step;
      if (!item) continue;
      PlaceCopy(*item, GetTransform(), spline->GetPoint(t, true),
                lookForward ? std::optional(spline->GetDirection(t, true)) : std::nullopt);
    }
}

// BezierTemplateRepeator -----------------------------------------------------------------------

void BezierTemplateRepeator::Describe(TypeBuilder<BezierTemplateRepeator>& type) {
  type.Named("Geometry.BezierTemplateRepeator")
      .Base<Component>()
      .Field("curve", &BezierTemplateRepeator::curve)
      .Field("templates", &BezierTemplateRepeator::templates)
      .Field("resolution", &BezierTemplateRepeator::resolution)
      .Field("offset", &BezierTemplateRepeator::offset)
      .Field("lookForward", &BezierTemplateRepeator::lookForward)
      .Field("minRange", &BezierTemplateRepeator::minRange)
      .Field("maxRange", &BezierTemplateRepeator::maxRange)
      .Field("generateAtStartup", &BezierTemplateRepeator::generateAtStartup)
      .Field("time", &BezierTemplateRepeator::time)
      .Method("Generate", &BezierTemplateRepeator::Generate)
      .Method("ClearPreviousAssets", &BezierTemplateRepeator::ClearPreviousAssets);
}

void BezierTemplateRepeator::OnCreate() {
  if (generateAtStartup) Generate();
}

void BezierTemplateRepeator::ClearPreviousAssets() { DestroyChildren(GetTransform()); }

void BezierTemplateRepeator::Generate() {
  // Clearing must precede the placing, as it takes whatever children exist at that moment. It also
  // precedes the checks, so a call without a curve or templates still empties the object.
  ClearPreviousAssets();
  if (!curve || templates.empty()) return;
  const float steps = static_cast<float>(resolution);
  for (int i = 0; i <= resolution; ++i) {
    const float t = Along(static_cast<float>(i), steps, minRange, maxRange);
    // The index wraps round the list: with 3 templates, steps 0 to 4 use 0, 1, 2, 0, 1. An empty
    // entry leaves its step bare.
    const Ref<Transform>& original = templates[static_cast<size_t>(i) % templates.size()];
    if (!original) continue;
    PlaceCopy(*original, GetTransform(), curve->GetPoint(t, true) + offset,
              lookForward ? std::optional(curve->GetDirection(t, true)) : std::nullopt);
  }
}

// BezierRandomTemplatePopulator ----------------------------------------------------------------

void BezierRandomTemplatePopulator::Describe(TypeBuilder<BezierRandomTemplatePopulator>& type) {
  type.Named("Geometry.BezierRandomTemplatePopulator")
      .Base<Component>()
      .Field("curve", &BezierRandomTemplatePopulator::curve)
      .Field("templates", &BezierRandomTemplatePopulator::templates)
      .Field("resolution", &BezierRandomTemplatePopulator::resolution)
      .Field("minRange", &BezierRandomTemplatePopulator::minRange)
      .Field("maxRange", &BezierRandomTemplatePopulator::maxRange)
      .Field("minOffset", &BezierRandomTemplatePopulator::minOffset)
      .Field("maxOffset", &BezierRandomTemplatePopulator::maxOffset)
      .Field("x", &BezierRandomTemplatePopulator::x)
      .Field("y", &BezierRandomTemplatePopulator::y)
      .Field("z", &BezierRandomTemplatePopulator::z)
      .Method("Generate", &BezierRandomTemplatePopulator::Generate)
      .Method("ClearPreviousAssets", &BezierRandomTemplatePopulator::ClearPreviousAssets);
}

void BezierRandomTemplatePopulator::ClearPreviousAssets() { DestroyChildren(GetTransform()); }

void BezierRandomTemplatePopulator::Generate() {
  ClearPreviousAssets();
  if (!curve) return;
  Random& random = Engine::Current().Rand();
  // The resolution is a float here and may be fractional: 2.5 gives steps 0, 1 and 2, at 0, 0.4
  // and 0.8 of the range, so `maxRange` itself is not reached.
  for (float b = 0; b <= resolution; ++b) {
    const glm::vec3 drawn(random.Range(minOffset.x, maxOffset.x),
                          random.Range(minOffset.y, maxOffset.y),
                          random.Range(minOffset.z, maxOffset.z));
    const glm::vec3 p = curve->GetPoint(Along(b, resolution, minRange, maxRange), true);
    // The offset is added after an axis is switched off, so it still applies there: a curve point
    // (4, 2, 7) without y and an offset (0.5, 1, 0) give (4.5, 1, 7).
    const glm::vec3 position = glm::vec3(x ? p.x : 0, y ? p.y : 0, z ? p.z : 0) + drawn;
    // Skips only this step instead of leaving the loop, so the remaining steps still draw their
    // offsets.
    if (templates.empty()) continue;
    const Ref<Transform> original = Framework::Utils::ListExtension::GetRandom(templates);
    if (!original) continue;
    World& world = World::Current();
    Ref<SceneObject> copy =
        world.Instantiate(original->Owner(), GetTransform().OwnerRef()->TransformRef());
    // The copy already has its parent here, so the world position is set after parenting; no
    // facing is applied, unlike in PlaceCopy.
    copy->GetTransform().SetPosition(position);
  }
}

}  // namespace cf
