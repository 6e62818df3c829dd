/*
 * Runs media downloads against loopback HTTP servers while the test steps engine frames until the
 * promises settle. Queue hands a URL to the download pool and records how and when it ended, which
 * lets the first test check that six downloads finish in the order they were queued, failures
 * included. The second test loads JSON files and checks that a copy kept in the static data store
 * spares later requests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/api_response.h"
#include "backend/media.h"
#include "persistence/static_data_store.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"
#include "toolkit/workspace_settings.h"

namespace cf {
namespace {

struct MediaDownloadTest : ::testing::Test {
  MediaDownloadTest() {
    Texture2D picture(2, 3);
    const std::vector<uint8_t> png = picture.EncodeToPNG();
    // The handler copies the PNG bytes because it runs after this constructor's locals are gone. A
    // request that already names the current ETag gets an empty 304, any other the picture and its
    // ETag.
    server.Routes().Get("/avatar.png",
                        [png](const httplib::Request& request, httplib::Response& reply) {
                          if (request.get_header_value("If-None-Match") == "\"abc\"") {
                            reply.status = 304;
                            return;
                          }
                          reply.set_header("ETag", "\"abc\"");
                          reply.set_content(std::string(png.begin(), png.end()), "image/png");
                        });
    // Answers with status 200 but no picture, so the failure has to come from decoding the reply
    // and not from its status.
    server.Routes().Get("/page.png", [](const httplib::Request&, httplib::Response& reply) {
      reply.set_content("<html></html>", "text/html");
    });
    server.Routes().Get("/missing.png", [](const httplib::Request&, httplib::Response& reply) {
      reply.status = 404;
    });
    server.Routes().Get("/files/levels.json",
                        [](const httplib::Request&, httplib::Response& reply) {
                          reply.set_content(R"({"count": 3})", "application/json");
                        });
    server.Routes().Get("/files/list.json", [](const httplib::Request&, httplib::Response& reply) {
      reply.set_content("[1, 2]", "application/json");
    });
    server.Start();
  }

  // All three optionals stay empty until the download ends. A sprite that is set but holds an
  // empty Ref is a success without a picture, which differs from no result.
  struct Settled {
    std::optional<Ref<Sprite>> sprite;
    std::optional<std::string> error;
    std::optional<ERROR_STATUS> code;
    int order = 0;  ///< When it settled, from 1.
  };

  // The handlers share ownership of the record, so it lives until the promise is done with them,
  // even if the test has dropped its own pointer.
  std::shared_ptr<Settled> Queue(const std::string& url, std::optional<std::string> etag) {
    auto settled = std::make_shared<Settled>();
    Media::DownloadInPool(url, etag)
        .Then([this, settled](const Ref<Sprite>& sprite) {
          settled->sprite = sprite;
          settled->order = ++finished;
        })
        .Catch([this, settled](std::exception_ptr error) {
          try {
            // Rethrown to learn its type: a PellixError gives a code besides its text, another
            // standard exception gives the text alone and leaves the code unset.
            std::rethrow_exception(error);
          } catch (const PellixError& pellix) {
            settled->code = pellix.Code();
            settled->error = pellix.what();
          } catch (const std::exception& plain) {
            settled->error = plain.what();
          }
          settled->order = ++finished;
        });
    return settled;
  }

  test::LoopbackServer server;
  test::TempDir data;
  // Declared after the server and the folder: it needs the folder's path when it is built, and it
  // is destroyed before both.
  Engine engine{{.dataFolder = data.Path(), .echoLog = false}};
  int finished = 0;
};

TEST_F(MediaDownloadTest, DownloadsOneAtATimeAndGoesOnAfterAFailure) {
  // The stalled server never answers, so the first download can end through this limit alone.
  // Raising it makes the test slower.
  WorkspaceSettings::Instance()->requestTimeout = 300;
  test::RawLoopbackServer stalled(std::nullopt);
  auto waiting = Queue(stalled.Url("/never.png"), std::nullopt);
  // The temporary server is gone at the end of the inner block, which leaves a URL whose port
  // nobody listens on.
  std::string closed;
  { closed = test::RawLoopbackServer(std::nullopt).Url("/gone.png"); }
  auto refused = Queue(closed, std::nullopt);
  auto missing = Queue(server.Url("/missing.png"), std::nullopt);
  auto current = Queue(server.Url("/avatar.png"), std::string("\"abc\""));
  auto page = Queue(server.Url("/page.png"), std::nullopt);
  auto fresh = Queue(server.Url("/avatar.png"), std::nullopt);
  // No frame has been stepped yet, so all six still count, the first one included.
  EXPECT_EQ(Media::QueuedDownloads(), 6u);
  ASSERT_TRUE(test::StepUntil(engine, [&] { return finished == 6; }));
  EXPECT_EQ(Media::QueuedDownloads(), 0u);

  EXPECT_EQ(waiting->error, "Request timeout");
  EXPECT_EQ(refused->code, ERROR_STATUS::UNKNOWN_ERROR);
  EXPECT_EQ(refused->error, "Cannot connect to destination host");
  EXPECT_EQ(missing->code, ERROR_STATUS::UNKNOWN_ERROR);
  ASSERT_TRUE(current->sprite);  // 304: the caller's copy is current
  // The outer optional is set and the Ref inside is empty: there was nothing new to show.
  EXPECT_FALSE(*current->sprite);
  EXPECT_EQ(page->error, "No image found at " + server.Url("/page.png") + ", responseCode: 200");
  ASSERT_TRUE(fresh->sprite && *fresh->sprite);
  // The texture is named after the ETag with its quotes removed, so "\"abc\"" becomes "abc".
  EXPECT_EQ((*fresh->sprite)->GetTexture()->Name(), "abc");
  EXPECT_EQ((*fresh->sprite)->GetTexture()->Height(), 3);
  EXPECT_EQ((*fresh->sprite)->Pivot(), glm::vec2(0, 0));
  // The first download uses up its whole time limit and still ends first, which shows that the
  // quicker ones behind it waited for their turn.
  const std::vector<int> order{waiting->order, refused->order, missing->order,
                               current->order, page->order,    fresh->order};
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  const auto received = server.Requests();
  // The stalled and the closed address belong to other servers, so four of the six requests arrive
  // here: missing, current, page and fresh, at indexes 0 to 3.
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[1].headers.find("If-None-Match")->second, "\"abc\"");
  EXPECT_FALSE(received[3].headers.contains("If-None-Match"));
}

TEST_F(MediaDownloadTest, KeepsADownloadedJSONFileAsItsLocalCopy) {
  // Returns the JSON text on success and the error's message on failure, so both can be compared
  // as strings. An empty result means that nothing settled in time.
  auto load = [&](const std::string& url) {
    std::optional<std::string> got;
    Media::GetJSONFile(url)
        .Then([&](const std::shared_ptr<JSONObject>& json) { got = json->ToString(); })
        .Catch([&](std::exception_ptr error) {
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& caught) {
            got = caught.what();
          }
        });
    EXPECT_TRUE(test::StepUntil(engine, [&] { return got.has_value(); }));
    return got.value_or("");
  };
  const std::string url = server.Url("/files/levels.json");
  EXPECT_EQ(load(url), R"({"count":3})");
  const std::string key =
      "medias/127.0.0.1:" + url.substr(url.rfind(':') + 1, url.find('/', 8) - url.rfind(':') - 1) +
      "/files/levels.json";
  EXPECT_EQ(DruneStaticData::Instance()->Get(key), R"({"count":3})");
  EXPECT_EQ(load(url), R"({"count":3})");
  EXPECT_EQ(load(url), R"({"count":3})");
  // Three loads made one request: the second and third were answered from the stored copy.
  EXPECT_EQ(server.Requests().size(), 1u);
  // The reply is valid JSON, but an array, and a JSON file has to hold an object.
  EXPECT_EQ(load(server.Url("/files/list.json")), "Fail decode text to JSONObject format.");
}

}  // namespace
}  // namespace cf
