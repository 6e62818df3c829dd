/*
 * Looks up inline sprites in a list whose order defines their indices, so inserting an entry
 * anywhere but at the end renumbers those after it.
 */
#include "engine/ui/sprite_asset.h"

namespace cf {

void SpriteAsset::Entry::Describe(TypeBuilder<Entry>& type) {
  type.Named("Engine.SpriteAssetEntry").Field("name", &Entry::name).Field("sprite", &Entry::sprite);
}

void SpriteAsset::Describe(TypeBuilder<SpriteAsset>& type) {
  type.Named("Engine.SpriteAsset").Base<Asset>().Field("sprites", &SpriteAsset::sprites);
}

const Sprite* SpriteAsset::Find(int index) const {
  if (index < 0 || index >= static_cast<int>(sprites.size())) return nullptr;
  return sprites[static_cast<size_t>(index)].sprite.Get();
}

// The comparison is case-sensitive, even though the tags' own names are not.
int SpriteAsset::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < sprites.size(); ++i)
    if (sprites[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace cf
