#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/register_types.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"
#include "toolkit/engine_events.h"
#include "toolkit/register_types.h"
#include "toolkit/serializable_dictionary.h"

namespace cf {
namespace {

/// A component that exposes typed events and dictionaries to scene data.
class Switchboard : public Component {
 public:
  static void Describe(TypeBuilder<Switchboard>& type) {
    type.Named("Test.Switchboard")
        .Base<Component>()
        .Field("onSwitch", &Switchboard::onSwitch)
        .Field("onScores", &Switchboard::onScores)
        .Field("texts", &Switchboard::texts)
        .Field("slots", &Switchboard::slots)
        .Field("modules", &Switchboard::modules)
        .Field("tints", &Switchboard::tints)
        .Method("Toggle", &Switchboard::Toggle)
        .Method("Sum", &Switchboard::Sum);
  }
  void Toggle(bool on) { switched = on; }
  void Sum(std::vector<int32_t> scores) {
    total = std::accumulate(scores.begin(), scores.end(), 0);
  }

  EngineBoolEvent onSwitch;
  EngineListIntEvent onScores;
  StringStringDictionary texts;
  IntSceneObjectDictionary slots;
  StringJSONDictionary modules;
  ColorFloatDictionary tints;
  bool switched = false;
  int total = 0;
};

struct SerializableTypesTest : ::testing::Test {
  test::TempDir dir;
  Engine engine{{.assetsFolder = dir / "assets", .echoLog = false}};
  World& world = World::Of(engine);

  SerializableTypesTest() {
    assets::RegisterTypes(engine.Types());
    scene::RegisterTypes(engine.Types());
    toolkit::RegisterTypes(engine.Types());
    engine.Types().Register<Switchboard>();
    UseSceneFiles(world);
  }

  void WriteScene(const std::string& fields) {
    const auto file = dir / "assets/scenes/board.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"objects": [{"name": "Board", "children": [{"name": "Slot"}],
      "components": [{"type": "Test.Switchboard", )"
                        << fields << "}]}]}";
  }
};

TEST_F(SerializableTypesTest, SceneDataFillsDictionariesAndWiresTypedEvents) {
  WriteScene(R"(
    "onSwitch": [{"target": "Board", "component": "Test.Switchboard", "method": "Toggle"}],
    "onScores": [{"target": "Board", "component": "Test.Switchboard", "method": "Sum"}],
    "texts": {"keys": ["title", "body"], "values": ["Etna", "Hot"]},
    "slots": {"keys": [2], "values": ["Board/Slot"]},
    "modules": {"keys": ["ads"], "values": [{"enabled": false}]},
    "tints": {"keys": [[1, 0, 0, 1]], "values": [0.5]})");
  world.LoadScene("board");
  Ref<Switchboard> board = world.Find("Board")->GetComponent<Switchboard>();
  EXPECT_EQ(board->texts.At("body"), "Hot");
  EXPECT_EQ(board->texts.KeyAt(0), "title");
  EXPECT_EQ(board->slots.At(2)->Name(), "Slot");
  EXPECT_EQ(board->modules.At("ads")->ToString(), R"({"enabled":false})");
  EXPECT_EQ(board->tints.At(glm::vec4(1, 0, 0, 1)), 0.5f);
  board->onSwitch.Invoke(true);
  board->onScores.Invoke({1, 2, 3});
  EXPECT_TRUE(board->switched);
  EXPECT_EQ(board->total, 6);

  // A copy refers to its own objects and holds its own JSON.
  Ref<SceneObject> copy = world.Instantiate(board->Owner());
  Ref<Switchboard> copied = copy->GetComponent<Switchboard>();
  EXPECT_EQ(copied->slots.At(2), copy->GetTransform().Find("Slot")->OwnerRef());
  copied->modules.At("ads")->Add("enabled", true);
  EXPECT_EQ(board->modules.At("ads")->ToString(), R"({"enabled":false})");
}

TEST_F(SerializableTypesTest, AValueOfTheWrongKindIsRefusedWithItsPlace) {
  WriteScene(R"("texts": {"keys": ["a"], "values": [3]})");
  try {
    world.LoadScene("board");
    ADD_FAILURE() << "a number was taken for a text";
  } catch (const ContentError& error) {
    EXPECT_EQ(error.message, "expected a text");
  }
}

TEST_F(SerializableTypesTest, EachFamilyMemberHasItsOwnName) {
  EXPECT_EQ(EngineListSceneObjectEvent::Name(), "EngineListSceneObjectEvent");
  EXPECT_EQ(ValueTypeOf<EngineVector3Event>().Name(), "EngineVector3Event");
  EXPECT_EQ(engine.Types().Get<StringJSONDictionary>().FullName(),
            "Drune.Serialization.StringJSONDictionary");
  // Colours and four-vectors share a C++ type, but not a dictionary type.
  EXPECT_FALSE((std::is_same_v<ColorColorDictionary, ColorVector4Dictionary>));
  size_t dictionaries = 0;
  for (const auto& type : engine.Types().All())
    if (const GenericForm* form = type->Marker<GenericForm>())
      if (form->definition == StringStringDictionary::kDefinition) ++dictionaries;
  EXPECT_EQ(dictionaries, 55u);  // five key kinds by eleven value kinds
  EXPECT_TRUE(engine.Types().Find("Drune.Serialization.TransformVector4Dictionary"));
}

}  // namespace
}  // namespace cf
