#include "toolkit/template_string.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/file_io.h"
#include "support/temp_dir.h"
#include "toolkit/open_url.h"
#include "toolkit/ordered_dictionary.h"

namespace cf {
namespace {

using Texts = OrderedDictionary<std::string, std::optional<std::string>>;

struct TemplateStringTest : ::testing::Test {
  TemplateStringTest() {
    engine.Logger().AddListener(this,
                                [this](const LogEntry& entry) { lines.push_back(entry.message); });
  }
  test::TempDir dir;
  Engine engine{{.assetsFolder = dir / "assets", .echoLog = false}};
  std::vector<std::string> lines;
};

TEST_F(TemplateStringTest, FillsEachPlaceholderOfEachKeyInTurn) {
  const struct {
    const char* input;
    Texts replacement;
    const char* output;
  } cases[] = {
      {"Hello {{name}}, {{name}}!", {{"name", "World"}}, "Hello World, World!"},
      {"[{{gone}}]", {{"gone", std::nullopt}}, "[]"},
      {"{{other}} stays", {{"name", "x"}}, "{{other}} stays"},
      {"{{a}}", {{"a", "{{b}}"}, {"b", "x"}}, "x"},  // a later key sees what the earlier left
      // Keys and values are plain text: no pattern, no substitution.
      {"{{a.b}} {{a+b}}", {{"a.b", "$&$1"}, {"a+b", "\\1"}}, "$&$1 \\1"},
  };
  for (const auto& [input, replacement, output] : cases)
    EXPECT_EQ(TemplateString::Replace(input, replacement), output) << input;
}

TEST_F(TemplateStringTest, LogsEachPlaceholderOnce) {
  TemplateString::Replace("{{name}} {{name}}", Texts{{"name", "World"}});
  EXPECT_EQ(lines, std::vector<std::string>{"replacement string {{name}}"});
}

TEST_F(TemplateStringTest, AGivenPatternIsARegularExpressionWithSubstitutions) {
  const auto angled = [](const std::string& key) { return "<" + key + "(\\d)>"; };
  EXPECT_EQ(TemplateString::Replace("<n1> and <n2>", Texts{{"n", "#$1"}}, angled), "#1 and #2");
  EXPECT_EQ(lines, std::vector<std::string>{"replacement string <n(\\d)>"});
}

TEST_F(TemplateStringTest, AFileTemplateIsFilledAndWrittenOut) {
  const auto resource = dir / "assets/resources/Templates/page.txt";
  std::filesystem::create_directories(resource.parent_path());
  std::ofstream(resource) << "name: {{name}}\n";
  const std::string output = (dir / "page.out").string();
  const std::string filled =
      TemplateFile::Replace("Templates/page.txt", output, Texts{{"name", "Etna"}});
  EXPECT_EQ(filled, "name: Etna\n");
  EXPECT_EQ(ReadFile(output), filled);
  EXPECT_THROW(TemplateFile::Replace("Templates/none.txt", output, Texts{}), FileError);
  EXPECT_THROW(TemplateFile::Replace("../secret.txt", output, Texts{}), std::invalid_argument);
}

TEST(OpenURL, OpensNothing) { EXPECT_FALSE(OpenURL::CanOpenURL("https://example.org")); }

}  // namespace
}  // namespace cf
