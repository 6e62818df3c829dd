#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string_view>

/// Colour helpers: alpha replacement, and colours that stand for a text. Colours are RGBA in
/// [0, 1]. Any thread.
namespace cf::ColorExtensions {

/// `color` with its alpha replaced.
glm::vec4 WithAlpha(glm::vec4 color, float alpha);

/// The text's hash, the same on every run and machine: 0 for empty text, otherwise
/// h = h × 31 + c over the UTF-16 code units c of the (UTF-8) text, from h = 0, wrapping at 32
/// bits.
int32_t GetHashCode(std::string_view text);

/// A colour that depends only on the text: the hue is its hash read unsigned, over 2^32, moved out
/// of the band [0.6111, 0.75) by shifting the hues from there up by 0.1388889 (wrapping past 1);
/// `saturation` and `brightness` in [0, 1] complete it. Opaque.
glm::vec4 GetUniqueColor(std::string_view text, float saturation, float brightness);

}  // namespace cf::ColorExtensions
