#include "toolkit/environment_checker.h"

#include <gtest/gtest.h>

#include "engine/animation/animator_controller.h"
#include "engine/animation/register_types.h"
#include "engine/assets/asset.h"
#include "engine/scene/world.h"

namespace cf {
namespace {

/// A popup whose animator knows the triggers "Show" and "Close", with nothing that clears them.
struct EnvironmentCheckerTest : ::testing::Test {
  EnvironmentCheckerTest() {
    animation::RegisterTypes(engine.Types());
    Ref<AnimatorController> controller = engine.Static<Assets>().Create<AnimatorController>();
    for (const char* name : {"Show", "Close"})
      controller->parameters.push_back({.name = name, .type = AnimatorParameterType::Trigger});
    popupObject = world.CreateObject("EnvironmentPopup");
    popup = popupObject->AddComponent<EnvironmentCheckerBehaviour>();
    popup->animator = popupObject->AddComponent<Animator>();
    popup->animator->SetController(controller);
  }

  Engine engine{{.echoLog = false}};
  World& world = World::Of(engine);
  Ref<SceneObject> popupObject;
  Ref<EnvironmentCheckerBehaviour> popup;
};

TEST_F(EnvironmentCheckerTest, ThePopupShowsAfterASecondAndGoesASecondAfterClosing) {
  popup->OnClose();  // not on screen yet: nothing happens
  engine.StepFrames(90);
  EXPECT_TRUE(popupObject);
  EXPECT_FALSE(popup->animator->GetBool("Close"));

  EnvironmentChecker::environmentCheckerBehaviour() = popup;
  RoutineHandle showing = popup->StartRoutine(EnvironmentChecker::DisplayWarning());
  engine.Time().SetTimeScale(0);  // the wait is in real time
  engine.StepFrames(55);
  EXPECT_FALSE(popup->animator->GetBool("Show"));
  engine.StepFrames(10);
  EXPECT_TRUE(popup->animator->GetBool("Show"));
  EXPECT_FALSE(showing.IsRunning());

  engine.Time().SetTimeScale(1);
  popup->OnClose();
  EXPECT_TRUE(popup->animator->GetBool("Close"));
  engine.StepFrames(55);
  EXPECT_TRUE(popupObject);
  engine.StepFrames(10);
  EXPECT_FALSE(popupObject);
}

}  // namespace
}  // namespace cf
