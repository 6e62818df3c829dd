#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace cf {

/// Which point of a block of text its object's position marks.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// Text in the world, in the object's XY plane, read from the -Z side (the camera's side when
/// the object faces the way the camera looks). Without a material it draws with the sprite
/// shader and its font's atlas.
class TextMesh final : public Renderer {
 public:
  static void Describe(TypeBuilder<TextMesh>& type);
  TextMesh() { castShadows = receiveShadows = false; }

  const std::string& Text() const { return text; }
  void SetText(std::string newText);
  /// The font; the interface font when none was set.
  Ref<Font> GetFont() const;
  void SetFont(Ref<Font> newFont);
  /// World units to an em.
  float CharacterSize() const { return characterSize; }
  void SetCharacterSize(float size);
  TextAnchor Anchor() const { return anchor; }
  void SetAnchor(TextAnchor newAnchor);
  TextAlignment Alignment() const { return alignment; }
  void SetAlignment(TextAlignment newAlignment);
  glm::vec4 Color() const { return color; }
  void SetColor(glm::vec4 newColor);
  float LineSpacing() const { return lineSpacing; }
  void SetLineSpacing(float spacing);

  /// The block's size in the object's space.
  glm::vec2 Size();

  Bounds WorldBounds() const override;
  void GatherDraws(const Camera& camera, std::vector<DrawItem>& into) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Rebuild();
  const Material* DrawMaterial();

  std::string text;
  Ref<Font> font;
  float characterSize = 1;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  glm::vec4 color{1};
  float lineSpacing = 1;
  Ref<Mesh> glyphs;
  Ref<Material> fallback;  ///< Made when the renderer has no material.
  Bounds localBounds;
  glm::vec2 size{0};
  bool dirty = true;
};

}  // namespace cf
