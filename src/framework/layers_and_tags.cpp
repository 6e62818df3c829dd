/*
 * Looks layers up in one fixed table of names and numbers, which both the number and the mask
 * lookups go through, and passes recursive layer changes on to the scene object helpers.
 */
#include "framework/layers_and_tags.h"

#include <array>

#include "toolkit/scene_object_extensions.h"

namespace cf {

std::span<const LayerTagConstants::NamedLayer> LayerTagConstants::LayerNames() {
  // Static storage keeps the returned span valid after the call.
  static constexpr std::array<NamedLayer, 12> kNames{{
      {"Default", DefaultLayer},
      {"TransparentFX", TransparentFXLayer},
      {"Ignore Raycast", IgnoreRaycastLayer},
      {"Water", WaterLayer},
      {"UI", UILayer},
      {"EffectLayer", EffectLayerLayer},
      {"ObstacleLayer", ObstacleLayerLayer},
      {"BurnLayer", BurnLayerLayer},
      {"ProjectileLayer", ProjectileLayerLayer},
      {"Ground", GroundLayer},
      {"IceCube", IceCubeLayer},
      {"ProjectileLayerFront", ProjectileLayerFrontLayer},
  }};
  return kNames;
}

int Tags::LayerNameToInt(std::string_view layerName) {
  // The name must match exactly, case included.
  for (const LayerTagConstants::NamedLayer& layer : LayerTagConstants::LayerNames())
    if (layer.name == layerName) return layer.number;
  return -1;
}

// "Ground" is layer 12 and gives 1 << 12, which is 4096.
uint32_t Tags::LayerNameToMask(std::string_view layerName) {
  // The shift count is taken modulo 32, so that -1 gives the top bit.
  return 1u << (static_cast<unsigned>(LayerNameToInt(layerName)) & 31u);
}

void SceneObjectUtils::SetLayerRecursively(const Ref<SceneObject>& object, int newLayer) {
  if (SceneObject* live = object.Get())
    SceneObjectExtensions::SetLayerToAllChildren(*live, newLayer);
}

}  // namespace cf
