#pragma once

#include "engine/scene/component.h"

namespace cf {

/// Clips what is drawn below its object to its rectangle (on screen, the box around its
/// corners); pointer hits outside it miss the clipped graphics too. The object's own graphic is
/// drawn when `showMaskGraphic`, and is not clipped by its own mask.
class Mask final : public Component {
 public:
  static void Describe(TypeBuilder<Mask>& type);
  bool ShowMaskGraphic() const { return showMaskGraphic; }
  void SetShowMaskGraphic(bool show) { showMaskGraphic = show; }

 private:
  bool showMaskGraphic = true;
};

/// Clips what is drawn below its object to its rectangle; it needs no graphic.
class RectMask2D final : public Component {
 public:
  static void Describe(TypeBuilder<RectMask2D>& type);
};

}  // namespace cf
