/*
 * Keeps one screen watch per engine, shared by the live helpers, and turns the safe area from
 * pixels into anchors on each helper's safe area child. Creation enters a helper in the shared
 * list, destruction takes it out, and its first frame does the initial fit. Only the helper at the
 * front of the list polls the screen: it compares it with the last stored values, raises the
 * events and has the whole list refit. The static size queries read the same list.
 */
#include "ui/widgets/canvas_helper.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace cf {

namespace {
std::string Text(glm::vec2 value) { return fmt::format("({:.1f}, {:.1f})", value.x, value.y); }
std::string Text(const Rect& rect) {
  return fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", rect.x, rect.y,
                     rect.width, rect.height);
}
std::string Text(ScreenOrientation orientation) {
  return orientation == ScreenOrientation::Portrait ? "Portrait" : "Landscape";
}

/// The screen's safe area, the whole screen when it names none.
Rect SafeAreaOf(const Screen& screen) {
  const Rect area = screen.SafeArea();
  if (area.width > 0 && area.height > 0) return area;
  return {0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}
}  // namespace

void CanvasHelper::Describe(TypeBuilder<CanvasHelper>& type) {
  type.Named("UI.CanvasHelper").Base<Component>();
}

CanvasHelper::Watch& CanvasHelper::Static() { return Engine::Current().Static<Watch>(); }

void CanvasHelper::OnCreate() {
  Watch& watch = Static();
  const Ref<CanvasHelper> self(this);
  // The search keeps a helper from being listed twice, which would refit it twice for each change.
  if (std::find(watch.helpers.begin(), watch.helpers.end(), self) == watch.helpers.end())
    watch.helpers.push_back(self);
  canvas = GetComponent<Canvas>();
  rectTransform = GetComponent<RectTransform>();
  safeAreaTransform = nullptr;
  for (const Ref<Transform>& child : GetTransform().Children())
    if (child && child->Owner().Name() == "SafeArea") {
      safeAreaTransform = child->Owner().GetComponent<RectTransform>();
      break;
    }
  // Only the first helper to get here takes the starting values. If a later one overwrote them, a
  // change since the last poll would be stored as already seen and never told.
  if (!watch.screenChangeVarsInitialized) {
    const Screen& screen = Screen::Of(Engine::Current());
    watch.lastOrientation = screen.Orientation();
    watch.lastResolution = glm::vec2(screen.Size());
    watch.lastSafeArea = SafeAreaOf(screen);
    watch.screenChangeVarsInitialized = true;
  }
}

void CanvasHelper::OnDestroy() {
  auto& helpers = Static().helpers;
  helpers.erase(std::remove(helpers.begin(), helpers.end(), Ref<CanvasHelper>(this)),
                helpers.end());
}

void CanvasHelper::OnFirstFrame() { ApplySafeArea(); }

void CanvasHelper::ApplySafeArea() {
  if (!safeAreaTransform || !canvas) return;
  Engine& engine = Engine::Current();
  const Screen& screen = Screen::Of(engine);
  const Rect area = SafeAreaOf(screen);
  const Rect pixels = canvas->PixelRect();
  // An empty pixel rect would make the divisions below divide by zero, so the anchors stay as they
  // were.
  if (pixels.width <= 0 || pixels.height <= 0) return;
  const glm::vec2 size(pixels.width, pixels.height);
  // Anchors are fractions of the canvas's pixel size. On a 1000 by 2000 canvas, a safe area from
  // (0, 100) to (1000, 1900) gives the anchors (0, 0.05) and (1, 0.95).
  const glm::vec2 anchorMin = area.Min() / size;
  const glm::vec2 anchorMax = area.Max() / size;
  safeAreaTransform->SetAnchorMin(anchorMin);
  safeAreaTransform->SetAnchorMax(anchorMax);
  engine.Logger().Info(fmt::format(
      "Applied SafeArea:\n Screen.orientation: {}\n Screen.safeArea.position: {}\n "
      "Screen.safeArea.size: {}\n Screen.width / height: ({}, {})\n canvas.pixelRect.size: {}\n "
      "anchorMin: {}\n anchorMax: {}",
      Text(screen.Orientation()), Text(area.Min()), Text(area.Size()), screen.Width(),
      screen.Height(), Text(size), Text(anchorMin), Text(anchorMax)));
}

void CanvasHelper::OnUpdate() {
  const Watch& watch = Static();
  // A destroyed front helper leaves the list, so the next one takes over the polling.
  if (watch.helpers.empty() || watch.helpers.front() != Ref<CanvasHelper>(this)) return;
  WatchScreen();
}

void CanvasHelper::WatchScreen() {
  Engine& engine = Engine::Current();
  Watch& watch = Static();
  const Screen& screen = Screen::Of(engine);
  const float now = engine.Time().Time();
  if (screen.Orientation() != watch.lastOrientation) {
    engine.Logger().Info(fmt::format("Orientation changed from {} to {} at {}",
                                     Text(watch.lastOrientation), Text(screen.Orientation()), now));
    watch.lastOrientation = screen.Orientation();
    // Storing the size here too keeps a rotation from also counting as a resolution change: going
    // from 1080 by 1920 to 1920 by 1080 in one poll raises only the orientation event.
    watch.lastResolution = glm::vec2(screen.Size());
    watch.isLandscape = screen.Orientation() == ScreenOrientation::Landscape;
    watch.onOrientationChange.Raise();
  }
  if (const Rect area = SafeAreaOf(screen); area != watch.lastSafeArea) {
    engine.Logger().Info(fmt::format("Safe Area changed from {} to {} at {}",
                                     Text(watch.lastSafeArea), Text(area.Size()), now));
    watch.lastSafeArea = area;
    // The loop runs over a copy, so a change to the shared list during the refit cannot upset it.
    const std::vector<Ref<CanvasHelper>> helpers = watch.helpers;
    for (const Ref<CanvasHelper>& helper : helpers)
      if (helper) helper->ApplySafeArea();
  }
  // This check comes after the refit, so resolution listeners find the new anchors in place when
  // the safe area moved as well.
  if (glm::vec2(screen.Size()) != watch.lastResolution) {
    engine.Logger().Info(fmt::format("Resolution changed from {} to ({}, {}) at {}",
                                     Text(watch.lastResolution), screen.Width(), screen.Height(),
                                     now));
    watch.lastResolution = glm::vec2(screen.Size());
    watch.isLandscape = screen.Width() > screen.Height();
    watch.onResolutionChange.Raise();
  }
}

glm::vec2 CanvasHelper::GetCanvasSize() {
  const Watch& watch = Static();
  if (watch.helpers.empty() || !watch.helpers.front() || !watch.helpers.front()->rectTransform)
    return glm::vec2(0);
  return watch.helpers.front()->rectTransform->GetRect().Size();
}

glm::vec2 CanvasHelper::GetSafeAreaSize() {
  for (const Ref<CanvasHelper>& helper : Static().helpers)
    if (helper && helper->safeAreaTransform) return helper->safeAreaTransform->GetRect().Size();
  return GetCanvasSize();
}

}  // namespace cf
