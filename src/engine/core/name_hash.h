#pragma once

#include <cstdint>
#include <string_view>

namespace cf {

/// The id of a name: the CRC-32 (reflected, polynomial 0xEDB88320, initial value and final
/// complement all ones) of its UTF-8 bytes, read as a signed 32-bit integer. Animator parameters,
/// animator states and flow parameters are all addressed by it.
int32_t NameHash(std::string_view name);

}  // namespace cf
