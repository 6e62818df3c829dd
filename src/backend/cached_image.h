#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/sprite.h"
#include "toolkit/json_based_class.h"

namespace cf {

/// A picture kept on the device as JSON: {"suffix": the query of its URL, "image64": Base64 of
/// the encoded picture}. Main thread.
class CachedImage : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;

  /// The pivot of sprites made from a stored picture: the middle.
  static constexpr glm::vec2 PIVOT{0.5f, 0.5f};

  CachedImage() = default;
  CachedImage(std::string suffix, Ref<Sprite> sprite);

  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// {"suffix", "image64"}; the picture is encoded from the sprite (PNG) when no text is held.
  std::shared_ptr<JSONObject> ToJSON() const override;

  /// The picture as a sprite over its whole texture, decoded on first use and kept; null when the
  /// text holds no picture.
  Ref<Sprite> GetSprite();
  /// True when both suffixes are empty, false when only this one is, else whether they match.
  bool SuffixEquals(std::string_view suffix) const;

  std::string _suffix;
  mutable std::string _image64;
  Ref<Sprite> _sprite;
};

}  // namespace cf
