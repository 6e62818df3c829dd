// The shipped game's analytics, end to end, against a loopback token endpoint and topic with a
// service-account key made here: the playtest bot plays, and the game itself is played in this
// process where a win is needed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/pubsub_fixture.h"
#include "app/game_start.h"
#include "engine/core/json.h"
#include "engine/platform/input.h"
#include "engine/ui/rect_transform.h"
#include "game/destruction/destructible.h"
#include "playtest_run.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace cf::test {
namespace {

constexpr const char* kPassword = "s3cret-Pa55";
constexpr const char* kEventsRoute = "/v1/projects/pellix-api/topics/user_event:publish";
constexpr const char* kPropertiesRoute = "/v1/projects/pellix-api/topics/user_property:publish";

// Adds questions about the result to what a playtest run returns: its report lines, its log and
// its exit code.
struct Outcome : PlaytestRun {
  bool won() const {
    // The verdict is read from the last report line. The test for emptiness comes first because
    // back() on an empty vector is undefined.
    return !lines.empty() && lines.back().find("\"won\":true") != std::string::npos;
  }
  /// The report without its counts of log lines, which differ with the analytics.
  std::vector<std::string> plays() const {
    // A line holding ,"errors":2,"warnings":1 loses just that part, so runs with and without a
    // working service can be compared for equality.
    std::vector<std::string> result;
    for (const std::string& line : lines)
      result.push_back(std::regex_replace(line, std::regex(R"(,"errors":\d+,"warnings":\d+)"), ""));
    return result;
  }
  size_t Count(std::string_view text) const {
    size_t count = 0;
    // Resumes one character after each match, so overlapping matches count as well.
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }
};

// `wrapper` is a command put in front of the game's own, such as a tracer, and has to bring its
// own trailing space.
Outcome Playtest(const std::string& arguments, const std::string& wrapper = "") {
  return {RunPlaytest(arguments, wrapper)};
}

// The game reads everything from one settings file that points at this key and these servers. The
// handlers note what is wrong under `lock`, and the destructor reports it.
struct Analytics : ::testing::Test {
  TempDir folder;
  std::filesystem::path readOnly = folder / "readonly";
  std::filesystem::path settings = folder / "settings.json";
  ServiceAccountKeyPair keyPair;
  LoopbackServer tokens, topics;
  std::mutex lock;
  std::vector<std::string> problems;

  Analytics() {
    // The settings name the file only as "service.p12" and the folder as `readOnly`; the game
    // looks for it in "PubSubGCP" below that.
    keyPair.Write(readOnly / "PubSubGCP" / "service.p12", kPassword);
    tokens.Routes().Post("/oauth2/v4/token", [this](const httplib::Request& request,
                                                    httplib::Response& response) {
      const std::string assertion = request.get_param_value("assertion");
      const size_t last = assertion.rfind('.');
      // The missing dot is ruled out first: npos + 1 wraps to 0, and the whole text would be taken
      // for a signature.
      if (last == std::string::npos ||
          !keyPair.Verifies(assertion.substr(0, last), FromBase64Url(assertion.substr(last + 1)))) {
        std::lock_guard hold(lock);
        problems.push_back("an assertion does not verify");
        return void(response.status = 400);
      }
      // Always the same token, so the topic can compare each publish with a fixed header.
      response.set_content(R"({"access_token":"tok-e2e","expires_in":3300})", "application/json");
    });
    topics.Routes().Post(".*",
                         [this](const httplib::Request& request, httplib::Response& response) {
                           // A wrong header is noted but still answered like a good one, so the
                           // run goes on and the test fails at its end.
                           if (Header(request.headers, "Authorization") != "Bearer tok-e2e") {
                             std::lock_guard hold(lock);
                             problems.push_back("a publish without the token");
                           }
                           response.set_content("{}", "application/json");
                         });
    tokens.Start();
    topics.Start();
  }
  ~Analytics() override {
    // A test whose own checks all pass still fails here if a server saw something wrong.
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
  }

  void WriteSettings(const std::string& pubSubUrl, const std::string& tokenUrl) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the game opens it. The addresses go in unescaped and must hold no quotes or
    // backslashes. Empty addresses switch publishing off.
    std::ofstream(settings) << R"({"pubSubUrl": ")" << pubSubUrl << R"(", "tokenUrl": ")"
                            << tokenUrl
                            << R"(", "pubSubScope": "https://scopes.example/auth/pubsub",)"
                            << R"( "serviceAccount": "events@analytics.example",)"
                            << R"( "keyFile": "service.p12", "keyFilePassword": ")" << kPassword
                            << R"(", "dataFolder": ")" << readOnly.string() << R"("})";
  }

  /// Every published event's attributes, in publishing order.
  std::vector<std::shared_ptr<JSONNode>> PublishedEvents() {
    std::vector<std::shared_ptr<JSONNode>> events;
    for (const auto& request : topics.Requests()) {
      // User properties go to the same server under another path and are left out here.
      if (request.path != kEventsRoute) continue;
      const JSONPtr body = JSONNode::Parse(request.body);
      // One request can carry several events; they are flattened into one list, which keeps their
      // order within the batch.
      for (const JSONPtr& message : (*body)["messages"].AsArray()->Items())
        events.push_back((*message).Get("attributes"));
    }
    return events;
  }
};

// The names alone, so that a whole run can be compared as one sequence.
std::vector<std::string> Names(const std::vector<std::shared_ptr<JSONNode>>& events) {
  std::vector<std::string> names;
  for (const auto& event : events) names.push_back((*event)["name"].AsString());
  return names;
}

TEST_F(Analytics, ThePlayedCityReachesTheTopicInOrder) {
  WriteSettings(topics.Url(), tokens.Url("/oauth2/v4/token"));
  // One city with a fixed seed, so the play is the same each time. The playtest has ended when
  // this returns, so the requests can be read without waiting.
  const Outcome run = Playtest("--levels 1 --seed 5 --settings " + settings.string());
  ASSERT_FALSE(run.lines.empty()) << run.log;

  const auto events = PublishedEvents();
  const std::vector<std::string> names = Names(events);
  // Has to stop the test, because the lines below index the first two events.
  ASSERT_GE(names.size(), 2u) << run.log;
  EXPECT_EQ(names[0], "session_start");
  EXPECT_EQ(names[1], "startgame");
  const JSONNode& start = *events[1];
  // Attributes travel as text, so numbers and truth values are compared as strings.
  EXPECT_EQ(start["value"].AsString(), "0");
  EXPECT_EQ(start["custom_level"].AsString(), "0");
  EXPECT_EQ(start["levelstayed"].AsString(), "False");
  EXPECT_EQ(start["biome"].AsString(), "0");
  EXPECT_EQ(start["occurence"].AsString(), "1");
  // Digits, an underscore and 32 hexadecimal digits.
  EXPECT_TRUE(std::regex_match(start["id"].AsString(), std::regex(R"(\d+_[0-9a-f]{32})")));
  EXPECT_EQ(start["platform"].AsString(), "android");
  EXPECT_EQ(start["session_number"].AsString(), "1");
  // Both events belong to one session, so their ids must match; the id itself is not fixed.
  EXPECT_EQ(start["session_id"].AsString(), (*events[0])["session_id"].AsString());
  EXPECT_EQ(start["user_id"].AsString().size(), 32u);

  // Looks for the property topic anywhere among the requests, since its place relative to the
  // events is not part of the check.
  bool properties = false;
  for (const auto& request : topics.Requests()) properties |= request.path == kPropertiesRoute;
  EXPECT_TRUE(properties) << "the session start publishes the user properties";
  EXPECT_EQ(run.Count("GetAccessToken failed"), 0u) << run.log;
  EXPECT_EQ(run.Count("PushMessage failed"), 0u) << run.log;
  // Neither the key file's password nor the token may appear in the game's log.
  EXPECT_EQ(run.log.find(kPassword), std::string::npos);
  EXPECT_EQ(run.log.find("tok-e2e"), std::string::npos);

  // The last two events need a won city, so without a win the rest has no meaning.
  ASSERT_TRUE(run.won()) << run.lines.back();
  ASSERT_EQ(names.size(), 4u) << run.log;
  EXPECT_EQ(names[2], "endgame");
  EXPECT_EQ(names[3], "unlocknewcity");
  const JSONNode& end = *events[2];
  EXPECT_EQ(end["beatbest"].AsString(), "True");
  EXPECT_EQ(end["newcityunlocked"].AsString(), "True");
  // The event's value repeats the progress reached.
  EXPECT_EQ(end["value"].AsString(), end["progress"].AsString());
  for (const char* key : {"custom_level", "levelstayed", "biome", "upgradelavacount",
                          "upgradeeruptioncount", "upgradeearthquakecount"})
    EXPECT_TRUE(end.HasKey(key)) << key;
  // The city just unlocked is number 1; the one played was number 0.
  EXPECT_EQ((*events[3])["custom_level"].AsString(), "1");
}

/// The middle of the interface element at `path`, in screen pixels.
glm::vec2 Middle(World& world, const std::string& path) {
  Ref<SceneObject> object = world.Find(path);
  // A path that is not found gives (0, 0). The tap then misses its button, and the mistake shows
  // in the state checked afterwards.
  if (!object) return {};
  const auto corners = object->GetComponent<RectTransform>()->GetWorldCorners();
  // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (10, 20) and (50, 60)
  // give (30, 40).
  return (glm::vec2(corners[0]) + glm::vec2(corners[2])) / 2.0f;
}

TEST_F(Analytics, AWonCityEndsAndUnlocksTheNextInOrder) {
  WriteSettings(topics.Url(), tokens.Url("/oauth2/v4/token"));
  TempDir data;
  // Declared outside the block, like `data`, because the engine reads the clock through a
  // reference and uses the folder until it is destroyed.
  int64_t now = 1'900'000'000'000;
  {
    // The engine lives only in this block. Leaving it ends the engine, so the last batch is out
    // before the topic's requests are read.
    EngineOptions options;
    options.dataFolder = data.Path();
    options.assetsFolder = app::AssetsFolder();
    options.generatedAssetsFolder = app::GeneratedAssetsFolder();
    options.seed = 5;
    options.wallClock = [&now] { return now; };
    options.echoLog = false;
    Engine engine(options);
    // The libraries are registered with the settings before the first scene loads, since that
    // scene already runs with them.
    app::RegisterLibraries(engine, app::ReadSettings(settings.string()));
    app::LoadFirstScene(engine, app::kFirstScene);
    World& world = World::Of(engine);
    // Runs whole frames at sixty a second. The wall clock gains 1000 / 60 = 16 milliseconds a
    // frame in whole numbers, so a second of frames moves it by 960.
    auto frames = [&](double seconds) {
      for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        now += 1000 / 60;
        engine.Step(1.0 / 60);
      }
    };
    // Each half lasts 0.05 * 60 = 3 frames, so the press is seen on its own before the release.
    auto tap = [&](glm::vec2 at) {
      Input::Of(engine).QueueDown(at);
      frames(0.05);
      Input::Of(engine).QueueUp(at);
      frames(0.05);
    };
    frames(3);
    tap(Middle(world, "Screens/SafeArea/Flow/Home/Erupt/Button"));
    frames(3);
    // Stops at the first screen that was not reached; later taps would land on the wrong one.
    ASSERT_EQ(GameFlow::Instance()->CurrentState()->id, GameStates::InGame);
    // The city falls at once: every building burns.
    for (const Ref<game::Destructible>& building : world.FindObjectsOfType<game::Destructible>())
      building->UpdateState(game::Destructible::DESTRUCTIBLE_STATE::BURNED);
    // Time for the game to notice that nothing is left standing and to end the round.
    frames(6);
    ASSERT_EQ(GameFlow::Instance()->CurrentState()->id, GameStates::GameOver);
    frames(4);  // the results count up before their buttons come
    tap(Middle(world, "Screens/SafeArea/Flow/GameOver/Buttons/NewCity"));
    frames(2);  // the biome's row steps on, then the travel popup asks
    tap(Middle(world, "Screens/SafeArea/Flow/Travel/Popup/Card/Buttons/Go"));
    frames(4);
    // The next city: the last "endGame" was at level 0, like the start value, so this one
    // counts as staying.
    tap(Middle(world, "Screens/SafeArea/Flow/Home/Erupt/Button"));
    frames(3);
    world.SetFocus(false);  // as quitting does
  }
  const std::vector<std::string> names = Names(PublishedEvents());
  // The exact sequence, so an event that is missing, doubled or out of place fails.
  EXPECT_EQ(names, (std::vector<std::string>{"session_start", "startgame", "endgame",
                                             "unlocknewcity", "startgame"}));
  const auto events = PublishedEvents();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ((*events[4])["custom_level"].AsString(), "1");
  EXPECT_EQ((*events[4])["levelstayed"].AsString(), "True");
  // Occurrences are counted per event name: this is the second "startgame" of the run.
  EXPECT_EQ((*events[4])["occurence"].AsString(), "2");
  const JSONNode& end = *events[2];
  EXPECT_EQ(end["newcityunlocked"].AsString(), "True");
  EXPECT_EQ(end["value"].AsString(), end["progress"].AsString());
  EXPECT_EQ(end["levelstayed"].AsString(), "False");
  // Only their presence is checked, as their values depend on how the round went.
  for (const char* key : {"custom_level", "beatbest", "biome", "upgradelavacount",
                          "upgradeeruptioncount", "upgradeearthquakecount", "occurence", "id"})
    EXPECT_TRUE(end.HasKey(key)) << key;
  EXPECT_EQ((*events[1])["custom_level"].AsString(), "0");
  EXPECT_EQ((*events[3])["custom_level"].AsString(), "1");
}

TEST_F(Analytics, TheGamePlaysTheSameWhateverTheServersDo) {
  const std::string play = "--levels 1 --seed 7 --max-seconds 20";
  // Empty addresses give the baseline: a run that publishes nothing and contacts no server.
  WriteSettings("", "");
  const Outcome offline = Playtest(play + " --settings " + settings.string());
  ASSERT_FALSE(offline.lines.empty()) << offline.log;
  EXPECT_TRUE(topics.Requests().empty());

  LoopbackServer failing;
  failing.Routes().Post(
      ".*", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
  failing.Start();
  // Takes the connection but sends no reply, so requests last until their time-out.
  RawLoopbackServer stalled(std::nullopt);
  const std::string down = "http://127.0.0.1:9";  // the discard port: nothing listens there
  // Three ways to fail: the connection is refused, the answer never comes, or the answer is an
  // error.
  const std::vector<std::pair<std::string, std::string>> servers = {
      {down, down},
      {stalled.Url(), stalled.Url("/oauth2/v4/token")},
      {failing.Url(), failing.Url("/oauth2/v4/token")},
  };
  for (const auto& [pubSub, token] : servers) {
    WriteSettings(pubSub, token);
    const Outcome run = Playtest(play + " --settings " + settings.string());
    // Apart from the counts of log lines, the report must match the offline run exactly, so
    // waiting for a server may not disturb the play.
    EXPECT_EQ(run.plays(), offline.plays()) << token << "\n" << run.log;
    // With delays of 5, 10 and 20 seconds, attempts fall near 0, 5 and 15; the next, near 35, lies
    // beyond the twenty seconds played.
    EXPECT_LE(run.Count("GetAccessToken failed"), 3u) << token << "\n" << run.log;
    // Line counts are compared with the offline log, which leaves room for six more lines,
    // whatever the game itself writes.
    EXPECT_LE(std::count(run.log.begin(), run.log.end(), '\n'),
              std::count(offline.log.begin(), offline.log.end(), '\n') + 6)
        << token << "\n"
        << run.log;
  }
}

TEST_F(Analytics, WithDefaultSettingsTheGameOpensNoConnection) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  WriteSettings("", "");
  const std::string trace = (folder / "trace").string();
  // -f follows threads and child processes too, so a connection made from a worker thread is not
  // missed. Only connect calls are recorded, in a file apart from the game's output.
  const Outcome run = Playtest("--levels 1 --idle --max-seconds 5 --settings " + settings.string(),
                               "strace -f -qq -e trace=connect -o " + trace + " ");
  ASSERT_FALSE(run.lines.empty()) << run.log;
  std::ifstream file(trace);
  const std::string calls((std::istreambuf_iterator<char>(file)), {});
  // Where the system forbids tracing, the trace says nothing about the game, so the test is
  // skipped rather than passed or failed.
  if (calls.find("PTRACE") != std::string::npos || run.code > 1)
    GTEST_SKIP() << "tracing is not allowed here";
  // Local sockets (the display server's, the system logger's) are no network connection.
  std::istringstream lines(calls);
  // "AF_INET" is also the beginning of "AF_INET6", so this one search covers both address
  // families, while a local AF_UNIX socket passes.
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.find("AF_INET") == std::string::npos) << line;
}

}  // namespace
}  // namespace cf::test
