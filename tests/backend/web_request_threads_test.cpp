/*
 * Sends requests to loopback servers and steps engine frames until the promises settle. The
 * fixture's routes give fixed replies or whatever its body member holds, while raw servers stand
 * for connections that stall, break off or say nothing. An Outcome records how a promise ended,
 * and Await goes on stepping after that to show that it settled once. Where the sent data matters,
 * it is read back from the server's request list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/form_file.h"
#include "backend/web_request.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

using test::LoopbackServer;
using test::RawLoopbackServer;

// Unchecked cast: pass the text of a JSON object and nothing else.
std::shared_ptr<JSONObject> Object(const std::string& text) {
  return std::static_pointer_cast<JSONObject>(JSONNode::Parse(text));
}

/// How a promise settled, counted, so that a second settling shows.
template <class T>
struct Outcome {
  // Both handlers keep a pointer to this object, so it must stay in place until the promise has
  // settled. The value type is deduced from the promise, which is why the tests write plain
  // Outcome.
  explicit Outcome(const Promise<T>& promise) {
    promise.Then([this](const T& got) {
      value = got;
      ++settled;
    });
    promise.Catch([this](std::exception_ptr thrown) {
      try {
        std::rethrow_exception(thrown);
      } catch (const std::exception& caught) {
        error = caught.what();
      }
      ++settled;
    });
  }
  std::optional<T> value;
  std::optional<std::string> error;
  int settled = 0;
};

struct TransportTest : ::testing::Test {
  TransportTest() {
    // Handlers are added before Start, so the server has its routes when the first request comes.
    server.Routes().Post("/form", [](const httplib::Request&, httplib::Response& reply) {
      reply.set_content(R"({"status": 1})", "application/json");
    });
    server.Routes().Get("/fail", [](const httplib::Request&, httplib::Response& reply) {
      reply.status = 500;
      reply.set_content(R"({"status": 0})", "application/json");
    });
    // The same reply as for the GET, so a different outcome must come from how the client treats
    // the two methods.
    server.Routes().Post("/fail", [](const httplib::Request&, httplib::Response& reply) {
      reply.status = 500;
      reply.set_content(R"({"status": 0})", "application/json");
    });
    // Reads the member when the request arrives, not when the route is added, so one route can
    // serve a different text in each case.
    server.Routes().Post("/text", [this](const httplib::Request&, httplib::Response& reply) {
      reply.set_content(body, "text/plain");
    });
    server.Routes().Get("/text", [this](const httplib::Request&, httplib::Response& reply) {
      reply.set_content(body, "text/plain");
    });
    server.Start();
  }

  /// Steps frames until the outcome is in, then some more, as a game would.
  template <class T>
  void Await(const Outcome<T>& outcome) {
    EXPECT_TRUE(test::StepUntil(engine, [&] { return outcome.settled > 0; }));
    // A late second settling, such as a timeout after an error, would fall into these extra frames
    // and raise the count to 2.
    test::StepFor(engine, 0.05);
    EXPECT_EQ(outcome.settled, 1);
  }

  LoopbackServer server;
  std::string body;  ///< What "/text" answers; set before the request.
  test::TempDir data;
  // Comes after the folder whose path it takes, and is destroyed before the server.
  Engine engine{{.dataFolder = data.Path(), .echoLog = false}};
};

TEST_F(TransportTest, PostsOneFieldPerMemberAndFillWhenThereIsNone) {
  Outcome posted(WebRequest::PostRequest(server.Url("/form"),
                                         Object(R"({"a": {"b": 1}, "c": "x", "n": 5})"), 5000));
  Await(posted);
  ASSERT_TRUE(posted.value && *posted.value);
  EXPECT_EQ((**posted.value)["status"].AsInt(), 1);
  Outcome empty(WebRequest::PostRequest(server.Url("/form"), MakeJSONObject(), 5000));
  Await(empty);
  Outcome none(WebRequest::PostRequest(server.Url("/form"), nullptr, 5000));
  Await(none);

  const auto received = server.Requests();
  ASSERT_EQ(received.size(), 3u);
  // The members keep their order, and the nested object travels as its JSON text, {"b":1},
  // percent-encoded.
  EXPECT_EQ(received[0].body, "a=%7B%22b%22%3A1%7D&c=x&n=5");
  EXPECT_EQ(received[0].params.find("a")->second, R"({"b":1})");
  // An object without members and a null pointer are treated alike: a placeholder field is sent,
  // so the body is not empty.
  EXPECT_EQ(received[1].body, "Fill=Empty");
  EXPECT_EQ(received[2].body, "Fill=Empty");
}

TEST_F(TransportTest, SendsTheFileAsThePartFileWithItsType) {
  // The last name has no known type, and the part then goes out as "application/octet-stream".
  const struct {
    const char* name;
    const char* type;
  } cases[] = {{"icon.png", "image/png"},
               {"city.assetbundle", "text"},
               {"blob.bin", "application/octet-stream"}};
  for (const auto& [name, type] : cases) {
    Outcome sent(WebRequest::PostRequest(server.Url("/form"), Object(R"({"k": "v"})"), 5000,
                                         FormFile({0, 1, 2, 255}, name)));
    Await(sent);
    const auto last = server.Requests().back();
    ASSERT_TRUE(last.files.contains("file")) << name;
    const auto& file = last.files.find("file")->second;
    EXPECT_EQ(file.filename, name);
    EXPECT_EQ(file.content_type, type);
    // The length is given because the content starts with a zero byte, at which a plain C string
    // would end and compare as empty.
    EXPECT_EQ(file.content, std::string("\0\1\2\xff", 4));
    // With a file attached, the other members become parts of the same multipart body instead of
    // encoded fields.
    EXPECT_EQ(last.files.find("k")->second.content, "v");
  }
}

TEST_F(TransportTest, RefusesAFileNameThatWouldAddHeaderLines) {
  // The quote would close the file name and the line break would begin a header line of its own,
  // so the promise is rejected before a frame has run.
  Outcome refused(WebRequest::PostRequest(server.Url("/form"), nullptr, 5000,
                                          FormFile({1}, "x.png\"\r\nContent-Type: text/html")));
  EXPECT_TRUE(refused.error);
  // Gives a request that was sent after all the time to reach the server before the list is
  // checked.
  test::StepFor(engine, 0.1);
  EXPECT_EQ(refused.settled, 1);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(TransportTest, AnErrorStatusRejectsAPostButNotAGet) {
  Outcome post(WebRequest::PostRequest(server.Url("/fail"), nullptr, 5000));
  Await(post);
  // The rejection carries the status line, not the JSON of the reply.
  EXPECT_EQ(post.error, "HTTP/1.1 500 Internal Server Error");
  Outcome get(WebRequest::GetRequest(server.Url("/fail")));
  Await(get);
  // The GET resolves with the parsed body in spite of status 500, so its callers must look at the
  // content to notice a failure.
  ASSERT_TRUE(get.value && *get.value);
  EXPECT_EQ((**get.value)["status"].AsInt(), 0);
  Outcome text(WebRequest::DownloadTextFile(server.Url("/fail")));
  Await(text);
  EXPECT_TRUE(text.error);
}

TEST_F(TransportTest, EveryBrokenReplySettlesOnceWhileFramesGoOn) {
  // No reply text means a server that keeps the client waiting, whereas the empty text further
  // down makes one that ends without sending anything.
  RawLoopbackServer stalled(std::nullopt);
  // Announces 50 bytes and sends 10, so the transfer ends early.
  RawLoopbackServer cutOff("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{\"status\":");
  RawLoopbackServer silent(std::string{});
  std::string closed;
  { closed = RawLoopbackServer(std::nullopt).Url(); }
  // These arrays are well formed, yet 300 levels deep they are turned down with the same message
  // as text that is no JSON.
  const std::string nested = std::string(300, '[') + std::string(300, ']');
  const struct {
    std::string url;
    std::string body;
    const char* error;  ///< A part of the rejection's message; null: it resolves.
  } cases[] = {
      {closed, "", "Cannot connect to destination host"},
      {stalled.Url(), "", "Request timeout"},
      {cutOff.Url(), "", "partial"},
      {silent.Url(), "", "nothing"},
      {server.Url("/text"), "", nullptr},  // an empty reply resolves with none
      {server.Url("/text"), "<html>busy</html>", "is no JSON"},
      {server.Url("/text"), nested, "is no JSON"},
  };
  for (const auto& [url, reply, error] : cases) {
    // Must be set before the request starts. The raw servers ignore it.
    body = reply;
    Outcome posted(WebRequest::PostRequest(url, nullptr, 300));
    Await(posted);
    if (error) {
      ASSERT_TRUE(posted.error) << url;
      EXPECT_NE(posted.error->find(error), std::string::npos) << url << ": " << *posted.error;
    } else {
      ASSERT_TRUE(posted.value) << url;
      // The promise resolves, but with a null object, so callers have to test the pointer before
      // they read from it.
      EXPECT_FALSE(*posted.value);
    }
  }
}

TEST_F(TransportTest, DownloadsJSONObjectsOnly) {
  body = R"({"level": 3})";
  Outcome object(WebRequest::DownloadJSON(server.Url("/text")));
  Await(object);
  ASSERT_TRUE(object.value);
  EXPECT_EQ((**object.value)["level"].AsInt(), 3);
  // A valid array and plain text fail with the same message, as an object is the one form
  // accepted.
  for (const char* text : {"[1, 2]", "not json"}) {
    body = text;
    Outcome refused(WebRequest::DownloadJSON(server.Url("/text")));
    Await(refused);
    EXPECT_EQ(refused.error, "Can't parse content at url : " + server.Url("/text"));
  }
}

}  // namespace
}  // namespace cf
