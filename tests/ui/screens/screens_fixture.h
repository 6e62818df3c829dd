#pragma once

// The resident managers of the level tests with the interface, the widgets and the screens
// registered too, for screens written as scene text in the test.

#include "engine/animation/register_types.h"
#include "engine/render/register_types.h"
#include "engine/scene/world.h"
#include "engine/ui/register_types.h"
#include "game/levels/level_fixture.h"
#include "ui/screens/register_types.h"
#include "ui/widgets/register_types.h"

namespace cf::test {

class ScreensGame : public LevelGame {
 protected:
  ScreensGame() {
    TypeRegistry& types = engine->Types();
    animation::RegisterTypes(types);
    render::RegisterTypes(types);
    render::AddLoaders(*engine);
    ui::RegisterTypes(types);
    widgets::RegisterTypes(types);
    screens::RegisterTypes(types);
  }

  /// Loads the scene text as the only scene.
  void Open(std::string text) {
    scenes["screens"] = std::move(text);
    TheWorld().LoadScene("screens");
    engine->StepFrames(1);
  }
  /// The first T on an object of that name, active or not.
  template <class T>
  Ref<T> Find(const std::string& name) {
    for (const Ref<T>& found : TheWorld().FindObjectsOfType<T>(true))
      if (found->Owner().Name() == name) return found;
    ADD_FAILURE() << "no " << name;
    return nullptr;
  }
};

}  // namespace cf::test
