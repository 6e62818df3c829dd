/*
 * Checks the search for scene objects behind the inspect command, both as a list of nodes and as
 * views stacked in the console. A query gives matching objects labelled by path; an empty one
 * gives the scenes as foldable trees. OpenSearch runs the command and steps a frame, and choosing
 * a node then folds a scene or opens an inspector on top.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "devconsole/pellix_search_scene_object_command.h"

namespace cf {
namespace {

using test::ConsoleFixture;
using ::testing::ElementsAre;

struct SearchTest : ::testing::Test {
  SearchTest() {
    f.AddSwitch();
    f.world.CreateObject("Crater");
    Ref<SceneObject> rig = f.world.CreateObject("Rig");
    f.world.CreateObject("Camera", rig->TransformRef());
    f.world.CreateObject("camera light");
    // Hidden objects must stay out of both the results and the tree, which is why Helper appears
    // in no expected list.
    f.world.CreateObject("Helper")->SetHidden(true);
  }

  /// The search view of the inspect command, shown in the console.
  PellixSearchSceneObjectViewBuilder& OpenSearch() {
    EXPECT_TRUE(f.console.Open());
    ConsoleCommand* command = f.console.FindCommand("Pellix/Inspect Game Object");
    EXPECT_NE(command, nullptr);
    f.console.RunCommand(*command);
    f.engine.StepFrames(1);
    // The cast relies on the command registered under this path being a
    // PellixSearchSceneObjectCommand.
    return *static_cast<PellixSearchSceneObjectCommand*>(command)->_pllxViewBuilder;
  }

  static std::vector<std::string> Labels(
      const std::vector<SceneObjectSearchViewBuilder::SearchNode>& nodes) {
    std::vector<std::string> labels;
    for (const auto& node : nodes) labels.push_back(node.label);
    return labels;
  }

  ConsoleFixture f;
};

TEST_F(SearchTest, FindsObjectsWhoseNamesHoldTheQueryInAnyCaseByPath) {
  SceneObjectSearchViewBuilder& search = OpenSearch();
  search.SetQuery("CAMERA");
  EXPECT_THAT(Labels(search.FindNodes()), ElementsAre("Rig/Camera", "camera light"));
  search.SetQuery("helper");
  EXPECT_TRUE(search.FindNodes().empty());
}

TEST_F(SearchTest, AnEmptyQueryListsEachSceneWithItsTreeAndAChosenSceneFolds) {
  SceneObjectSearchViewBuilder& search = OpenSearch();
  std::vector<SceneObjectSearchViewBuilder::SearchNode> nodes = search.FindNodes();
  ASSERT_FALSE(nodes.empty());
  const std::string scene = nodes[0].label;
  // A scene's own row carries no object, which tells it apart from the rows of the objects under
  // it.
  EXPECT_FALSE(nodes[0].object);
  EXPECT_THAT(Labels(nodes), ElementsAre(scene, "Crater", "Rig", "Camera", "camera light",
                                         "- Kept objects", "Staff console"));
  // Camera is a child of Rig, so it sits one level in. In the tree its label is the bare name, not
  // the path "Rig/Camera" that a query gives.
  EXPECT_EQ(nodes[3].depth, 1);

  search.OnSelectSceneObject(nodes[0]);
  nodes = search.FindNodes();
  std::string folded = scene;
  // The first character of a scene's label is its fold mark, which turns from '-' to '+'. With the
  // four objects folded away, the next scene moves up to index 1.
  folded[0] = '+';
  EXPECT_EQ(nodes[0].label, folded);
  EXPECT_EQ(nodes[1].label, "- Kept objects");
}

TEST_F(SearchTest, ChoosingAFoundObjectOpensItsInspectorOverTheSearch) {
  PellixSearchSceneObjectViewBuilder& search = OpenSearch();
  search.SetQuery("crater");
  f.engine.StepFrames(1);
  f.Tap("Crater");
  // The three views are the home view, the search and the inspector; popping the last must bring
  // back the same search view.
  EXPECT_EQ(f.console.ViewCount(), 3u);
  EXPECT_EQ(&f.console.CurrentView(), search._pllxDetailViewBuilder.get());
  EXPECT_EQ(search._pllxDetailViewBuilder->InspectedObject()->Name(), "Crater");
  f.console.PopView();
  EXPECT_EQ(&f.console.CurrentView(), &search);
}

}  // namespace
}  // namespace cf
