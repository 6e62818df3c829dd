#pragma once

// A fixture for the widget tests: the interface scene of the engine's own tests, with every
// library a widget uses registered and the project's assets folder (templates, skins,
// animators) behind it.

#include "engine/animation/register_types.h"
#include "engine/assets/asset.h"
#include "engine/scene/register_types.h"
#include "engine/scene/template.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_scene.h"
#include "framework/register_types.h"
#include "ui/widgets/register_types.h"

namespace cf::test {

struct WidgetScene : UiScene {
  explicit WidgetScene(int width = 1080, int height = 1920) : UiScene(width, height) {
    assets::RegisterTypes(engine.Types());
    scene::RegisterTypes(engine.Types());
    animation::RegisterTypes(engine.Types());
    framework::RegisterTypes(engine.Types());
    widgets::RegisterTypes(engine.Types());
  }

  /// A copy of a template of the assets folder under the canvas.
  Ref<SceneObject> Place(const char* templatePath) {
    Ref<Template> source = assets.Load<Template>(templatePath);
    return Instantiate(*source, canvasObject->TransformRef());
  }
  using UiScene::Place;

  /// Steps frames of 1/60 s until `seconds` of real time have passed.
  void Run(float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame) Frame();
  }
};

}  // namespace cf::test
