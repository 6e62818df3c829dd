#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"

namespace cf {

/// A sprite (or plain colour) over its rectangle: stretched whole (Simple), nine-sliced by the
/// sprite's border so that the corners keep their size (Sliced), or cut to a fraction (Filled:
/// from one side across or up, or around the middle in a full turn from `fillOrigin`).
class Image final : public Graphic, public ILayoutElement {
 public:
  static void Describe(TypeBuilder<Image>& type);

  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial: Bottom 0, Right 1, Top 2,
  /// Left 3.
  using FillOrigin = int;

  Ref<Sprite> GetSprite() const { return sprite; }
  void SetSprite(Ref<Sprite> newSprite);
  Type ImageType() const { return type; }
  void SetType(Type newType);
  FillMethod GetFillMethod() const { return fillMethod; }
  void SetFillMethod(FillMethod method);
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float amount);
  int GetFillOrigin() const { return fillOrigin; }
  void SetFillOrigin(int origin);
  bool FillClockwise() const { return fillClockwise; }
  void SetFillClockwise(bool clockwise);
  bool PreserveAspect() const { return preserveAspect; }
  void SetPreserveAspect(bool preserve);
  /// Sizes the rectangle to the sprite's size in canvas units.
  void SetNativeSize();

  float MinWidth() const override { return 0; }
  float PreferredWidth() const override;
  float MinHeight() const override { return 0; }
  float PreferredHeight() const override;

 protected:
  void Populate(std::vector<UIMesh>& into, const Rect& rect,
                const GraphicContext& context) override;
  uint64_t StateHash() const override;

 private:
  /// The sprite's size in canvas units (its pixels over its pixels-per-unit, times 100).
  glm::vec2 NativeSize() const;
  Rect AspectFitted(const Rect& rect) const;
  void PopulateSliced(UIMesh& mesh, const Rect& rect, glm::vec4 uv) const;
  void PopulateFilled(UIMesh& mesh, const Rect& rect, glm::vec4 uv) const;

  Ref<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;  ///< 0 to 1.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
};

}  // namespace cf
