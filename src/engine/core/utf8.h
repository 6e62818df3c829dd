#pragma once

// UTF-8 text as code points, and back.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cf::utf8 {

/// What stands in for a byte that starts no whole, valid sequence.
inline constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t code = 0;
  size_t length = 1;  ///< In bytes; 1 for a byte that starts no valid sequence.
};

/// The code point that starts at byte `at` of `text` (`at` < its size); a byte that starts no
/// whole, valid sequence gives `kReplacement` with a length of 1.
Decoded DecodeAt(std::string_view text, size_t at);

/// The code points of `text`, each broken sequence's first byte as one `kReplacement`.
std::vector<char32_t> Decode(std::string_view text);

/// Appends `code` to `out` in UTF-8.
void Append(std::string& out, char32_t code);

}  // namespace cf::utf8
