#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "toolkit/assemblies.h"
#include "toolkit/introspection_extensions.h"
#include "toolkit/serializable_dictionary.h"
#include "toolkit/string_extensions.h"
#include "toolkit/types_getter.h"

namespace cf {
namespace {

using namespace IntrospectionExtensions;
using ::testing::UnorderedElementsAre;

enum class Mood { Calm = 0, Angry = 4 };

struct Body {
  static void Describe(TypeBuilder<Body>& type) {
    type.Named("Test.Body")
        .Field("speed", &Body::speed)
        .Field("mass", &Body::mass)
        .Field("mood", &Body::mood)
        .Field("tags", &Body::tags)
        .Method("Weigh", &Body::Weigh);
  }
  int Weigh() const { return mass; }
  float speed = 1;
  int mass = 2;
  Mood mood = Mood::Angry;
  std::vector<std::string> tags{"hot"};
};

struct Rocket : Body {
  static void Describe(TypeBuilder<Rocket>& type) {
    type.Named("Test.Rocket")
        .Base<Body>()
        .Field("speed", &Rocket::thrust)
        .Field("fuel", &Rocket::fuel)
        .Field("alive", &Rocket::alive);
  }
  double thrust = 3;
  std::optional<int> fuel;
  bool alive = true;
};

/// An interface that is a form of a class template.
struct IHandler {
  virtual ~IHandler() = default;
  virtual void Handle() = 0;
  static void Describe(TypeBuilder<IHandler>& type) {
    type.Named("Test.IHandler<int>").Mark(GenericForm{"Test.IHandler"});
  }
};

struct Handler : IHandler {
  void Handle() override {}
  static void Describe(TypeBuilder<Handler>& type) {
    type.Named("Test.Handler").Implements<IHandler>();
  }
};

struct Glossary : StringStringDictionary {
  static void Describe(TypeBuilder<Glossary>& type) {
    type.Named("Test.Glossary").Base<StringStringDictionary>();
  }
};

struct IntrospectionTest : ::testing::Test {
  IntrospectionTest() {
    engine.Logger().AddListener(this,
                                [this](const LogEntry& entry) { lines.push_back(entry.message); });
    engine.Types().Enum<Mood>("Test.Mood").Value("Calm", Mood::Calm).Value("Angry", Mood::Angry);
    Assemblies::Load(engine, "tests", [](TypeRegistry& types) {
      types.Register<Rocket>();
      types.Register<Handler>();
      types.Register<Glossary>();
    });
  }

  Engine engine{{.echoLog = false}};
  std::vector<std::string> lines;
  Rocket rocket;
};

std::vector<std::string> NamesOf(const std::vector<ClassFieldsData>& fields) {
  std::vector<std::string> names;
  for (const ClassFieldsData& field : fields) names.push_back(field.name);
  return names;
}

TEST_F(IntrospectionTest, TypesAreFoundByNameAndAMissingNameStaysMissing) {
  EXPECT_EQ(GetTypeFromString("Test.Rocket"), &engine.Types().Get<Rocket>());
  EXPECT_EQ(GetTypeFromString("Test.Body, tests"), &engine.Types().Get<Body>());
  EXPECT_EQ(GetTypeFromString("Test.Body, elsewhere"), nullptr);
  EXPECT_EQ(GetTypeFromString(""), nullptr);
  EXPECT_EQ(GetTypeFromString("Test.Late"), nullptr);

  struct Late {
    static void Describe(TypeBuilder<Late>& type) { type.Named("Test.Late"); }
  };
  engine.Types().Register<Late>();
  EXPECT_EQ(GetTypeFromString("Test.Late"), nullptr);  // not looked up again
}

TEST_F(IntrospectionTest, FieldsAreListedTypeByTypeLeavingOutIgnoredNames) {
  EXPECT_EQ(NamesOf(GetAllFields(rocket, kAllMembers)),
            (std::vector<std::string>{"speed", "fuel", "alive", "speed", "mass", "mood", "tags"}));
  EXPECT_EQ(NamesOf(GetPublicFields(rocket, kAllMembers, {"speed"})),
            (std::vector<std::string>{"fuel", "alive", "mass", "mood", "tags"}));
  EXPECT_TRUE(GetAllFields(rocket, BindingFlags::Static | BindingFlags::Public).empty());
  EXPECT_TRUE(GetAllFields({}, kAllMembers).empty());
  ASSERT_EQ(GetAllMethods(rocket, kAllMembers).size(), 1u);
  EXPECT_EQ(GetMethod(rocket, "Weigh", kAllMembers)->name, "Weigh");
}

TEST_F(IntrospectionTest, FieldsAreWrittenOnTheTypeItselfWithConversion) {
  EXPECT_FALSE(SetFieldValue(rocket, "mass", 9, kAllMembers));  // only on the base
  EXPECT_NE(GetSpecificField(rocket, "mass", kAllMembers), nullptr);
  EXPECT_EQ(GetFieldValue<int>(rocket, "mass", kAllMembers), 2);

  EXPECT_TRUE(SetFieldValue(rocket, "speed", 3, kAllMembers));
  EXPECT_EQ(rocket.thrust, 3.0);
  EXPECT_TRUE(SetFieldValue(rocket, "fuel", 3, kAllMembers));
  EXPECT_EQ(rocket.fuel, 3);
  EXPECT_TRUE(SetFieldValue(rocket, "fuel", nullptr, kAllMembers));
  EXPECT_FALSE(rocket.fuel);
  EXPECT_TRUE(SetFieldValue(rocket, "alive", std::string("false"), kAllMembers));
  EXPECT_FALSE(rocket.alive);
  EXPECT_TRUE(SetFieldValue(rocket, "speed", 2.5f, kAllMembers));
  EXPECT_EQ(rocket.thrust, 2.5);

  EXPECT_THROW(SetFieldValue(rocket, "alive", glm::vec3(1), kAllMembers), InvalidCastError);
  EXPECT_THROW(GetFieldValue<int>(rocket, "speed", kAllMembers), InvalidCastError);
  EXPECT_EQ(GetFieldValue<int>(rocket, "nothing", kAllMembers), 0);
  Body body;
  EXPECT_TRUE(SetFieldValue(body, "mass", 2.5, kAllMembers));
  EXPECT_EQ(body.mass, 2);  // halves round to even
  EXPECT_THROW(SetFieldValue(body, "mass", 1e12, kAllMembers), std::overflow_error);
}

TEST_F(IntrospectionTest, AFieldValueSitsInTheSlotOfItsType) {
  const std::vector<ClassFieldsData> fields = GetAllFields(rocket, kAllMembers);
  const ClassFieldsData& alive = fields[2];
  EXPECT_TRUE(alive.boolValue);
  ASSERT_TRUE(alive.otherTypes.As<bool>());
  EXPECT_TRUE(*alive.otherTypes.As<bool>());
  EXPECT_EQ(alive.ToString(), "bool alive = true");
  lines.clear();
  EXPECT_EQ(alive.GetValue<int>(), 0);
  EXPECT_EQ(lines, std::vector<std::string>{R"([shop]: Data is of type "bool" and the requested )"
                                            R"(type is "int32"... returning default(bool))"});
  EXPECT_TRUE(alive.GetValue<bool>());

  const ClassFieldsData& mood = fields[5];
  EXPECT_EQ(mood.enumValue, 4);
  EXPECT_EQ(mood.ToString(), "Mood mood = \"Angry\"");
  const ClassFieldsData& tags = fields[6];
  EXPECT_TRUE(ClassFieldsData::IsList(tags.DeclaredType()));
  EXPECT_EQ(tags.typeName, "List<string>");
  EXPECT_EQ(tags.GetValue<std::vector<std::string>>(), std::vector<std::string>{"hot"});
  EXPECT_TRUE(fields[1].ToString().ends_with(" fuel = null")) << fields[1].ToString();
  EXPECT_EQ(GetAllFields(rocket, kAllMembers, {"speed", "fuel", "alive"})[0].GetValue<int>(), 2);
}

TEST_F(IntrospectionTest, ScansFindConcreteTypesAndFormsOfTemplates) {
  EXPECT_THAT(TypesGetter::GetTypesThatInheritFrom<Body>(),
              UnorderedElementsAre(&engine.Types().Get<Body>(), &engine.Types().Get<Rocket>()));
  EXPECT_EQ(TypesGetter::GetClassesThatInheritFrom<Body>().size(), 2u);
  EXPECT_EQ(TypesGetter::GetTypesThatImplementsInterface<IHandler>(),
            std::vector<const TypeInfo*>{&engine.Types().Get<Handler>()});  // not the interface

  const std::string_view dictionary = StringStringDictionary::kDefinition;
  const TypeInfo& glossary = engine.Types().Get<Glossary>();
  EXPECT_EQ(TypesGetter::GetTypesThatImplementsGenericClass(dictionary),
            std::vector<const TypeInfo*>{&glossary});
  EXPECT_EQ(TypesGetter::GetClassesThatImplementsGenericClass<StringStringDictionary>().size(), 1u);
  EXPECT_TRUE(TypesGetter::IsSubclassOfRawGeneric(glossary, dictionary));
  EXPECT_FALSE(TypesGetter::IsSubclassOfRawGeneric(engine.Types().Get<Rocket>(), dictionary));
  EXPECT_EQ(TypesGetter::GetAllTypesImplementingOpenGenericInterface("Test.IHandler"),
            std::vector<const TypeInfo*>{&engine.Types().Get<Handler>()});
}

TEST(TypesGetter, SimpleNamesDropNamespacesAndOuterTypes) {
  const struct {
    const char* name;
    const char* simple;
  } cases[] = {
      {"List<Game.Outer+Inner>", "List<Outer+Inner>"},
      {"Game.Outer+Inner", "Inner"},
      {"Drune.Threading.MainThreadExecutor", "MainThreadExecutor"},
      {"Plain", "Plain"},
  };
  for (auto [name, simple] : cases) EXPECT_EQ(TypesGetter::GetSimpleName(name), simple);
}

TEST(StringExtensions, NumbersOutOfRangeGiveTheNearestLimit) {
  int number = 7;
  EXPECT_TRUE(StringExtensions::TryParse("99999999999", number));
  EXPECT_EQ(number, INT_MAX);
  EXPECT_TRUE(StringExtensions::TryParse("-99999999999", number));
  EXPECT_EQ(number, INT_MIN);
  EXPECT_FALSE(StringExtensions::TryParse("abc", number));
  EXPECT_EQ(number, 0);
  EXPECT_FLOAT_EQ(StringExtensions::Parse<float>(" 1.5 "), 1.5f);
  EXPECT_TRUE(StringExtensions::Parse<bool>("TRUE"));
  EXPECT_THROW(StringExtensions::Parse<int>("abc"), std::invalid_argument);
  EXPECT_THROW(StringExtensions::Parse<uint8_t>("300"), std::out_of_range);
  EXPECT_EQ(StringExtensions::Parse<glm::vec3>("1 2 3"), glm::vec3(0));  // no conversion
  glm::vec3 vector(1);
  EXPECT_FALSE(StringExtensions::TryParse("1 2 3", vector));
}

TEST_F(IntrospectionTest, EnumerationsParseByNameOrNumber) {
  EXPECT_EQ(StringExtensions::Parse<Mood>("Angry"), Mood::Angry);
  EXPECT_EQ(StringExtensions::Parse<Mood>("0"), Mood::Calm);
}

}  // namespace
}  // namespace cf
