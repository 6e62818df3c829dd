#pragma once

#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

namespace cf {

class SpriteAsset;

/// How a run of text looks.
struct TextStyle {
  float size = 36;  ///< Canvas units an em.
  glm::vec4 color{1};
  bool bold = false;
};

/// One element of text to lay out: a character, an inline sprite or a line break, with its look.
struct TextItem {
  enum class Kind { Character, Sprite, LineBreak };
  Kind kind = Kind::Character;
  char32_t code = 0;
  int sprite = -1;  ///< Index in the text's sprite asset.
  TextStyle style;
};

/// Splits text into items. With `rich`, tags change the look: <size=40>, <size=50%>,
/// <size=+10>, <color=#ff8800>, <color=#ff880080>, <color=red>, <alpha=#80>, <b>, each undone by
/// its closing tag (</size>, </color>, </alpha>, </b>), <br> for a line break, and
/// <sprite=2>, <sprite name=coin> or <sprite="coin"> for an inline sprite of `sprites`. A tag
/// that is none of these stays as text. Carriage returns are dropped.
std::vector<TextItem> ParseRichText(std::string_view text, const TextStyle& base, bool rich,
                                    const SpriteAsset* sprites);

}  // namespace cf
