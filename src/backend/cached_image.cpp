#include "backend/cached_image.h"

#include "engine/assets/asset.h"
#include "toolkit/base64.h"
#include "toolkit/image_extensions.h"

namespace cf {

CachedImage::CachedImage(std::string suffix, Ref<Sprite> sprite)
    : _suffix(std::move(suffix)), _sprite(std::move(sprite)) {}

void CachedImage::Init(const std::shared_ptr<JSONObject>& json) {
  if (!json) return;
  _suffix = (*json)["suffix"].Value();
  _image64 = (*json)["image64"].Value();
}

std::shared_ptr<JSONObject> CachedImage::ToJSON() const {
  if (_image64.empty() && _sprite) {
    const std::vector<uint8_t> png =
        ImageExtensions::GetBytes(ImageExtensions::GetSpecificTexture(_sprite, true));
    _image64 = Base64::Encode(png);
  }
  auto json = MakeJSONObject();
  json->Add("suffix", _suffix);
  json->Add("image64", _image64);
  return json;
}

Ref<Sprite> CachedImage::GetSprite() {
  if (_sprite) return _sprite;
  const std::optional<std::vector<uint8_t>> bytes = Base64::Decode(_image64);
  if (!bytes) return {};
  auto texture = std::make_unique<Texture2D>();
  if (!texture->LoadImage(*bytes)) return {};
  Assets& assets = Engine::Current().Static<Assets>();
  Ref<Texture2D> made = assets.Add(std::move(texture));
  const Rect whole{0, 0, static_cast<float>(made->Width()), static_cast<float>(made->Height())};
  _sprite = assets.Add(std::make_unique<Sprite>(made, whole, PIVOT));
  return _sprite;
}

bool CachedImage::SuffixEquals(std::string_view suffix) const {
  if (_suffix.empty()) return suffix.empty();
  return _suffix == suffix;
}

}  // namespace cf
