/*
 * Computes a table-driven CRC-32, one byte at a time, with the table built at compile time.
 */
#include "engine/core/name_hash.h"

#include <array>

namespace cf {

namespace {
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();
}  // namespace

int32_t NameHash(std::string_view name) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : name) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  // An empty name skips the loop, so the two complements cancel and the id is 0.
  return static_cast<int32_t>(crc ^ 0xFFFFFFFFu);
}

}  // namespace cf
