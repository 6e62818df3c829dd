/*
 * Loads scene and template files and compares the resulting object tree with what the JSON said. A
 * good load builds the objects, turns paths into references, runs authoring and only then
 * creation. Placing a template adds a step in which its prototype is copied and the overrides of
 * that placement are applied to the copy. The last test sends broken files down the same path and
 * expects a ContentError that names the place, with no scene left in the world.
 */
#include "engine/scene/scene_loader.h"

#include <glm/gtc/epsilon.hpp>

#include "content_fixture.h"

namespace cf::test {
namespace {

// Compares component by component with a tolerance of 0.0001, because rotations go through
// floating-point trigonometry and a turn of 90 degrees need not give exact zeros.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST_F(ContentTest, LoadsObjectsWithForwardReferencesToObjectsComponentsAndAssets) {
  Write("looks/warm.json", R"({"type": "Test.Palette", "warmth": 0.75})");
  // Managers comes first in the file but points into Rig, so its references can be resolved only
  // once the later objects exist. Camera gives its position through an Engine.Transform entry,
  // which ends up in the object's own transform.
  Write("scenes/main.json", R"({"objects": [
    {"name": "Managers", "layer": 3, "tag": "Boss", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "scale": [2, 2, 2],
     "components": [{"type": "Test.Linker", "target": "Rig/Camera", "noter": "Rig/Camera",
                     "spot": "Rig", "palette": "looks/warm", "count": 4}]},
    {"name": "Rig", "hidden": true, "children": [
      {"name": "Camera", "components": [{"type": "Engine.Transform", "position": [0, 5, 0]},
                                        {"type": "Test.Noter", "label": "cam"}]}]},
    {"name": "Off", "active": false, "components": [{"type": "Test.Noter", "label": "off"}]}
  ]})");
  const SceneId scene = world.LoadScene("main");
  ASSERT_EQ(world.GetScene(scene)->roots.size(), 3u);

  Ref<Linker> linker = Get<Linker>("Managers");
  ASSERT_TRUE(linker);
  Ref<SceneObject> camera = world.Find("Rig/Camera");
  EXPECT_EQ(linker->target, camera);
  EXPECT_EQ(linker->noter, camera->GetComponent<Noter>());
  EXPECT_EQ(linker->spot, world.Find("Rig")->TransformRef());
  // Load returns the very asset the field holds, so loading a path again must not build a second
  // Palette.
  EXPECT_EQ(linker->palette, assets.Load<Palette>("looks/warm"));
  EXPECT_EQ(linker->palette->warmth, 0.75f);
  EXPECT_EQ(linker->count, 4);

  const SceneObject& managers = linker->Owner();
  EXPECT_EQ(managers.Layer(), 3);
  EXPECT_EQ(managers.Tag(), "Boss");
  EXPECT_TRUE(Near(managers.GetTransform().Position(), {1, 2, 3}));
  EXPECT_TRUE(Near(managers.GetTransform().Forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(managers.GetTransform().LossyScale(), {2, 2, 2}));
  EXPECT_TRUE(world.Find("Rig")->IsHidden());
  EXPECT_TRUE(Near(camera->GetTransform().Position(), {0, 5, 0}));
  // Off is inactive, so it is authored but not created; that is why there are three lines and not
  // four.
  EXPECT_EQ(journal, (std::vector<std::string>{"cam:author", "off:author", "cam:create"}));
}

TEST_F(ContentTest, AuthoringRunsBeforeCreationAndCreationFollowsExecutionOrder) {
  Write("templates/lamp.json", R"({"object": {"name": "Post", "children": [
    {"name": "Lamp", "active": false, "components": [{"type": "Test.Noter", "label": "lamp"}]}]}})");
  Write("scenes/order.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Test.Noter", "label": "a"}]},
    {"name": "B", "components": [{"type": "Test.EarlyNoter", "label": "b"}]},
    {"template": "templates/lamp", "overrides": {"Lamp": {"active": true}}},
    {"name": "C", "components": [{"type": "Test.Noter", "label": "c"}]}
  ]})");
  world.LoadScene("order");
  // The template's prototype is authored when it loads, and never created.
  EXPECT_EQ(journal, (std::vector<std::string>{"lamp:author", "a:author", "b:author", "lamp:author",
                                               "c:author", "b:create", "a:create", "lamp:create",
                                               "c:create"}));
}

TEST_F(ContentTest, TemplatesPlaceIndependentCopiesWithOverrides) {
  Write(
      "templates/door.json",
      R"({"object": {"name": "Door", "components": [{"type": "Test.Destructible", "hitPoints": 1}]}})");
  // Paths inside a template start at its root, so the "." in Roof's component means House, not
  // Roof. Each copy must turn these paths into references to its own objects.
  Write("templates/house.json", R"({"object": {"name": "House",
    "components": [{"type": "Test.Destructible", "hitPoints": 50, "roof": "Roof"}],
    "children": [{"name": "Roof", "components": [{"type": "Test.Destructible", "hitPoints": 5,
                                                  "roof": "."}]},
                 {"template": "templates/door", "name": "Front Door"}]}})");
  // The keys of "overrides" are paths inside the placed template, with "." for its root, but a
  // reference given as a value is a path in the scene. That lets the Front Door of House 1 name
  // House 2/Roof, which comes later in the file.
  Write("scenes/town.json", R"({"objects": [
    {"template": "templates/house", "name": "House 1", "position": [4, 0, 2],
     "overrides": {"Roof": {"active": false, "components": {"Test.Destructible": {"hitPoints": 30}}},
                   ".": {"components": {"Test.Destructible": {"weight": 2}}},
                   "Front Door": {"components": {"Test.Destructible": {"roof": "House 2/Roof"}}}}},
    {"template": "templates/house", "name": "House 2"}
  ]})");
  world.LoadScene("town");

  Ref<Destructible> house1 = Get<Destructible>("House 1");
  Ref<Destructible> house2 = Get<Destructible>("House 2");
  ASSERT_TRUE(house1 && house2);
  Ref<Transform> roof1 = house1->GetTransform().Find("Roof");
  Ref<Destructible> roof2 = Get<Destructible>("House 2/Roof");
  EXPECT_TRUE(Near(house1->GetTransform().Position(), {4, 0, 2}));
  EXPECT_EQ(house1->hitPoints, 50);
  EXPECT_EQ(house1->weight, 2);
  EXPECT_EQ(house1->parts, 2);  // authored on the copy: roof and door
  EXPECT_EQ(house1->roof, roof1->OwnerRef());
  EXPECT_FALSE(roof1->Owner().IsActiveSelf());
  // hitPoints comes from the override, while roof on the next line keeps what the template gave
  // it: overriding one field leaves the component's others alone.
  EXPECT_EQ(roof1->Owner().GetComponent<Destructible>()->hitPoints, 30);
  EXPECT_EQ(roof1->Owner().GetComponent<Destructible>()->roof, house1->OwnerRef());
  EXPECT_EQ(Get<Destructible>("House 1/Front Door")->roof, roof2->OwnerRef());
  EXPECT_EQ(Get<Destructible>("House 1/Front Door")->hitPoints, 1);

  EXPECT_EQ(house2->weight, 1);
  EXPECT_EQ(house2->roof, roof2->OwnerRef());
  EXPECT_EQ(roof2->hitPoints, 5);
  EXPECT_EQ(roof2->roof, house2->OwnerRef());
  EXPECT_EQ(Get<Destructible>("House 2/Front Door")->roof, nullptr);

  // The prototype is untouched by the overrides, and code makes copies of it as well.
  Ref<Template> house = assets.Load<Template>("templates/house");
  EXPECT_EQ(house->Root()->Scene(), world.TemplateScene());
  EXPECT_EQ(
      house->Root()->GetTransform().Find("Roof")->Owner().GetComponent<Destructible>()->hitPoints,
      5);
  Ref<SceneObject> first = Instantiate(*house);
  // Although second hangs below first, it is copied from the prototype, and its roof must be the
  // one under itself.
  Ref<SceneObject> second = Instantiate(*house, first->TransformRef());
  first->GetComponent<Destructible>()->hitPoints = 7;
  EXPECT_EQ(second->GetComponent<Destructible>()->hitPoints, 50);
  EXPECT_EQ(second->GetComponent<Destructible>()->roof,
            second->GetTransform().Find("Roof")->OwnerRef());
  EXPECT_EQ(first->GetComponent<Destructible>()->roof,
            first->GetTransform().Find("Roof")->OwnerRef());
}

// Builds depth objects, one inside the other, each opening with 27 characters after a 13-character
// start. Counting from 0, object i therefore begins in column 14 + 27 * i, which gives the columns
// expected for the two deep scenes below.
std::string Nested(int depth) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

TEST_F(ContentTest, BrokenScenesAreRefusedWithFilePlaceAndNameAndLeaveNothing) {
  Write("templates/house.json", R"({"object": {"name": "House", "children": [{"name": "Roof"}]}})");
  Write("templates/loop.json",
        R"({"object": {"name": "L", "children": [{"template": "templates/loop"}]}})");
  Write("templates/ping.json",
        R"({"object": {"name": "Ping", "children": [{"template": "templates/pong"}]}})");
  Write("templates/pong.json",
        R"({"object": {"name": "Pong", "children": [{"template": "templates/ping"}]}})");
  // Each object opens two brackets and the scene two more. The 257th bracket is thus the brace of
  // object 127, at column 14 + 27 * 127 = 3443, where the limit of 256 stops this text. With 65
  // objects there are only 132 brackets, so that case passes this limit and fails on the object
  // limit instead, at 14 + 27 * 64 = 1742.
  const std::string deep = Nested(100'000);
  // A place is file, line and column. An unknown key is reported where its value starts, a missing
  // name at the object's opening brace, and a cut-off text one column past its end. In a template
  // loop the file named is the one that closes the circle: pong.json when ping was placed.
  const struct {
    std::string scene;
    std::string error;  // file, place and message
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Test.Nope"}]}]})",
       "broken.json:1:52: no type is named 'Test.Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Test.Destructible", "hitPionts": 3}]}]})",
       "broken.json:1:86: Test.Destructible has no field 'hitPionts'"},
      {R"({"objects": [{"name": "A", "colour": "red"}]})",
       "broken.json:1:38: an object has no key 'colour'"},
      {R"({"objects": [{"name": "A"}], "lights": []})",
       "broken.json:1:40: a scene has no key 'lights'"},
      {R"({"objects": [{"position": [0, 0, 0]}]})", "broken.json:1:14: an object needs a \"name\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Test.Destructible", "roof": "A/Nope"}]}]})",
       "broken.json:1:81: no object at path 'A/Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Test.Linker", "noter": "A"}]}]})",
       "broken.json:1:76: 'A' has no Test.Noter"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Test.Destructible", "hitPoints": "many"}]}]})",
       "broken.json:1:86: expected a number"},
      {R"({"objects": [{"name": "A", "position": [0, "up", 0]}]})",
       "broken.json:1:44: expected a number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Test.Linker", "palette": "looks/none"}]}]})",
       "broken.json:1:78: no asset at 'looks/none'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Test.Noter")",
       "broken.json:1:64: the text ends before the document is complete"},
      {R"({"objects": [{"template": "templates/none"}]})",
       "broken.json:1:27: no asset at 'templates/none'"},
      {R"({"objects": [{"template": "templates/house", "overrides": {"Chimney": {"active": false}}}]})",
       "broken.json:1:71: 'House' has no object at 'Chimney'"},
      {R"({"objects": [{"template": "templates/house", "overrides": {"Roof": {"components": {"Test.Noter": {}}}}}]})",
       "broken.json:1:98: 'House/Roof' has no Test.Noter"},
      {R"({"objects": [{"name": "A", "overrides": {}}]})",
       "broken.json:1:41: only an object placed from a \"template\" has overrides"},
      {R"({"objects": [{"template": "templates/loop"}]})",
       "loop.json:1:52: 'templates/loop' contains itself: templates/loop -> templates/loop"},
      {R"({"objects": [{"template": "templates/ping"}]})",
       "pong.json:1:55: 'templates/ping' contains itself: "
       "templates/ping -> templates/pong -> templates/ping"},
      {Nested(kMaxObjectDepth + 1), "broken.json:1:1742: objects nest deeper than 64 levels"},
      {deep, "broken.json:1:3443: nesting deeper than 256"},
  };
  for (const auto& [scene, error] : cases) {
    Write("scenes/broken.json", scene);
    try {
      world.LoadScene("broken");
      // Cut to 200 characters, as the deepest scene is about 2.9 million characters long.
      ADD_FAILURE() << "loaded: " << scene.substr(0, 200);
    } catch (const ContentError& fault) {
      EXPECT_NE(std::string(fault.what()).find(error), std::string::npos)
          << fault.what() << "\nwanted: " << error;
    }
    EXPECT_EQ(world.SceneCount(), 0u);
    // Some cases load the house template, whose prototype lives in TemplateScene; neither check
    // here counts it.
    EXPECT_TRUE(world.FindObjectsOfType<Transform>(true).empty());
  }
  EXPECT_TRUE(journal.empty());
  // The templates that loaded are whole; those that did not left nothing.
  EXPECT_TRUE(assets.Load<Template>("templates/house"));
  // The one root is House. loop, ping and pong fail while they load, and whatever was built of
  // them must be gone from the template scene.
  EXPECT_TRUE(world.GetScene(world.TemplateScene())->roots.size() == 1);
}

}  // namespace
}  // namespace cf::test
