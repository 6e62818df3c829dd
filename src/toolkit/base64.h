#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Standard Base64 (with "+", "/" and "=" padding), for bytes carried in text. Any thread.
namespace cf::Base64 {

std::string Encode(std::span<const uint8_t> bytes);
/// The bytes of padded standard Base64 text (a multiple of four characters); none for anything
/// else.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);

}  // namespace cf::Base64
