/*
 * Checks how tagged text becomes a flat list of items and how UTF-8 bytes become code points.
 * Shape folds a parsed list into one string, so the table of cases compares structure alone, while
 * a longer text is checked item by item for size, colour and weight.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "engine/ui/sprite_asset.h"

namespace cf {
namespace {

/// The items as text: characters as they are, "[s2]" for sprite 2, "|" for a line break.
std::string Shape(const std::vector<TextItem>& items) {
  std::string out;
  for (const TextItem& item : items) {
    if (item.kind == TextItem::Kind::Sprite)
      out += "[s" + std::to_string(item.sprite) + "]";
    else if (item.kind == TextItem::Kind::LineBreak)
      out += "|";
    else
      out += static_cast<char>(item.code < 0x80 ? item.code : '?');
  }
  return out;
}

TEST(RichText, TagsChangeTheLookAndUnknownOnesStayText) {
  // The order of adding gives the indices that the names resolve to: coin is 0 and gem is 1.
  SpriteAsset sprites;
  sprites.Add("coin", nullptr);
  sprites.Add("gem", nullptr);
  const TextStyle base{40, {1, 1, 1, 0.5f}, false};
  const struct {
    const char* text;
    const char* shape;
  } cases[] = {
      {"46<size=50%>%</size>", "46%"},
      {"+3<sprite=2>", "+3[s2]"},
      {"<sprite name=gem> <sprite=\"coin\">", "[s1] [s0]"},
      {"a\n\rb<br>c", "a|b|c"},
      {"<bogus>x</i> <3", "<bogus>x</i> <3"},
      {"<color=#f00>r</color>", "r"},
  };
  for (const auto& [text, shape] : cases)
    EXPECT_EQ(Shape(ParseRichText(text, base, true, &sprites)), shape) << text;
  EXPECT_EQ(Shape(ParseRichText("<b>x</b>", base, false, nullptr)), "<b>x</b>");

  const std::vector<TextItem> items = ParseRichText(
      "a<size=50%>b<size=+10>c</size></size><color=#00ff0080>d<alpha=#ff>e</alpha></color>"
      "<color=red><b>f</b></color>g",
      base, true, nullptr);
  ASSERT_EQ(items.size(), 7u);
  EXPECT_FLOAT_EQ(items[0].style.size, 40);
  // Sizes nest: 50% of the base 40 is 20, and +10 then adds to that 20, not to the base.
  EXPECT_FLOAT_EQ(items[1].style.size, 20);
  EXPECT_FLOAT_EQ(items[2].style.size, 30);
  // A tag's alpha is multiplied by the base alpha of 0.5: 0x80 gives 128/255 * 0.5, about 0.25.
  EXPECT_EQ(items[3].style.color, glm::vec4(0, 1, 0, 128 / 255.0f * 0.5f));
  EXPECT_EQ(items[4].style.color, glm::vec4(0, 1, 0, 0.5f));
  EXPECT_EQ(items[5].style.color, glm::vec4(1, 0, 0, 0.5f));
  EXPECT_TRUE(items[5].style.bold);
  EXPECT_FALSE(items[6].style.bold);
  EXPECT_EQ(items[6].style.color, base.color);
}

TEST(RichText, DecodesUtf8AndReplacesBrokenSequences) {
  EXPECT_EQ(utf8::Decode("é€😀"), (std::vector<char32_t>{0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(utf8::Decode("a\xC3"), (std::vector<char32_t>{'a', 0xFFFD}));
  // E2 opens a three-byte sequence but 28 is no continuation byte, so E2 is replaced alone, the
  // "(" survives and the stray A1 is replaced too.
  EXPECT_EQ(utf8::Decode("\xE2\x28\xA1"), (std::vector<char32_t>{0xFFFD, '(', 0xFFFD}));
}

}  // namespace
}  // namespace cf
