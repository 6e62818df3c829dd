#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace cf {

/// Keeps its rectangle exactly as wide as its text's preferred width, centred on its anchors,
/// after each frame's updates; the vertical offsets stay. The rectangle changes, and so the
/// canvas lays out and draws again, only in a frame where the width did.
class TextAutoResizer final : public Component {
 public:
  static void Describe(TypeBuilder<TextAutoResizer>& type);

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  Ref<Text> text;
  Ref<RectTransform> rect;
};

}  // namespace cf
