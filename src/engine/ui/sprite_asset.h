#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace cf {

/// Pictures that texts show inline, by index ("<sprite=2>") or by name ("<sprite name=coin>").
/// Its JSON form: {"type": "Engine.SpriteAsset", "sprites": [{"name": "coin", "sprite":
/// "art/coin"}, ...]}.
class SpriteAsset final : public Asset {
 public:
  struct Entry {
    std::string name;
    Ref<Sprite> sprite;
    static void Describe(TypeBuilder<Entry>& type);
  };

  static void Describe(TypeBuilder<SpriteAsset>& type);

  const std::vector<Entry>& Sprites() const { return sprites; }
  void Add(std::string name, Ref<Sprite> sprite) { sprites.push_back({std::move(name), sprite}); }
  /// The sprite at `index`, or null.
  const Sprite* Find(int index) const;
  /// The index of the first sprite of that name, or -1.
  int IndexOf(std::string_view name) const;

 private:
  std::vector<Entry> sprites;
};

}  // namespace cf
