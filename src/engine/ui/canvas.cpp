/*
 * Keeps a root canvas fitted to the screen and works out the scale factor and group effects that
 * the rest of the interface reads. Enabling a canvas puts it on the CanvasUpdate list and
 * disabling takes it off. CanvasUpdate's layout pass calls FitToScreen, which asks an enabled
 * scaler on the same object for a factor, then sizes, scales and places the rectangle and marks
 * the layout dirty if the factor or the screen changed. Canvases below another canvas are left
 * unfitted.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_update.h"
#include "engine/ui/rect_transform.h"

namespace cf {

void Canvas::Describe(TypeBuilder<Canvas>& type) {
  type.Named("Engine.Canvas").Base<Component>().Field("sortingOrder", &Canvas::sortingOrder);
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type) {
  type.Named("Engine.CanvasScaler")
      .Base<Component>()
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
  type.Named("Engine.CanvasGroup")
      .Base<Component>()
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

RectTransform& Canvas::GetRectTransform() const {
  auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
  if (!rect) throw std::logic_error("a canvas's object has no rectangle transform");
  return *rect;
}

void Canvas::OnCreate() {
  // A canvas is a rectangle; a plain transform gives way to one.
  if (!dynamic_cast<RectTransform*>(&GetTransform())) Owner().AddComponent<RectTransform>();
}

// RunLayout passes over a canvas that is not enabled, so one coming back asks for a fresh layout.
void Canvas::OnEnable() {
  CanvasUpdate::Of(Engine::Current()).Add(*this);
  layoutDirty = true;
}

void Canvas::OnDisable() { CanvasUpdate::Of(Engine::Current()).Remove(*this); }

bool Canvas::IsRootCanvas() const {
  for (Ref<Transform> at = GetTransform().Parent(); at; at = at->Parent())
    if (at->Owner().GetComponent<Canvas>()) return false;
  return true;
}

Rect Canvas::PixelRect() const {
  const glm::ivec2 size = Screen::Of(Engine::Current()).Size();
  return {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
}

bool Canvas::FitToScreen() {
  if (!IsRootCanvas()) return false;
  // A screen reported as 0 by 0 counts as 1 by 1, which keeps the logarithms in ScaleFactorFor and
  // the size below finite.
  const glm::ivec2 screen = glm::max(Screen::Of(Engine::Current()).Size(), glm::ivec2(1));
  const CanvasScaler* scaler = GetComponent<CanvasScaler>().Get();
  float factor = scaler && scaler->IsEnabled() ? scaler->ScaleFactorFor(screen) : 1.0f;
  // Written as a negated test so that NaN falls back to 1 as well as zero and negative factors.
  if (!(factor > 0)) factor = 1;
  RectTransform& rect = GetRectTransform();
  // A 2160 by 1920 screen at factor 2 gives a rectangle of 1080 by 960 canvas units.
  const glm::vec2 size = glm::vec2(screen) / factor;
  const bool changed = factor != scaleFactor || screen != fittedScreen;
  scaleFactor = factor;
  fittedScreen = screen;
  // The overlay stands where the screen is, whatever the objects above it do.
  const glm::vec3 middle(glm::vec2(screen) * 0.5f, 0);
  const Ref<Transform> parent = rect.Parent();
  // Dividing by the parent's scale cancels it: factor 2 under a parent scaled by 4 gives a local
  // scale of 0.5, which is 2 in the world.
  const glm::vec3 scale = glm::vec3(factor) / (parent ? parent->LossyScale() : glm::vec3(1));
  if (rect.LocalScale() != scale) rect.SetLocalScale(scale);
  rect.SetLayout(glm::vec2(0), glm::vec2(0), glm::vec2(0.5f), size, rect.AnchoredPosition());
  if (rect.Position() != middle) rect.SetPosition(middle);
  if (changed) layoutDirty = true;
  return changed;
}

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float byWidth = std::log2(screen.x / referenceResolution.x);
  const float byHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // The blend runs on exponents of two. With a 1080 by 1920 reference and a 2160 by 1920 screen,
  // byWidth is 1 and byHeight is 0, so match 0 gives 2, match 1 gives 1 and match 0.5 gives about
  // 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const SceneObject& object) {
  Effect effect;
  for (const SceneObject* at = &object; at;) {
    bool stop = false;
    for (const Ref<Component>& component : at->Components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(component.Get());
      if (!group || !group->IsEnabled() || !group->IsAlive()) continue;
      effect.alpha *= group->alpha;
      effect.interactable = effect.interactable && group->interactable;
      effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
      // The walk ends after this object's remaining components, so other groups beside an ignoring
      // one still count.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
    const Ref<Transform> parent = at->GetTransform().Parent();
    at = parent ? &parent->Owner() : nullptr;
  }
  return effect;
}

}  // namespace cf
