/*
 * Turns a string into a flat list of styled items for text layout. The text is decoded to code
 * points and walked once; a tag either changes a stack of styles, adds a line break or sprite, or
 * turns out to be unknown and is left as text. Each item gets a copy of the style in force when it
 * is added, so later tags don't touch earlier items. The helpers report a malformed value as empty
 * or false, which is what sends a tag back to being text.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

#include "engine/core/utf8.h"
#include "engine/ui/sprite_asset.h"

namespace cf {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Strips one pair of matching quotes: "coin" in quotes becomes coin, while a lone quote or a
// mismatched pair comes back unchanged. The result is a view into the caller's text.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Accepts the text only if all of it is a number, so "40x" and the empty string both fail. A
// leading plus sign fails too, as from_chars doesn't take one.
std::optional<float> Number(std::string_view text) {
  float value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

std::optional<glm::vec4> HexColor(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  // Checking all digits first lets the arithmetic below use them without testing for -1.
  for (char c : text)
    if (digit(c) < 0) return std::nullopt;
  // Starts as opaque white, so the forms without alpha digits leave alpha at 1.
  glm::vec4 color(1);
  if (text.size() == 3 || text.size() == 4) {
    // One digit stands for the same digit twice: 8 gives 8/15 = 0.533, the same as 88 in the long
    // form, 136/255.
    for (size_t i = 0; i < text.size(); ++i) color[static_cast<int>(i)] = digit(text[i]) / 15.0f;
  } else if (text.size() == 6 || text.size() == 8) {
    for (size_t i = 0; i < text.size() / 2; ++i)
      color[static_cast<int>(i)] = (digit(text[2 * i]) * 16 + digit(text[2 * i + 1])) / 255.0f;
  } else {
    return std::nullopt;
  }
  return color;
}

std::optional<glm::vec4> NamedColor(std::string_view name) {
  static const std::pair<const char*, glm::vec4> names[] = {
      {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
      {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
  };
  // Only the wanted name is lowered, so entries in the table have to be lower case to be found.
  const std::string wanted = Lower(name);
  for (const auto& [known, color] : names)
    if (wanted == known) return color;
  return std::nullopt;
}

/// The look of text inside nested tags: a stack for each kind of tag.
class StyleStack {
 public:
  explicit StyleStack(const TextStyle& base) : base(base) {}

  // Works out the style from the tops of the stacks on each call. An open alpha tag wins over the
  // alpha of a colour tag whichever was opened first, and the base alpha multiplies either one, so
  // fading the whole text also fades its tagged parts: a base alpha of 0.5 under <alpha=#80> gives
  // about 0.25.
  TextStyle Current() const {
    TextStyle style = base;
    if (!sizes.empty()) style.size = sizes.back();
    glm::vec4 color = colors.empty() ? base.color : colors.back();
    // Without a colour tag the base colour already holds its own alpha, which mustn't be
    // multiplied in twice.
    color.a *= colors.empty() ? 1.0f : base.color.a;
    if (!alphas.empty()) color.a = alphas.back() * base.color.a;
    style.color = color;
    style.bold = base.bold || bold > 0;
    return style;
  }

  /// Applies a tag's name and value; false when it is no tag that this knows.
  bool Apply(const std::string& name, std::string_view value, bool closing) {
    if (closing) {
      // A closing tag that carries a value is no tag, so it stays as text.
      if (!value.empty()) return false;
      if (name == "size" && !sizes.empty()) return sizes.pop_back(), true;
      if (name == "color" && !colors.empty()) return colors.pop_back(), true;
      if (name == "alpha" && !alphas.empty()) return alphas.pop_back(), true;
      if (name == "b" && bold > 0) return --bold, true;
      // A closing tag with nothing left to close is still recognised, and so vanishes from the
      // text without effect.
      return name == "size" || name == "color" || name == "alpha" || name == "b";
    }
    // Bold is counted, not switched, so an inner </b> leaves the outer <b> in force.
    if (name == "b" && value.empty()) return ++bold, true;
    if (value.empty()) return false;
    if (name == "size") {
      // Percentages and signed sizes build on the size in force, but ems on the base size. With a
      // base of 36, <size=50%> gives 18 and another inside it 9, while <size=0.5em> gives 18 at
      // any depth.
      const float current = Current().size;
      std::string_view number = value;
      if (number.back() == '%') {
        number.remove_suffix(1);
        if (auto percent = Number(number)) return sizes.push_back(current * *percent / 100), true;
        return false;
      }
      if (number.size() > 2 && number.substr(number.size() - 2) == "em") {
        number.remove_suffix(2);
        if (auto ems = Number(number)) return sizes.push_back(base.size * *ems), true;
        return false;
      }
      if (number.size() > 2 && number.substr(number.size() - 2) == "px") number.remove_suffix(2);
      const bool relative = number.front() == '+' || number.front() == '-';
      // The plus has to go because Number refuses it; a minus stays and makes the number negative,
      // so -10 takes 10 from the current size.
      if (number.front() == '+') number.remove_prefix(1);
      if (auto units = Number(number))
        return sizes.push_back(relative ? current + *units : *units), true;
      return false;
    }
    if (name == "color") {
      std::optional<glm::vec4> color = HexColor(value);
      if (!color) color = NamedColor(value);
      if (!color) return false;
      colors.push_back(*color);
      return true;
    }
    if (name == "alpha") {
      // Two hex digits: the opacity from 00 to ff.
      if (value.size() != 3 || value.front() != '#') return false;
      unsigned opacity = 0;
      const auto [end, error] = std::from_chars(value.data() + 1, value.data() + 3, opacity, 16);
      // The end check refuses values such as #8g, where parsing stops after one good digit.
      if (error != std::errc() || end != value.data() + 3) return false;
      alphas.push_back(static_cast<float>(opacity) / 255.0f);
      return true;
    }
    return false;
  }

 private:
  TextStyle base;
  std::vector<float> sizes;
  std::vector<glm::vec4> colors;
  std::vector<float> alphas;
  int bold = 0;
};

}  // namespace

std::vector<TextItem> ParseRichText(std::string_view text, const TextStyle& base, bool rich,
                                    const SpriteAsset* sprites) {
  std::vector<TextItem> items;
  StyleStack styles(base);
  const std::vector<char32_t> codes = utf8::Decode(text);
  auto literal = [&](char32_t code) {
    // Dropping carriage returns makes a "\r\n" pair a single line break. Line feeds break lines
    // even when rich text is off.
    if (code == '\r') return;
    TextItem item;
    item.kind = code == '\n' ? TextItem::Kind::LineBreak : TextItem::Kind::Character;
    item.code = code;
    item.style = styles.Current();
    items.push_back(item);
  };
  for (size_t i = 0; i < codes.size(); ++i) {
    if (!rich || codes[i] != '<') {
      literal(codes[i]);
      continue;
    }
    // Looks for the end of the tag, giving up at another '<' or 128 code points on, which bounds
    // the work for each stray '<'. In "1 < 2 <b>" the first '<' becomes text and the second gets
    // its own turn as a tag.
    size_t close = i + 1;
    while (close < codes.size() && codes[close] != '>' && codes[close] != '<' && close - i < 128)
      ++close;
    if (close >= codes.size() || codes[close] != '>') {
      literal(codes[i]);
      continue;
    }
    std::string inside;
    for (size_t k = i + 1; k < close; ++k) {
      // Non-ASCII content can't be held in single chars; clearing the string leaves an empty name,
      // which no branch below accepts, so the tag stays as text.
      if (codes[k] > 0x7F) {
        inside.clear();
        break;
      }
      inside.push_back(static_cast<char>(codes[k]));
    }
    const bool closing = !inside.empty() && inside.front() == '/';
    // The views taken from here on point into `inside`, which must stay unchanged until the tag
    // has been handled.
    std::string_view body(inside);
    if (closing) body.remove_prefix(1);
    // "name=value", "name value=..." (sprite name=...) or "name".
    const size_t split = body.find_first_of("= ");
    std::string name = Lower(body.substr(0, split));
    std::string_view value =
        split == std::string_view::npos ? std::string_view{} : body.substr(split + 1);
    bool known = false;
    if (name == "br" && !closing && value.empty()) {
      literal('\n');
      known = true;
    } else if (name == "sprite" && !closing) {
      // <sprite=2>, <sprite="coin">, <sprite name=coin> or <sprite index=2>
      bool byName = false;
      // For <sprite name=coin> the split falls on the space, leaving "name=coin" to be divided
      // again. A key other than name or index empties the value, so no sprite is found and the tag
      // stays as text.
      if (split != std::string_view::npos && body[split] == ' ') {
        const size_t equals = value.find('=');
        const std::string key = Lower(value.substr(0, equals));
        byName = key == "name";
        value = equals == std::string_view::npos || (!byName && key != "index")
                    ? std::string_view{}
                    : value.substr(equals + 1);
      } else {
        // Quotes mark a name: <sprite="2"> looks for a sprite called 2, while <sprite=2> takes
        // index 2.
        byName = Unquoted(value).size() != value.size();
      }
      value = Unquoted(value);
      int index = -1;
      if (!value.empty()) {
        // An unquoted value that is no number is tried as a name, so <sprite=coin> works as well.
        const std::optional<float> number = byName ? std::nullopt : Number(value);
        if (number)
          index = static_cast<int>(*number);
        else if (sprites)
          index = sprites->IndexOf(value);
      }
      // The index isn't checked against the asset's size here, and a numeric one is accepted even
      // without an asset; the layout has to cope with an index that has no sprite.
      if (index >= 0) {
        TextItem item;
        item.kind = TextItem::Kind::Sprite;
        item.sprite = index;
        item.style = styles.Current();
        items.push_back(item);
        known = true;
      }
    } else if (!name.empty()) {
      known = styles.Apply(name, Unquoted(value), closing);
    }
    // Only the '<' is added; the loop then reads the rest of the failed tag as ordinary text,
    // character by character.
    if (!known) {
      literal(codes[i]);
      continue;
    }
    // Moves to the '>', which the loop's own increment then steps over.
    i = close;
  }
  return items;
}

}  // namespace cf
