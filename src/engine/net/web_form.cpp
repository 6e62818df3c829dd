/*
 * Collects form parts in the order they are added and joins the plain fields into one encoded
 * string. Names and content types are checked before their part is stored, so a refused one throws
 * and leaves the form as it was.
 */
#include "engine/net/web_form.h"

#include <stdexcept>

namespace cf {

void RequireSingleLine(std::string_view text, std::string_view what, bool quoted) {
  for (char c : text)
    if (c == '\r' || c == '\n' || c == '\0' || (quoted && c == '"'))
      throw std::invalid_argument(std::string(what) +
                                  " holds a line break, a NUL or a quote, and is refused: " +
                                  "it would end up in a header line of the request");
}

void WebForm::AddField(std::string name, std::string value) {
  RequireSingleLine(name, "A form field's name", true);
  parts.push_back({std::move(name), std::move(value), std::nullopt, std::nullopt});
}

void WebForm::AddBinaryData(std::string name, std::string bytes, std::string fileName,
                            std::optional<std::string> contentType) {
  RequireSingleLine(name, "A form field's name", true);
  RequireSingleLine(fileName, "A file name", true);
  if (contentType) RequireSingleLine(*contentType, "A file's content type", true);
  parts.push_back({std::move(name), std::move(bytes), std::move(fileName), std::move(contentType)});
}

bool WebForm::IsMultipart() const {
  // What counts is that a file name is set, not that it has text: a file added with an empty name
  // still makes the form multipart.
  for (const FormPart& part : parts)
    if (part.fileName) return true;
  return false;
}

std::string WebForm::UrlEncoded() const {
  std::string out;
  for (const FormPart& part : parts) {
    if (part.fileName) continue;
    // Testing the output instead of a position keeps a skipped leading file from leaving a stray
    // '&'.
    if (!out.empty()) out += '&';
    out += UrlEncode(part.name);
    out += '=';
    out += UrlEncode(part.data);
  }
  return out;
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, because a negative char shifted right would index before kHex; byte 0xE9 gives 14
    // and 9, hence "%E9".
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

}  // namespace cf
