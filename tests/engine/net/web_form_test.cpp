/*
 * Checks how form fields are percent-encoded, and that text with line breaks is refused wherever
 * it would end up in a header.
 */
#include "engine/net/web_form.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/net/http_request.h"

namespace cf {
namespace {

TEST(WebForm, PercentEncodesEverythingButUnreservedCharacters) {
  EXPECT_EQ(UrlEncode("a-z_0.9~"), "a-z_0.9~");
  // Encoding works on bytes, so "é", two bytes in UTF-8, becomes two escapes.
  EXPECT_EQ(UrlEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
  WebForm form;
  form.AddField("name", "Ada & Bob");
  form.AddField("json", R"({"b":1})");
  EXPECT_FALSE(form.IsMultipart());
  EXPECT_EQ(form.UrlEncoded(), "name=Ada%20%26%20Bob&json=%7B%22b%22%3A1%7D");
}

TEST(WebForm, RefusesTextThatWouldAddHeaderLines) {
  WebForm form;
  EXPECT_THROW(form.AddField("a\r\nX-Evil: 1", "v"), std::invalid_argument);
  EXPECT_THROW(form.AddBinaryData("file", "bytes", "x.png\"\r\nX-Evil: 1"), std::invalid_argument);
  EXPECT_THROW(form.AddBinaryData("file", "bytes", "x.png", "image/png\nX-Evil: 1"),
               std::invalid_argument);
  // A field's value goes into the body, where a line break starts no header; names, file names and
  // content types have no such freedom.
  EXPECT_NO_THROW(form.AddField("note", "two\r\nlines are fine in a value"));
  HttpRequest request = HttpRequest::Get("http://127.0.0.1/");
  EXPECT_THROW(request.SetRequestHeader("X-Id", "1\r\nX-Evil: 1"), std::invalid_argument);
  EXPECT_THROW(request.SetRequestHeader("X-Evil: 1\r\nX-Id", "1"), std::invalid_argument);
  EXPECT_THROW(request.SetRequestHeader("", "1"), std::invalid_argument);
}

}  // namespace
}  // namespace cf
