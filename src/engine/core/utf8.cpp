/*
 * Converts between UTF-8 bytes and code points: DecodeAt reads one sequence, Decode repeats it
 * over a whole text, and Append does the reverse for one code point.
 */
#include "engine/core/utf8.h"

namespace cf::utf8 {

Decoded DecodeAt(std::string_view text, size_t at) {
  // Plain char may be signed, which would spoil the comparisons and shifts below.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
  if (length == 1) return {lead, 1};
  if (length == 0 || at + length > text.size()) return {kReplacement, 1};
  // The mask keeps the lead byte's payload bits. For E2 82 AC the length is 3 and the mask 0x0F,
  // leaving 2; the next bytes give 0x82, then 0x20AC.
  char32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {kReplacement, 1};
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  return {code, length};
}

std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> codes;
  codes.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const Decoded decoded = DecodeAt(text, at);
    codes.push_back(decoded.code);
    // The length is at least 1, so the loop ends even on broken input: a lone E2 82 gives two
    // replacements.
    at += decoded.length;
  }
  return codes;
}

void Append(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace cf::utf8
