/*
 * Drives the staff console by typed lines that name its rows: they open views, change a
 * component's fields and call its method. CommandLineTest puts a Gauge into the world and gathers
 * the engine's log messages, because the console's answers appear there. The first test goes
 * through the keyboard and frames, the second calls RunLine directly, and the last tries
 * FindRowByName on a tree of rows built by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "devconsole/console_command_line.h"
#include "devconsole/pellix_scene_object_detail_view_builder.h"
#include "devconsole/pellix_search_scene_object_view_builder.h"

namespace cf {
namespace {

using test::ConsoleFixture;
using ::testing::Contains;
using ::testing::HasSubstr;

class Gauge : public Component {
 public:
  // The names given here are the ones the lines below type, so renaming a field or the method
  // means changing those lines too.
  static void Describe(TypeBuilder<Gauge>& type) {
    type.Named("Test.Gauge")
        .Base<Component>()
        .Field("pressure", &Gauge::pressure)
        .Field("armed", &Gauge::armed)
        .Method("Vent", &Gauge::Vent);
  }
  void Vent() { pressure = 0; }

  // Differs from the 0 that Vent sets, so a rejected line that leaves 5 can be told from one that
  // cleared the field.
  int32_t pressure = 5;
  bool armed = false;
};

struct CommandLineTest : ::testing::Test {
  CommandLineTest() {
    f.AddSwitch();
    gauge = f.world.CreateObject("Boiler")->AddComponent<Gauge>();
    // Begins with the other object's name, so typing "Boiler" has to pick the whole name and not
    // just a match.
    f.world.CreateObject("Boiler Room");
    f.engine.Logger().AddListener(
        this, [this](const LogEntry& entry) { logged.push_back(entry.message); });
  }
  // Members are destroyed in reverse order, so the list of messages goes before the engine.
  // Without this, a message logged during the engine's shutdown would be added to a dead list.
  ~CommandLineTest() override { f.engine.Logger().RemoveListeners(this); }

  /// Types a line on the command line and presses Enter, as a keyboard does.
  void Enter(std::string_view line) {
    // The text takes one frame and the key two more, down and up, so the line has run when this
    // returns.
    f.Type(line);
    f.PressKey(Key::Enter);
  }

  ConsoleFixture f;
  Ref<Gauge> gauge;
  std::vector<std::string> logged;
};

TEST_F(CommandLineTest, TypedLinesFindAnObjectChangeItsFieldAndRunItsMethod) {
  f.PressKey(Key::Backquote);
  ASSERT_TRUE(f.console.IsOpen());

  Enter("Inspect Game Object");
  EXPECT_THAT(logged, Contains("Console: pressed \"Inspect Game Object\""));
  ASSERT_NE(dynamic_cast<PellixSearchSceneObjectViewBuilder*>(&f.console.CurrentView()), nullptr);
  // Fills in the search field of the view; the next line then picks a row by its name.
  Enter("Name = boil");
  Enter("Boiler");
  ASSERT_NE(dynamic_cast<PellixSceneObjectDetailViewBuilder*>(&f.console.CurrentView()), nullptr);

  Enter("pressure = 9");
  EXPECT_EQ(gauge->pressure, 9);
  Enter("armed = true");
  EXPECT_TRUE(gauge->armed);
  // The part before ">" names a category, and the row is looked for inside it.
  Enter("Gauge Methods > Vent()");
  EXPECT_EQ(gauge->pressure, 0);
  // Inspected anew, the rows read the fields again.
  Enter("back");
  Enter("Boiler");
  // Drops the earlier messages, so the value found below was logged by the next line, where a
  // field's name alone asks for its value.
  logged.clear();
  Enter("pressure");
  EXPECT_THAT(logged, Contains("Console: pressure = 0"));

  // The first step leaves the object's details for the search, the second the search for the first
  // view.
  Enter("back");
  Enter("back");
  EXPECT_EQ(f.console.ViewCount(), 1u);
  Enter("close");
  EXPECT_FALSE(f.console.IsOpen());

  for (const char* said : {"Console: back to \"Staff console\"", "Console: closed"})
    EXPECT_THAT(logged, Contains(said));
}

TEST_F(CommandLineTest, LinesThatNameNothingUsableSayWhyAndChangeNothing) {
  ASSERT_TRUE(f.console.Open());
  const struct {
    const char* line;
    const char* said;
  } cases[] = {
      {"back", "there is no view to go back to"},
      {"Boiler", "no row \"Boiler\" in \"Staff console\""},
      {"Pellix = on", "\"Pellix\" is a category: nothing can be typed into it"},
  };
  for (const auto& [line, said] : cases) {
    logged.clear();
    f.console.RunLine(line);
    EXPECT_THAT(logged, Contains(HasSubstr(said))) << line;
  }
  f.console.RunLine("Inspect Game Object");
  f.console.RunLine("Boiler");
  logged.clear();
  // A value of the wrong kind is refused with a message, and the field keeps what it had.
  f.console.RunLine("armed = maybe");
  EXPECT_FALSE(gauge->armed);
  EXPECT_THAT(logged, Contains(HasSubstr("takes true or false")));
  f.console.RunLine("pressure = lots");
  EXPECT_EQ(gauge->pressure, 5);
  EXPECT_THAT(logged, Contains(HasSubstr("\"pressure\" takes a number, not \"lots\"")));
}

TEST(FindRowByName, PrefersWholeLabelsThenEndsAfterABlankOrASlash) {
  ViewItem root{.kind = ViewItem::Kind::Category};
  root.AddText("Boiler");
  root.AddButton("Room/Boiler Room", {});
  root.AddButton("Room/Boiler", {});
  // Rows are held by pointer, so this reference stays good while more rows are added to the root.
  ViewItem& methods = root.AddCategory("Gauge Methods");
  methods.AddButton("<alpha=#66>public <alpha=#FF>void Vent()", {});
  root.AddCategory("Other Methods").AddButton("<alpha=#66>public <alpha=#FF>void Vent()", {});
  root.AddButton("Reboiler", {});

  // Case does not matter and the style tags are no part of a label. "oiler" fails because a match
  // may start after a blank or a slash but not inside a word. Two rows end in "Vent()": the bare
  // name takes the first, and a category before ">" reaches the other.
  const struct {
    const char* name;
    const ViewItem* row;
  } cases[] = {
      {"boiler", root.children[2].get()},  // the text is skipped; "Boiler Room" ends otherwise
      {"ROOM/BOILER ROOM", root.children[1].get()},
      {"Vent()", methods.children[0].get()},
      {"Other Methods > vent()", root.children[4]->children[0].get()},
      {"public void Vent()", methods.children[0].get()},
      {"oiler", nullptr},
      {"Gauge Methods > Boiler", nullptr},
      {"", nullptr},
  };
  for (const auto& [name, row] : cases) EXPECT_EQ(FindRowByName(root, name), row) << name;
}

}  // namespace
}  // namespace cf
