/*
 * Checks event calls that are written in content files: how they are resolved at load, what they
 * do on Invoke, and how a bad one is reported. Each test writes JSON into the fixture's assets
 * folder and loads it, then either fires a Panel's event or expects the load to throw. Counter
 * components on the targets show which calls arrived and with which arguments.
 */
#include "engine/scene/bound_event.h"

#include "content_fixture.h"

namespace cf::test {
namespace {

TEST_F(ContentTest, BoundEventsCallTheirMethodsThenListenersAndLogWhatThrows) {
  // A call without "args" passes on the event's own argument, and one with "args" uses those
  // instead. Invoke(5) thus adds 5, then 10, which makes the 15 expected below. A call without
  // "component", like the one on Menu, goes to the object itself.
  Write("scenes/ui.json", R"({"objects": [
    {"name": "UI", "components": [{"type": "Test.Panel", "onScore": [
      {"target": "Score", "component": "Test.Counter", "method": "Add"},
      {"target": "Score", "component": "Test.Counter", "method": "Add", "args": [10]},
      {"target": "Score", "component": "Test.Counter", "method": "Explode"},
      {"target": "Score", "component": "Test.Counter", "method": "Name", "args": ["scored"]},
      {"target": "Menu", "method": "SetActive", "args": [false]}]}]},
    {"name": "Score", "components": [{"type": "Test.Counter"}]},
    {"name": "Menu"}
  ]})");
  world.LoadScene("ui");
  Ref<Panel> panel = Get<Panel>("UI");
  Ref<Counter> counter = Get<Counter>("Score");
  Ref<SceneObject> menu = world.Find("Menu");
  std::vector<int> heard;
  // Placed before the recording listener, this one shows that an exception ends only the listener
  // it came from. Both are registered under &engine, the key that RemoveListeners takes later.
  panel->onScore.AddListener(&engine, [](int) { throw std::runtime_error("listener fails"); });
  panel->onScore.AddListener(&engine, [&](int score) { heard.push_back(score); });

  panel->onScore.Invoke(5);
  EXPECT_EQ(counter->total, 15);
  EXPECT_EQ(counter->name, "scored");
  EXPECT_FALSE(menu->IsActiveSelf());
  EXPECT_EQ(heard, std::vector<int>{5});
  EXPECT_EQ(engine.Logger().ErrorCount(), 2);  // Explode and the first listener

  // Destroy takes effect at the end of a frame, so a step is needed before the target counts as
  // gone.
  world.Destroy(counter->Owner());
  engine.Step(1.0 / 60);
  panel->onScore.Invoke(1);  // the gone target is skipped
  EXPECT_EQ(heard, (std::vector<int>{5, 1}));
  panel->onScore.RemoveListeners(&engine);
  panel->onScore.Invoke(2);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ContentTest, CopiesOfBoundEventsCallIntoTheirOwnCopy) {
  Write("templates/button.json", R"({"object": {"name": "Button",
    "components": [{"type": "Test.Panel", "onClick": [
      {"target": "Label", "component": "Test.Counter", "method": "Add", "args": [1]},
      {"target": ".", "component": "Test.Counter", "method": "Reset"}]},
                   {"type": "Test.Counter"}],
    "children": [{"name": "Label", "components": [{"type": "Test.Counter"}]}]}})");
  Ref<Template> button = assets.Load<Template>("templates/button");
  Ref<SceneObject> a = Instantiate(*button);
  Ref<SceneObject> b = Instantiate(*button);
  a->GetComponent<Counter>()->total = 9;
  // Each click adds 1 to the Label of this copy and resets the Counter beside the Panel, so two
  // clicks leave 2 there and turn the 9 into 0.
  a->GetComponent<Panel>()->onClick.Invoke();
  a->GetComponent<Panel>()->onClick.Invoke();
  EXPECT_EQ(a->GetTransform().Find("Label")->Owner().GetComponent<Counter>()->total, 2);
  EXPECT_EQ(a->GetComponent<Counter>()->total, 0);
  EXPECT_EQ(b->GetTransform().Find("Label")->Owner().GetComponent<Counter>()->total, 0);
  // The prototype must stay at 0 too; calls still bound to it would show up here as 2.
  EXPECT_EQ(button->Root()->GetTransform().Find("Label")->Owner().GetComponent<Counter>()->total,
            0);
}

TEST_F(ContentTest, BrokenBindingsAreRefusedWithTheirPlace) {
  const struct {
    const char* call;
    const char* error;
  } cases[] = {
      {R"({"target": "Nowhere", "method": "SetActive", "args": [true]})",
       ":1:89: no object at path 'Nowhere'"},
      {R"({"target": "S", "component": "Test.Nope", "method": "Add"})",
       ":1:107: no type is named 'Test.Nope'"},
      {R"({"target": "S", "component": "Test.Noter", "method": "Add"})",
       ":1:107: 'S' has no Test.Noter"},
      {R"({"target": "S", "component": "Test.Counter", "method": "Subtract"})",
       ":1:133: Test.Counter has no method 'Subtract'"},
      {R"({"target": "S", "component": "Test.Counter", "method": "Add", "args": [1, 2]})",
       ":1:148: Test.Counter.Add takes (whole number), not 2 arguments"},
      {R"({"target": "S", "component": "Test.Counter", "method": "Add", "args": ["one"]})",
       ":1:149: expected a number"},
      {R"({"target": "S", "component": "Test.Counter", "method": "Name"})",
       ":1:133: Test.Counter.Name takes (text), which the event's 0 arguments do not fit"},
      {R"({"target": "S", "method": "Add", "colour": 3})", ":1:121: a call has no key 'colour'"},
      {R"({"method": "Reset"})", ":1:78: a call needs a \"target\""},
  };
  // The text before the call is 77 characters long, so the call's brace stands in column 78 and
  // the value of "target" in column 89. An unknown key is reported at its value: 'colour' starts
  // in column 111, its 3 in column 121.
  for (const auto& [call, error] : cases) {
    Write("scenes/broken.json",
          std::string(
              R"({"objects": [{"name": "S", "components": [{"type": "Test.Panel", "onClick": [)") +
              call + R"(]}, {"type": "Test.Counter"}]}]})");
    try {
      world.LoadScene("broken");
      ADD_FAILURE() << call;
    } catch (const ContentError& fault) {
      EXPECT_NE(std::string(fault.what()).find(std::string("broken.json") + error),
                std::string::npos)
          << fault.what() << "\nwanted: " << error;
    }
    EXPECT_EQ(world.SceneCount(), 0u);
  }
}

}  // namespace
}  // namespace cf::test
