/*
 * Runs HTTP requests against servers on the loopback interface and checks the responses that the
 * engine delivers. Most tests go through Exchange, which sends a request, steps engine frames
 * until the callback has run and hands back what it got. LoopbackServer answers through routes and
 * records what it received, so a test can check both ends of a transfer. RawLoopbackServer stands
 * in for hosts that send broken answers or none. Order of destruction matters throughout: an
 * engine goes before the server that its connections lead to.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/http_request.h"
#include "engine/net/network_service.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

using test::LoopbackServer;
using test::RawLoopbackServer;

struct HttpRequestTest : ::testing::Test {
  // The members, engine included, are built before this body runs. Tests add further routes to the
  // running server before they request them.
  HttpRequestTest() {
    server.Routes().Get("/hello", [](const httplib::Request&, httplib::Response& reply) {
      reply.set_content("hello", "text/plain");
      reply.set_header("ETag", "\"v1\"");
    });
    auto echo = [](const httplib::Request& request, httplib::Response& reply) {
      reply.set_content(request.method + " " + request.body, "text/plain");
    };
    server.Routes().Post("/echo", echo).Put("/echo", echo).Delete("/echo", echo);
    server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& reply) {
      reply.status = 404;
      reply.set_content("{\"gone\":true}", "application/json");
    });
    server.Start();
  }

  /// Sends `request` and steps frames until its response is delivered.
  HttpResponse Exchange(HttpRequest request) {
    std::optional<HttpResponse> got;
    // Counted apart from `got`, which a second delivery would overwrite without a trace.
    int settled = 0;
    request.Send().Then([&](const HttpResponse& response) {
      got = response;
      ++settled;
    });
    EXPECT_TRUE(test::StepUntil(engine, [&] { return got.has_value(); }));
    test::StepFor(engine, 0.05);  // nothing settles it a second time
    EXPECT_EQ(settled, 1);
    // If nothing arrived, an empty response lets the caller's own checks fail instead of reading
    // an empty optional.
    return got.value_or(HttpResponse{});
  }

  LoopbackServer server;  // goes after the engine, whose connections it would wait for
  // Also declared before the engine, so that the folder outlives the engine working in it.
  test::TempDir data;
  Engine engine{{.dataFolder = data.Path(), .echoLog = false}};
};

TEST_F(HttpRequestTest, SendsEachMethodWithItsBodyAndHeaders) {
  HttpRequest get = HttpRequest::Get(server.Url("/hello"));
  get.SetRequestHeader("X-Player", "7");
  const HttpResponse hello = Exchange(get);
  EXPECT_EQ(hello.status, 200);
  EXPECT_EQ(hello.error, "");
  EXPECT_EQ(hello.body, "hello");
  // The server sent "ETag", so finding "etag" shows that the lookup ignores case.
  EXPECT_EQ(hello.GetHeader("etag"), "\"v1\"");
  // Exchange was given a copy of the request, so this also shows that copies share their progress.
  EXPECT_EQ(get.DownloadProgress(), 1);
  EXPECT_EQ(server.Requests().at(0).headers.find("X-Player")->second, "7");

  EXPECT_EQ(Exchange(HttpRequest::Post(server.Url("/echo"), "{\"a\":1}", "application/json")).body,
            "POST {\"a\":1}");
  EXPECT_EQ(Exchange(HttpRequest::Put(server.Url("/echo"), "put", "text/plain")).body, "PUT put");
  // The echo puts a space between method and body, so only the six letters of the method are
  // compared.
  EXPECT_EQ(Exchange(HttpRequest::Delete(server.Url("/echo"))).body.substr(0, 6), "DELETE");
  EXPECT_EQ(NetworkService::Of(engine).InFlight(), 0u);
}

// A form of plain fields goes out URL-encoded; one piece of binary data turns the whole form, its
// plain fields included, into multipart.
TEST_F(HttpRequestTest, PostsFormsUrlEncodedAndFilesAsMultipart) {
  WebForm fields;
  fields.AddField("name", "Ada & Bob");
  fields.AddField("n", "5");
  Exchange(HttpRequest::Post(server.Url("/echo"), fields));
  WebForm withFile;
  // The length is given because the data holds a zero byte, at which a string made from the
  // literal alone would end.
  withFile.AddBinaryData("file", std::string("\x89PNG\0\1", 6), "icon.png", "image/png");
  withFile.AddField("n", "5");
  Exchange(HttpRequest::Post(server.Url("/echo"), withFile));

  const auto received = server.Requests();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].headers.find("Content-Type")->second,
            "application/x-www-form-urlencoded; charset=utf-8");
  // The "&" within the value becomes %26, so the only bare "&" is the one between the two fields.
  EXPECT_EQ(received[0].body, "name=Ada%20%26%20Bob&n=5");
  EXPECT_EQ(received[0].params.find("name")->second, "Ada & Bob");
  EXPECT_TRUE(received[1].headers.find("Content-Type")->second.starts_with("multipart/form-data"));
  const auto& file = received[1].files.find("file")->second;
  EXPECT_EQ(file.filename, "icon.png");
  EXPECT_EQ(file.content_type, "image/png");
  EXPECT_EQ(file.content, std::string("\x89PNG\0\1", 6));
  // The server's parser keeps plain multipart fields in the same map as files, with the value as
  // content.
  EXPECT_EQ(received[1].files.find("n")->second.content, "5");
}

// An answer with an error status still counts as an answer: `networkError` stays false,
// IsHttpError is true and `error` holds the status line.
TEST_F(HttpRequestTest, AnErrorStatusKeepsItsBodyAndStatusLine) {
  const HttpResponse missing = Exchange(HttpRequest::Get(server.Url("/missing")));
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.networkError);
  EXPECT_TRUE(missing.IsHttpError());
  EXPECT_EQ(missing.error, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(missing.body, "{\"gone\":true}");
}

TEST_F(HttpRequestTest, DownloadsPicturesAsTextures) {
  Texture2D picture(3, 2);
  picture.SetPixel(0, 0, {1, 0, 0, 1});
  const std::vector<uint8_t> png = picture.EncodeToPNG();
  // The handler holds `png` by reference, so the bytes must live until the exchange below is over.
  server.Routes().Get("/icon.png", [&](const httplib::Request&, httplib::Response& reply) {
    reply.set_content(std::string(png.begin(), png.end()), "image/png");
  });
  const HttpResponse icon = Exchange(HttpRequest::GetTexture(server.Url("/icon.png")));
  ASSERT_TRUE(icon.texture);
  EXPECT_EQ(icon.texture->Width(), 3);
  EXPECT_EQ(icon.texture->Height(), 2);
  // The one red pixel lies in a corner, so a picture flipped or mirrored on its way would fail
  // here.
  EXPECT_EQ(icon.texture->GetPixel(0, 0), glm::vec4(1, 0, 0, 1));
  // A body that is no picture leaves the texture empty even with status 200, and so does an error
  // status.
  EXPECT_FALSE(Exchange(HttpRequest::GetTexture(server.Url("/hello"))).texture);
  EXPECT_FALSE(Exchange(HttpRequest::GetTexture(server.Url("/missing"))).texture);
}

TEST_F(HttpRequestTest, EndsFaultsOfTheNetworkWithTheirReason) {
  // The server lives only within the braces below, so its URL then names a port where nobody
  // listens.
  std::string closedPort;
  { closedPort = RawLoopbackServer(std::nullopt).Url(); }
  // The header promises 100 bytes, but only 11 follow.
  RawLoopbackServer cutOff("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a part");
  RawLoopbackServer empty(std::string{});
  const struct {
    std::string url;
    std::string error;
  } cases[] = {
      {closedPort, "Cannot connect to destination host"},
      {cutOff.Url(), "Transferred a partial file"},
      {empty.Url(), "Server returned nothing"},
      {"ftp://127.0.0.1/file", "Unsupported protocol"},
  };
  for (const auto& [url, error] : cases) {
    const HttpResponse response = Exchange(HttpRequest::Get(url));
    EXPECT_TRUE(response.networkError) << url;
    EXPECT_EQ(response.status, 0) << url;
    // Only the beginning is compared, so the message may go on with details after the reason.
    EXPECT_TRUE(response.error.starts_with(error)) << url << ": " << response.error;
  }
}

TEST_F(HttpRequestTest, FollowsRedirectsOnlyToHttpAndHttps) {
  server.Routes().Get("/to-hello", [&](const httplib::Request&, httplib::Response& reply) {
    reply.set_redirect(server.Url("/hello"));
  });
  server.Routes().Get("/to-file", [](const httplib::Request&, httplib::Response& reply) {
    reply.set_redirect("file:///etc/passwd");
  });
  server.Routes().Get("/to-ftp", [](const httplib::Request&, httplib::Response& reply) {
    reply.set_redirect("ftp://127.0.0.1/x");
  });
  EXPECT_EQ(Exchange(HttpRequest::Get(server.Url("/to-hello"))).body, "hello");
  for (const char* path : {"/to-file", "/to-ftp"}) {
    const HttpResponse refused = Exchange(HttpRequest::Get(server.Url(path)));
    // A refused redirect ends as a network error with no body; the redirecting reply itself is not
    // passed off as the answer.
    EXPECT_TRUE(refused.networkError) << path;
    EXPECT_EQ(refused.body, "") << path;
  }
}

TEST_F(HttpRequestTest, RefusesAnUntrustedCertificate) {
  LoopbackServer secure(LoopbackServer::Scheme::Https);
  secure.Routes().Get("/hello", [](const httplib::Request&, httplib::Response& reply) {
    reply.set_content("secret", "text/plain");
  });
  secure.Start();
  const HttpResponse refused = Exchange(HttpRequest::Get(secure.Url("/hello")));
  EXPECT_TRUE(refused.networkError);
  // Looking for the word ties the refusal to the certificate, as a plain failure to connect would
  // also set `networkError`.
  EXPECT_NE(refused.error.find("certificate"), std::string::npos) << refused.error;
  EXPECT_EQ(refused.body, "");
}

TEST_F(HttpRequestTest, TimesOutWithoutProgressButNotWhileBytesFlow) {
  RawLoopbackServer stalled(std::nullopt);
  HttpRequest waiting = HttpRequest::Get(stalled.Url());
  // The time-out is in milliseconds: the request must end no sooner than 0.3 s, and the check
  // below leaves room up to 3 s for a slow machine.
  waiting.SetTimeout(300);
  const auto start = std::chrono::steady_clock::now();
  const HttpResponse timedOut = Exchange(waiting);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(timedOut.error, "Request timeout");
  EXPECT_TRUE(timedOut.networkError);
  EXPECT_GE(took, 0.3);
  EXPECT_LT(took, 3.0);

  // Ten pieces, 100 ms apart: a second in all, three times the time-out, yet never idle for it.
  server.Routes().Get("/slow", [](const httplib::Request&, httplib::Response& reply) {
    reply.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      // `offset` counts the bytes already written. At one byte a call, the eleventh call sees 10
      // and ends the body.
      if (offset >= 10) {
        sink.done();
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      sink.write("x", 1);
      return true;
    });
  });
  HttpRequest slow = HttpRequest::Get(server.Url("/slow"));
  slow.SetTimeout(300);
  const HttpResponse finished = Exchange(slow);
  EXPECT_EQ(finished.error, "");
  EXPECT_EQ(finished.body, "xxxxxxxxxx");

  // An upload far larger than the sockets' buffers, taken in at 1 MiB a 30 ms: it outlasts the
  // time-out, and finishes.
  server.Routes().Post("/upload", [](const httplib::Request&, httplib::Response& reply,
                                     const httplib::ContentReader& read) {
    size_t got = 0, sinceRest = 0;
    read([&](const char*, size_t length) {
      got += length;
      // Adds the piece and tests the sum at once. For 32 MiB this gives up to 32 pauses of 30 ms,
      // close to a second and about three times the time-out.
      if ((sinceRest += length) >= (1 << 20)) {
        sinceRest = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
      }
      return true;
    });
    reply.set_content(std::to_string(got), "text/plain");
  });
  const std::string body(32 << 20, 'u');
  HttpRequest upload = HttpRequest::Post(server.Url("/upload"), body, "application/octet-stream");
  upload.SetTimeout(300);
  const auto started = std::chrono::steady_clock::now();
  const HttpResponse uploaded = Exchange(upload);
  EXPECT_EQ(uploaded.error, "");
  // The server answers with the number of bytes it read, so a match means that the whole body
  // arrived.
  EXPECT_EQ(uploaded.body, std::to_string(body.size()));
  // Without this check an upload that finished within 300 ms would pass and prove nothing about
  // the time-out.
  EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
  EXPECT_EQ(upload.UploadProgress(), 1);
}

// Uses no fixture, because the engine has to be destroyed in the middle of the test.
TEST(HttpRequestShutdown, TheEngineGoesCleanlyWithRequestsInFlight) {
  RawLoopbackServer stalled(std::nullopt);
  test::TempDir data;
  // Declared outside the engine's scope, since the callbacks refer to it for as long as the engine
  // may run them.
  bool settled = false;
  {
    Engine engine({.dataFolder = data.Path(), .echoLog = false});
    for (int i = 0; i < 4; ++i)
      HttpRequest::Get(stalled.Url()).Send().Then([&](const HttpResponse&) { settled = true; });
    test::StepFor(engine, 0.1);
    // Shows that the four requests really are under way when the scope ends; otherwise the
    // shutdown would have nothing to drop.
    EXPECT_EQ(NetworkService::Of(engine).InFlight(), 4u);
  }
  // Requests cut off by the shutdown are dropped without a word: their callbacks do not run, not
  // even with an error.
  EXPECT_FALSE(settled);
  // The next engine starts a network thread of its own.
  LoopbackServer server;
  // Built after the server and so destroyed before it, the same order as in HttpRequestTest. It
  // takes over the data folder of the first engine.
  Engine next({.dataFolder = data.Path(), .echoLog = false});
  server.Routes().Get("/", [](const httplib::Request&, httplib::Response& reply) {
    reply.set_content("again", "text/plain");
  });
  server.Start();
  std::optional<std::string> body;
  HttpRequest::Get(server.Url("/")).Send().Then([&](const HttpResponse& r) { body = r.body; });
  EXPECT_TRUE(test::StepUntil(next, [&] { return body.has_value(); }));
  EXPECT_EQ(body, "again");
}

}  // namespace
}  // namespace cf
