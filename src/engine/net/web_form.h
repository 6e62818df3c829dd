#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

/// One part of a form: a plain field, or a file with its name and content type.
struct FormPart {
  std::string name;
  std::string data;                        ///< The field's value, or the file's bytes.
  std::optional<std::string> fileName;     ///< Set for a file part.
  std::optional<std::string> contentType;  ///< A file part's type; none: binary data.
};

/// The fields and files of a POST. Without a file it goes out URL-encoded
/// (application/x-www-form-urlencoded, UTF-8); with one, as multipart/form-data.
///
/// Names, file names and content types end up in the request's header lines, so one that holds a
/// line break, a NUL or a double quote is refused with std::invalid_argument: no caller's text can
/// add a line of its own. Values may hold anything.
class WebForm {
 public:
  void AddField(std::string name, std::string value);
  /// A file part; `contentType` none sends it as application/octet-stream.
  void AddBinaryData(std::string name, std::string bytes, std::string fileName,
                     std::optional<std::string> contentType = std::nullopt);

  const std::vector<FormPart>& Parts() const { return parts; }
  bool IsMultipart() const;
  /// The fields as "name=value&...", each percent-encoded; files are left out.
  std::string UrlEncoded() const;

 private:
  std::vector<FormPart> parts;
};

/// `text` percent-encoded for a URL's query or a URL-encoded form: every byte but the unreserved
/// letters, digits and "-._~" becomes "%XX".
std::string UrlEncode(std::string_view text);

/// Throws std::invalid_argument naming `what` when `text` holds CR, LF or NUL, or, when
/// `quoted`, a double quote: text that would break out of a header line or a quoted value.
void RequireSingleLine(std::string_view text, std::string_view what, bool quoted = false);

}  // namespace cf
