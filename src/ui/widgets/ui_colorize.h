#pragma once

#include <glm/vec4.hpp>

#include "engine/assets/asset.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace cf {

/// A colour shared by several interface objects; changing it recolours them all.
class UIColorData final : public Asset {
 public:
  static void Describe(TypeBuilder<UIColorData>& type);

  void SetColor(glm::vec4 value);
  /// Tells the listeners that the colour was edited.
  void OnValidate() { uiColorUpdatedEvent.Raise(); }

  Event<> uiColorUpdatedEvent;
  glm::vec4 color{1};
};

/// Gives the image and the text of its object the colour of `colorData`, and again whenever
/// that colour changes, while enabled.
class UIColorize final : public Component {
 public:
  static void Describe(TypeBuilder<UIColorize>& type);

  void Listen();
  void UnListen();
  void UpdateColor();

  Ref<UIColorData> colorData;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace cf
