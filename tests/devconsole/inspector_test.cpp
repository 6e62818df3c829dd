/*
 * Checks how the console's object inspector turns reflected components into a tree of view items,
 * and how those items act on the live object. Most tests build the tree directly through Inspect
 * and call the items' callbacks; one goes through the console with taps and typing instead.
 * Changing a setting or losing the object takes effect on the tree at the next RefreshIfDirty, so
 * the tests call it before they look again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "devconsole/pellix_scene_object_detail_view_builder.h"
#include "devconsole/pellix_search_scene_object_command.h"

namespace cf {
namespace {

using test::ConsoleFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ProbeBase : public Component {
 public:
  static void Describe(TypeBuilder<ProbeBase>& type) {
    type.Named("Test.ProbeBase")
        .Base<Component>()
        .Field("level", &ProbeBase::level)
        .Method("Reset", &ProbeBase::Reset);
  }
  void Reset() { level = 0; }
  int32_t level = 1;
};

// A component with one field for each kind of row the inspector draws. The methods are described
// out of alphabetical order so that sorting shows, and Scale takes a parameter so that its absence
// from the buttons shows.
class Probe : public ProbeBase {
 public:
  static void Describe(TypeBuilder<Probe>& type) {
    type.Named("Test.Probe")
        .Base<ProbeBase>()
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("armed", &Probe::armed)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Method("Values", &Probe::Values)
        .Method("Arm", &Probe::Arm)
        .Method("Answer", &Probe::Answer)
        .Method("Scale", &Probe::Scale);
  }
  int32_t Answer() const { return 42; }
  void Arm() { armed = true; }
  float Scale(float by) const { return speed * by; }
  std::vector<std::string> Values() const { return {"a", "b"}; }

  int32_t count = 5;
  float speed = 1.5f;
  bool armed = false;
  std::string label = "hot";
  glm::vec3 offset{1, 2, 3};
};

// Gives the labels of the direct children only, in order, so the expectations pin down one level
// of the tree at a time.
std::vector<std::string> Labels(const ViewItem& item) {
  std::vector<std::string> labels;
  for (const auto& child : item.children) labels.push_back(child->label);
  return labels;
}

struct InspectorTest : ::testing::Test {
  InspectorTest() {
    f.AddSwitch();
    probe = f.world.CreateObject("Probe Holder")->AddComponent<Probe>();
    f.engine.Logger().AddListener(
        this, [this](const LogEntry& entry) { logged.push_back(entry.message); });
  }
  // The members are destroyed in reverse order, so the list of messages goes before the engine
  // does. Without this removal, a line logged during teardown would be appended to a destroyed
  // vector.
  ~InspectorTest() override { f.engine.Logger().RemoveListeners(this); }

  /// The inspector of the probe's object, built as the console builds it.
  PellixSceneObjectDetailViewBuilder& Inspect() {
    // This inspector is not shown in the console, so the tree has to be built by hand: naming the
    // object comes first, then the refresh that reads its components.
    inspector.SetSceneObject(probe->OwnerRef());
    inspector.RefreshIfDirty();
    return inspector;
  }

  ConsoleFixture f;
  Ref<Probe> probe;
  PellixSceneObjectDetailViewBuilder inspector;
  std::vector<std::string> logged;
};

TEST_F(InspectorTest, ListsComponentsWithTheirOwnFieldsAsInputsCheckboxesAndTexts) {
  ViewItem& root = Inspect().Root();
  EXPECT_THAT(Labels(root), ElementsAre("Settings", "Transform", "Probe"));
  ViewItem& probeCategory = *root.children[2];
  EXPECT_THAT(Labels(probeCategory), ElementsAre("Probe Variables", "Probe Methods"));
  EXPECT_TRUE(probeCategory.children[0]->collapsed);

  const ViewItem& variables = *probeCategory.children[0];
  // Five fields make six children, because the first is the heading with the class name. That is
  // why row i is compared with child i + 1 below.
  ASSERT_EQ(variables.children.size(), 6u);
  EXPECT_EQ(variables.children[0]->label, "<color=#ffb066><size=110%>Probe<size=85%>\n</color>");
  const struct {
    ViewItem::Kind kind;
    const char* label;
    const char* text;
    bool numeric;
  } rows[] = {
      {ViewItem::Kind::TextInput, "count", "5", true},
      {ViewItem::Kind::TextInput, "speed", "1.5", true},
      {ViewItem::Kind::Checkbox, "armed", "", false},
      {ViewItem::Kind::TextInput, "label", "hot", false},
      {ViewItem::Kind::Text, "<alpha=#66>Vector3<alpha=#FF> offset = [1,2,3]\n\n", "", false}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    const ViewItem& row = *variables.children[i + 1];
    EXPECT_EQ(row.kind, rows[i].kind) << rows[i].label;
    EXPECT_EQ(row.label, rows[i].label);
    EXPECT_EQ(row.text, rows[i].text) << rows[i].label;
    EXPECT_EQ(row.numeric, rows[i].numeric) << rows[i].label;
  }
}

TEST_F(InspectorTest, InputsWriteTheFieldOnlyWhenTheirTextReadsAsItsType) {
  ViewItem& root = Inspect().Root();
  root.Find("count")->onEdit("7");
  // Text that does not read as an int leaves the field at the 7 written just before.
  root.Find("count")->onEdit("x");
  root.Find("speed")->onEdit("2.25");
  // The whole text must read as a number. Taking the part that parses would store 2.2 here, and
  // the check for 2.25 would fail.
  root.Find("speed")->onEdit("2.2.5");
  root.Find("armed")->onToggle(true);
  root.Find("label")->onEdit("cold");
  EXPECT_EQ(probe->count, 7);
  EXPECT_EQ(probe->speed, 2.25f);
  EXPECT_TRUE(probe->armed);
  EXPECT_EQ(probe->label, "cold");
}

TEST_F(InspectorTest, BaseClassesShowOnlyWhenAskedAndNeverTheEnginesComponentBase) {
  ViewItem* probeCategory = Inspect().Root().Find("Probe");
  EXPECT_EQ(probeCategory->Find("ProbeBase Variables"), nullptr);

  // The toggle changes the setting, and the refresh builds the tree that shows it. The category is
  // looked up again afterwards, since a pointer into the earlier tree may no longer be valid.
  inspector.Root().Find("Show base classes")->onToggle(true);
  inspector.RefreshIfDirty();
  probeCategory = inspector.Root().Find("Probe");
  EXPECT_THAT(Labels(*probeCategory), ElementsAre("Probe Variables", "Probe Methods",
                                                  "ProbeBase Variables", "ProbeBase Methods"));
  // The rebuilt checkbox has to carry the setting over, or it would look unticked while the base
  // classes are listed.
  EXPECT_TRUE(inspector.Root().Find("Show base classes")->checked);
  inspector.Root().Find("level")->onEdit("9");
  EXPECT_EQ(probe->level, 9);
  EXPECT_EQ(inspector.Root().Find("Component Variables"), nullptr);
}

TEST_F(InspectorTest, ParameterlessMethodsAreSortedButtonsThatCallAndLogTheirResult) {
  ViewItem& methods = *Inspect().Root().Find("Probe Methods");
  EXPECT_THAT(Labels(methods), ElementsAre("Public Methods", "Non-Public Methods",
                                           "Public Static Methods", "Non-Public Static Methods"));
  const ViewItem& listed = *methods.children[0];
  EXPECT_THAT(Labels(listed), ElementsAre("<alpha=#66>public <alpha=#FF>int32 Answer()",
                                          "<alpha=#66>public <alpha=#FF>void Arm()",
                                          "<alpha=#66>public <alpha=#FF>List<string> Values()"));

  // The sorted order is Answer, Arm, Values, although the probe describes them as Values, Arm,
  // Answer.
  listed.children[0]->onClick();
  listed.children[1]->onClick();
  listed.children[2]->onClick();
  EXPECT_TRUE(probe->armed);
  // Three clicks leave two messages: Arm returns void and logs nothing, so its effect is checked
  // on the field. A list is written as its size in brackets, then one element to a line.
  EXPECT_THAT(logged, ElementsAre("Invoking: public int32 Answer()\n\t42",
                                  "Invoking: public List<string> Values()\n\t[2]:\n\t\ta,\n\t\tb"));
}

TEST_F(InspectorTest, AFingerSearchesOpensEditsAFloatAndPressesAMethodButton) {
  ASSERT_TRUE(f.console.Open());
  f.engine.StepFrames(1);
  f.Tap("Inspect Game Object");
  EXPECT_EQ(f.console.CurrentView().Title(), "Find an object");

  f.Tap("Name");
  // The object is named "Probe Holder", so the search has to ignore case to find it.
  f.Type("holder");
  f.engine.StepFrames(1);  // the results are laid out
  f.Tap("Probe Holder");
  ASSERT_EQ(f.console.CurrentView().Title(), "Probe Holder");

  f.Tap("Probe Variables");  // unfolds
  f.Tap("speed");
  // Three backspaces erase the characters of "1.5", and the typed text then replaces it instead of
  // being added to it.
  for (int i = 0; i < 3; ++i) f.PressKey(Key::Backspace);
  f.Type("2.25");
  EXPECT_EQ(probe->speed, 2.25f);

  f.Tap("Probe Methods");
  f.Tap("Probe Methods", "Public Methods");  // not the transform's
  // The first argument names the category to look in, and the second the item to tap.
  f.Tap("Probe Methods", "<alpha=#66>public <alpha=#FF>void Arm()");
  EXPECT_TRUE(probe->armed);
  EXPECT_TRUE(f.console.IsOpen());
}

TEST_F(InspectorTest, AnObjectGoneShowsSoAndItsButtonsDoNothing) {
  ViewItem& root = Inspect().Root();
  // The callbacks are copied out while the object exists, so they can be called after it is
  // destroyed. Both must then notice the loss and return without touching the component.
  const std::function<void()> arm = root.Find("<alpha=#66>public <alpha=#FF>void Arm()")->onClick;
  const std::function<void(const std::string&)> count = root.Find("count")->onEdit;
  f.world.Destroy(probe->Owner());
  f.engine.StepFrames(1);
  arm();
  count("3");
  inspector.MarkDirty();
  inspector.OnFrame();
  inspector.RefreshIfDirty();
  EXPECT_NE(inspector.Root().Find("The object is gone."), nullptr);
}

}  // namespace
}  // namespace cf
