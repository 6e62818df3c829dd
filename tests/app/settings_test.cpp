/*
 * The tests write a small JSON file into a fresh folder, load it, and compare either the fields or
 * the exact error text. Errors begin with the file's path, followed by a line and column where the
 * fault has a position. The last test covers where the settings file is looked for, which depends
 * on environment variables. ScopedEnvironment changes those and puts them back, so the tests after
 * it see the original values.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/file_io.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

using test::TempDir;

TEST(LoadSettings, AMissingFileGivesTheDefaults) {
  TempDir dir;
  // Nothing has written this file, and loading it still must not throw.
  const Settings settings = LoadSettings(dir / "settings.json");
  EXPECT_EQ(settings.backendUrl, "");
  EXPECT_EQ(settings.passPhrase, "");
  EXPECT_TRUE(settings.staffAccounts.empty());
}

TEST(LoadSettings, ReadsEveryKey) {
  TempDir dir;
  const auto file = dir / "settings.json";
  // Each key has a different value, so two fields filled from each other's keys would show up.
  WriteFileAtomically(file, R"({
    "backendUrl": "http://127.0.0.1:1/api", "publishingUrl": "p", "logCollectorUrl": "l",
    "mediaAliasUrl": "ma", "mediaRegionUrl": "mr", "pubSubUrl": "ps", "tokenUrl": "t",
    "pubSubScope": "scope", "serviceAccount": "s@example.org", "keyFile": "/k.p12",
    "keyFilePassword": "kp", "dataFolder": "/data", "passPhrase": "pp",
    "staffAccounts": ["ada", "grace"]
  })");
  const Settings settings = LoadSettings(file);
  EXPECT_EQ(settings.backendUrl, "http://127.0.0.1:1/api");
  EXPECT_EQ(settings.publishingUrl, "p");
  EXPECT_EQ(settings.logCollectorUrl, "l");
  EXPECT_EQ(settings.mediaAliasUrl, "ma");
  EXPECT_EQ(settings.mediaRegionUrl, "mr");
  EXPECT_EQ(settings.pubSubUrl, "ps");
  EXPECT_EQ(settings.tokenUrl, "t");
  EXPECT_EQ(settings.pubSubScope, "scope");
  EXPECT_EQ(settings.serviceAccount, "s@example.org");
  EXPECT_EQ(settings.keyFile, "/k.p12");
  EXPECT_EQ(settings.keyFilePassword, "kp");
  EXPECT_EQ(settings.dataFolder, "/data");
  EXPECT_EQ(settings.passPhrase, "pp");
  EXPECT_EQ(settings.staffAccounts, (std::vector<std::string>{"ada", "grace"}));
}

// Columns count from 1 and point at the bad value, not its key: in {"backendUrl": 5} the 5 is the
// 16th character. For a list the bad element is named, so the 7 after "ada" gives column 27, not
// the list's 19. An unknown key has no position, and gets a suggestion here when it differs from a
// real one only in case.
TEST(LoadSettings, RefusesWhatItCannotUseNamingTheFileAndTheFault) {
  const struct {
    const char* content;
    const char* message;  // after the file's path
  } cases[] = {
      {R"({"backendURL": "x"})", ": unknown setting 'backendURL'; did you mean 'backendUrl'?"},
      {R"({"staffaccounts": []})",
       ": unknown setting 'staffaccounts'; did you mean 'staffAccounts'?"},
      {R"({"server": "x"})", ": unknown setting 'server'"},
      {R"({"backendUrl": 5})", ":1:16: setting 'backendUrl' must be a text"},
      {R"({"passPhrase": null})", ":1:16: setting 'passPhrase' must be a text"},
      {R"({"staffAccounts": "ada"})", ":1:19: setting 'staffAccounts' must be a list of texts"},
      {R"({"staffAccounts": ["ada", 7]})",
       ":1:27: setting 'staffAccounts' must be a list of texts"},
      {R"(["backendUrl"])", ":1:1: the settings must be one JSON object"},
  };
  for (auto [content, message] : cases) {
    SCOPED_TRACE(content);
    TempDir dir;
    const auto file = dir / "settings.json";
    WriteFileAtomically(file, content);
    try {
      LoadSettings(file);
      // ADD_FAILURE records the failure without throwing, so the loop goes on to the remaining
      // cases.
      ADD_FAILURE() << "loaded";
    } catch (const SettingsError& error) {
      EXPECT_EQ(error.what(), file.string() + message);
    }
  }
}

TEST(LoadSettings, GivesTheLineAndColumnOfTextThatIsNotJSON) {
  TempDir dir;
  const auto file = dir / "settings.json";
  WriteFileAtomically(file, "{\n  \"backendUrl\": \"x\",\n  oops\n}\n");
  try {
    LoadSettings(file);
    ADD_FAILURE() << "loaded";
  } catch (const SettingsError& error) {
    EXPECT_EQ(std::string(error.what()).rfind(file.string() + ":3:3: ", 0), 0u) << error.what();
  }
}

/// Sets an environment variable for one scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name(name) {
    // The old value is copied into a string because the pointer from getenv may not survive the
    // setenv below.
    if (const char* old = std::getenv(name)) before = old;
    // A null value removes the variable, which is not the same as setting it to an empty text.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnvironment() { before ? setenv(name, before->c_str(), 1) : unsetenv(name); }

 private:
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name;
  // Empty when the variable was not set before, which tells the destructor to unset it.
  std::optional<std::string> before;
};

TEST(DefaultSettingsPath, UsesTheConfigFolderElseTheHomeFolder) {
  ScopedEnvironment home("HOME", "/home/ada");
  {
    ScopedEnvironment config("XDG_CONFIG_HOME", "/etc/ada");
    EXPECT_EQ(DefaultSettingsPath(), "/etc/ada/cinderfall/settings.json");
  }
  {
    // A relative config folder is passed over, so the result is the same as with the variable
    // unset.
    ScopedEnvironment config("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(DefaultSettingsPath(), "/home/ada/.config/cinderfall/settings.json");
  }
  ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(DefaultSettingsPath(), "/home/ada/.config/cinderfall/settings.json");
}

}  // namespace
}  // namespace cf
