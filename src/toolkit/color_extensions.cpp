/*
 * Derives a repeatable color from text. The text becomes UTF-16 units, the units a 32-bit hash,
 * and the hash a hue that is moved past a skipped band before conversion from HSV to RGB. Equal
 * text, saturation and brightness therefore give equal colors.
 */
#include "toolkit/color_extensions.h"

#include <cmath>
#include <vector>

namespace cf::ColorExtensions {

namespace {

// Hues from about 0.611 up to 0.75, or 220 to 270 degrees, are left out by GetUniqueColor.
constexpr double kSkippedFrom = 0.6111111;
constexpr double kSkippedWidth = 0.1388889;

/// The UTF-16 code units of UTF-8 text; a malformed sequence counts as U+FFFD.
std::vector<uint16_t> Utf16Of(std::string_view text) {
  std::vector<uint16_t> units;
  // Enough for any input, as no sequence yields more units than it has bytes.
  units.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    uint32_t code = length == 1   ? lead
                    : length == 2 ? (lead & 0x1F)
                    : length == 3 ? (lead & 0x0F)
                                  : (lead & 0x07);
    // The length is checked before the loop, which would otherwise read past the end of a cut-off
    // sequence.
    bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      units.push_back(0xFFFD);
      // Moves on by one byte only, so a valid character right after a broken lead byte is still
      // read.
      ++i;
      continue;
    }
    i += static_cast<size_t>(length);
    if (code >= 0x10000) {
      // Code points above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and
      // 0xDE00.
      code -= 0x10000;
      units.push_back(static_cast<uint16_t>(0xD800 + (code >> 10)));
      units.push_back(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      units.push_back(static_cast<uint16_t>(code));
    }
  }
  return units;
}

/// RGB of a hue in [0, 1], saturation and value.
glm::vec4 FromHsv(double hue, float saturation, float value) {
  // The outer fmod turns hue 1 into sector 0, the same red as hue 0. Hue 0.75 gives 4.5: sector 4,
  // fraction 0.5.
  const double sector = std::fmod(hue * 6.0, 6.0);
  const int whole = static_cast<int>(std::floor(sector));
  const auto fraction = static_cast<float>(sector - whole);
  const float p = value * (1 - saturation);
  const float q = value * (1 - saturation * fraction);
  const float t = value * (1 - saturation * (1 - fraction));
  switch (whole) {
    case 0:
      return {value, t, p, 1};
    case 1:
      return {q, value, p, 1};
    case 2:
      return {p, value, t, 1};
    case 3:
      return {p, q, value, 1};
    case 4:
      return {t, p, value, 1};
    default:
      return {value, p, q, 1};
  }
}

}  // namespace

glm::vec4 WithAlpha(glm::vec4 color, float alpha) { return {color.r, color.g, color.b, alpha}; }

int32_t GetHashCode(std::string_view text) {
  uint32_t hash = 0;
  // Unsigned arithmetic wraps on overflow, where signed would be undefined. "ab" gives 97 * 31 +
  // 98 = 3105.
  for (uint16_t unit : Utf16Of(text)) hash = hash * 31u + unit;
  return static_cast<int32_t>(hash);
}

glm::vec4 GetUniqueColor(std::string_view text, float saturation, float brightness) {
  // Read as unsigned, so a negative hash also falls in [0, 1): -1 lands just below 1.
  double hue = static_cast<double>(static_cast<uint32_t>(GetHashCode(text))) / 4294967296.0;
  if (hue >= kSkippedFrom) {
    // Shifts the upper hues over the band and wraps them: 0.65 becomes about 0.789, and 0.9
    // becomes 1.039, then 0.039.
    hue += kSkippedWidth;
    if (hue > 1) hue -= 1;
  }
  return FromHsv(hue, saturation, brightness);
}

}  // namespace cf::ColorExtensions
