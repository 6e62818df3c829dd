/*
 * Converts bytes to and from padded Base64 with OpenSSL's block functions, checking the text
 * before decoding and trimming the result afterwards.
 */
#include "toolkit/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace cf::Base64 {

namespace {

bool IsBase64Character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

std::string Encode(std::span<const uint8_t> bytes) {
  // Each started group of three bytes takes four characters: 4 bytes need 4 * ((4 + 2) / 3) = 8.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  // EVP_EncodeBlock also writes a terminating zero, which falls on the string's own terminator and
  // is not counted in the result.
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(written));
  return text;
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text) {
  const size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  // Only the end may hold "=", and the alphabet is checked here because EVP_DecodeBlock itself
  // tolerates surrounding white space.
  const bool wellFormed =
      text.size() % 4 == 0 &&
      std::all_of(text.begin(), text.end() - static_cast<ptrdiff_t>(padding), IsBase64Character);
  if (!wellFormed) return std::nullopt;
  std::vector<uint8_t> bytes(text.size() / 4 * 3);
  const int decoded =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
  if (decoded < 0) return std::nullopt;
  // "QQ==" decodes to 3 bytes, of which 2 are padding, leaving 1.
  bytes.resize(static_cast<size_t>(decoded) - padding);  // the block decoder counts the padding
  return bytes;
}

}  // namespace cf::Base64
