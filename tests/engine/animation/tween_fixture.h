#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/tween_manager.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace cf::test {

/// An engine object with values to tween.
struct Dial : Object {
  static void Describe(TypeBuilder<Dial>& type) { type.Named("Test.Dial").Base<Object>(); }
  float value = 0;
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  int writes = 0;
};

/// A real engine stepped at 60 frames a second, its tweens, and dials to move.
class TweenTest : public ::testing::Test {
 protected:
  Dial& MakeDial() {
    const TypeInfo& type = engine.Types().Get<Dial>();
    return static_cast<Dial&>(engine.Objects().Adopt(type.NewObject(), type));
  }

  /// Moves `dial.value` to `end`. The getter and setter hold the dial itself, not a Ref, so a
  /// write after the dial has gone shows up under the address sanitizer.
  TweenHandle Move(Dial& dial, float end, float duration) {
    return tweens.To(
        dial.Id(), [&dial] { return dial.value; },
        [&dial](float value) {
          dial.value = value;
          ++dial.writes;
        },
        end, duration);
  }

  TweenHandle MovePosition(Dial& dial, glm::vec3 end, float duration) {
    return tweens.To(
        dial.Id(), [&dial] { return dial.position; },
        [&dial](glm::vec3 position) { dial.position = position; }, end, duration);
  }

  Engine engine{{.echoLog = false}};
  TweenManager& tweens = engine.Static<TweenManager>();
  std::vector<std::string> events;  ///< What callbacks saw, in order.
};

}  // namespace cf::test
