/*
 * Checks that animation clips, controllers, override sets and scenes written as JSON load and play
 * as described. Each test writes its files into a temporary assets folder, loads them by path
 * without the extension, and steps the engine to watch states and scale change. The controller
 * text kPanel is shared: two tests play it, and the last breaks one name at a time and expects an
 * error at the right line.
 */
#include <fstream>

#include "animator_fixture.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "support/temp_dir.h"

namespace cf::test {
namespace {

/// An engine whose assets folder is a temporary one, filled by the test.
class AnimatorContent : public ::testing::Test {
 protected:
  // The types must be registered before anything loads, because the files name theirs in text,
  // such as "Engine.AnimationClip".
  AnimatorContent() {
    animation::RegisterTypes(engine.Types());
    assets::RegisterTypes(engine.Types());
    scene::RegisterTypes(engine.Types());
  }

  void Write(const std::string& path, const std::string& text) {
    const std::filesystem::path file = folder / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a load reads it.
    std::ofstream(file) << text;
  }

  void WritePanelClips() {
    Write("animations/panel_hidden",
          R"({"type": "Engine.AnimationClip", "length": 0.5,
              "bindings": [{"path": "", "property": "scale.x", "curve": [[0, 0], [0.5, 0]]}]})");
    Write("animations/panel_intro",
          R"({"type": "Engine.AnimationClip", "length": 0.5, "loop": false,
              "bindings": [{"path": "", "property": "scale.x", "curve": [[0, 0], [0.5, 1]]}]})");
  }

  // Declared before the engine, which takes the path when it is constructed. The folder therefore
  // also outlives the engine at teardown.
  TempDir folder;
  Engine engine{{.assetsFolder = folder.Path(), .echoLog = false}};
  World& world = World::Of(engine);
  Assets& assets = engine.Static<Assets>();
};

// Hidden goes to Intro on a trigger, Intro to Idle when its clip ends, and Outro leaves through
// the exit, back to Hidden. Outro can start from any state, but needs its trigger and a Screen
// other than 1, which the default of 2 meets. The line breaks matter:
// RefusesNamesThatLeadNowhereWithTheirPlace expects errors at fixed lines of this text.
constexpr const char* kPanel = R"({"type": "Engine.AnimatorController",
  "parameters": [{"name": "Intro", "type": "Trigger"}, {"name": "Outro", "type": "Trigger"},
                 {"name": "Screen", "type": "Int", "defaultInt": 2}],
  "layers": [{"name": "Base Layer", "defaultState": "Hidden",
    "states": [
      {"name": "Hidden", "clip": "animations/panel_hidden",
       "transitions": [{"to": "Intro", "conditions": [{"parameter": "Intro"}]}]},
      {"name": "Intro", "clip": "animations/panel_intro",
       "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
      {"name": "Idle", "loop": true},
      {"name": "Outro", "speed": 2, "transitions": [{"isExit": true, "hasExitTime": true}]}],
    "anyStateTransitions": [{"to": "Outro", "conditions": [{"parameter": "Outro"},
                             {"parameter": "Screen", "mode": "NotEquals", "threshold": 1}]}]}]})";

TEST_F(AnimatorContent, ReadsClipsControllersAndOverrideSetsThatPlay) {
  WritePanelClips();
  // This clip rises to 2 instead of 1, so the scale shows which clip played. Both tangents are 4,
  // the slope of 2 over 0.5 seconds, so the curve is straight and passes 1 half way.
  Write("animations/popup_intro",
        R"({"type": "Engine.AnimationClip", "length": 0.5,
            "bindings": [{"path": "", "property": "scale.x",
                          "curve": {"keys": [[0, 0, 4, 4], [0.5, 2, 4, 4]]}}]})");
  Write("animators/panel", kPanel);
  Write("animators/popup", R"({"type": "Engine.AnimatorOverrideController",
    "controller": "animators/panel",
    "overrides": [{"original": "animations/panel_intro", "replacement": "animations/popup_intro"}]})");

  const Ref<AnimatorOverrideController> popup =
      assets.Load<AnimatorOverrideController>("animators/popup");
  ASSERT_TRUE(popup);
  // One override is listed, but the count is 2, since it covers both clips of the underlying
  // controller.
  EXPECT_EQ(popup->OverridesCount(), 2);
  EXPECT_EQ((*popup)["panel_intro"], assets.Load<AnimationClip>("animations/popup_intro"));

  const struct {
    const char* controller;
    float endScale;
  } cases[] = {{"animators/panel", 1}, {"animators/popup", 2}};
  for (auto [path, endScale] : cases) {
    Ref<SceneObject> object = world.CreateObject("Panel");
    Animator& animator = *object->AddComponent<Animator>();
    animator.SetController(assets.Load<RuntimeAnimatorController>(path));
    engine.StepFrames(1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Hidden")) << path;
    EXPECT_EQ(animator.GetInteger("Screen"), 2);
    animator.SetTrigger("Intro");
    engine.StepFrames(1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Intro")) << path;
    // At 60 frames a second, 15 frames are 0.25 seconds, half of the intro clip, so the scale is
    // at half its end value.
    engine.StepFrames(15);
    EXPECT_NEAR(object->GetTransform().LocalScale().x, endScale / 2, 1e-3f) << path;
    // This makes 31 frames in Intro, one more than the 30 that its clip lasts. Idle has no clip,
    // so the scale stays where the intro left it.
    engine.StepFrames(16);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle")) << path;
    EXPECT_NEAR(object->GetTransform().LocalScale().x, endScale, 1e-3f) << path;
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).loop);

    animator.SetTrigger("Outro");  // at speed 2, the one-second empty state lasts half a second
    engine.StepFrames(1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Outro")) << path;
    // Half a second is 30 frames, and one more takes the exit back to the default state.
    engine.StepFrames(31);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Hidden")) << path;
  }
}

TEST_F(AnimatorContent, PlaceAnimatorsInScenes) {
  WritePanelClips();
  Write("animators/panel", kPanel);
  ReadSceneText(world, world.CreateScene("menu"), R"({"objects": [{"name": "Panel",
    "components": [{"type": "Engine.Animator", "controller": "animators/panel",
                    "updateMode": "UnscaledTime", "speed": 0.5}]}]})",
                "menu");
  Ref<Animator> animator = world.FindObjectOfType<Animator>();
  ASSERT_TRUE(animator);
  EXPECT_EQ(animator->Controller(), assets.Load<AnimatorController>("animators/panel"));
  // With game time stopped, the animator moves only because the scene sets its update mode to
  // UnscaledTime.
  engine.Time().SetTimeScale(0);
  animator->SetTrigger("Intro");
  // The first frame takes the trigger into Intro. The other 30 are 0.5 seconds, which at speed 0.5
  // are 0.25 seconds of the clip, hence a scale of 0.5.
  engine.StepFrames(31);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Intro"));
  EXPECT_NEAR(animator->GetTransform().LocalScale().x, 0.5f, 1e-3f);
}

TEST_F(AnimatorContent, RefusesNamesThatLeadNowhereWithTheirPlace) {
  const struct {
    const char* from;
    const char* to;
    const char* message;
    int line;
  } cases[] = {
      {R"({"to": "Intro")", R"({"to": "Intra")", "no state 'Intra'", 7},
      {R"([{"parameter": "Intro"}])", R"([{"parameter": "Entry"}])",
       "no parameter is named 'Entry'", 7},
      {R"("defaultState": "Hidden")", R"("defaultState": "Gone")", "no state 'Gone'", 4},
      {R"({"name": "Idle", "loop": true})", R"({"name": "Idle"}, {"name": "Idle"})",
       "two states named 'Idle'", 10},
      {R"({"parameter": "Outro"})", R"({"parameter": "Outre"})", "'Outre'", 12},
      {R"("NotEquals")", R"("Unequal")", "'Unequal' is no value", 13},
  };
  // The clips have to exist, so that the swapped name is the one thing wrong with the controller.
  WritePanelClips();
  for (auto [from, to, message, line] : cases) {
    std::string text = kPanel;
    const size_t at = text.find(from);
    // Without this check, an edit to kPanel could leave the text unbroken and the case would test
    // nothing.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, std::string_view(from).size(), to);
    // Every case reuses this path, so a failed load must not leave a result behind that the next
    // case would get.
    Write("animators/broken", text);
    try {
      assets.Load<AnimatorController>("animators/broken");
      ADD_FAILURE() << "loaded with " << to;
    } catch (const ContentError& error) {
      EXPECT_NE(error.message.find(message), std::string::npos) << error.what();
      EXPECT_EQ(error.where.line, line) << error.what();
    }
  }
}

}  // namespace
}  // namespace cf::test
