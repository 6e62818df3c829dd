/*
 * Covers what web requests do before a server is involved: building a query string, choosing a
 * form file's type, reading the file from disk and turning down a URL without an address. The
 * query and type cases work on plain values, while those that read a file or start a request
 * create an engine first. Nothing here steps a frame, so the results must be there when the calls
 * return.
 */
#include "backend/web_request.h"

#include <gtest/gtest.h>

#include "backend/form_file.h"
#include "engine/core/engine.h"
#include "support/temp_dir.h"

namespace cf {
namespace {

// The cast is unchecked, so the text has to be a JSON object; an array would be used as the wrong
// type.
std::shared_ptr<JSONObject> Object(const std::string& text) {
  return std::static_pointer_cast<JSONObject>(JSONNode::Parse(text));
}

TEST(WebRequestQuery, JoinsEncodedMembersAfterTheRightSeparator) {
  // The separator is "&" after an existing query, "?" when there is none, and nothing after a
  // trailing "?". An empty object still adds the "?". A nested object is first written as JSON
  // text and then encoded.
  const struct {
    const char* url;
    const char* query;
    const char* expected;
  } cases[] = {
      {"http://h/p?x=1", R"({"a": 1, "b": 2})", "http://h/p?x=1&a=1&b=2"},
      {"http://h/p", R"({"a": 1, "b": 2})", "http://h/p?a=1&b=2"},
      {"http://h/p?", R"({"a": "1"})", "http://h/p?a=1"},
      {"http://h/p", R"({})", "http://h/p?"},
      {"http://h/p", R"({"q": "a b&c=d", "o": {"k": true}})",
       "http://h/p?q=a%20b%26c%3Dd&o=%7B%22k%22%3Atrue%7D"},
  };
  for (const auto& [url, query, expected] : cases)
    EXPECT_EQ(WebRequest::BuildQueryString(url, Object(query)), expected) << url << " " << query;
}

TEST(FormFileTypes, FollowTheNamesExtension) {
  EXPECT_EQ(FormFile({1, 2}, "icon.png").MimeType, "image/png");
  EXPECT_EQ(FormFile({1, 2}, "data.json").MimeType, "text/json");
  EXPECT_EQ(FormFile({1, 2}, "city.assetbundle").MimeType, "text");
  // An unknown extension leaves the type unset, unless the caller passes one.
  EXPECT_EQ(FormFile({1, 2}, "blob.bin").MimeType, std::nullopt);
  EXPECT_EQ(FormFile({1, 2}, "blob.bin", "application/x-blob").MimeType, "application/x-blob");
}

TEST(FormFileTypes, ReadsAFileFromDiskAndNamesItAfterThePath) {
  Engine engine({.echoLog = false});
  test::TempDir folder;
  const std::string path = (folder / "save.json").string();
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::fputs("{}", file);
  // Closing flushes the buffered text, so the read below finds both bytes.
  std::fclose(file);
  const FormFile read = FormFile::FromPath(path);
  EXPECT_EQ(read.Name, "save.json");
  EXPECT_EQ(read.MimeType, "text/json");
  EXPECT_EQ(read.Bytes, std::vector<uint8_t>({'{', '}'}));
  // A file that can't be read throws nothing: the bytes stay unset, and the name passed in
  // replaces "none.png".
  const FormFile missing = FormFile::FromPath((folder / "none.png").string(), "shown.png");
  EXPECT_EQ(missing.Name, "shown.png");
  EXPECT_FALSE(missing.Bytes);
}

TEST(WebRequestAddress, AUrlWithoutAnAddressIsRejectedAtOnce) {
  Engine engine({.echoLog = false});
  // An empty backendUrl leaves only the route.
  for (auto promise :
       {WebRequest::PostRequest("/api/route", nullptr, 5000), WebRequest::GetRequest("/api/route")})
    EXPECT_TRUE(promise.IsRejected());
  EXPECT_TRUE(WebRequest::DownloadJSON("").IsRejected());
}

}  // namespace
}  // namespace cf
