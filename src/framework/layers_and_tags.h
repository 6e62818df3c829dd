#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/scene/scene_object.h"

namespace cf {

/// The physics and drawing layers and the tags that the scenes are authored with. A mask has
/// bit n set for layer n.
struct LayerTagConstants {
  static constexpr int DefaultLayer = 0;
  static constexpr int TransparentFXLayer = 1;
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int WaterLayer = 4;
  static constexpr int UILayer = 5;
  static constexpr int EffectLayerLayer = 8;
  static constexpr int ObstacleLayerLayer = 9;
  static constexpr int BurnLayerLayer = 10;
  static constexpr int ProjectileLayerLayer = 11;
  static constexpr int GroundLayer = 12;
  static constexpr int IceCubeLayer = 13;
  static constexpr int ProjectileLayerFrontLayer = 14;

  static constexpr uint32_t DefaultMask = 1u << DefaultLayer;
  static constexpr uint32_t TransparentFXMask = 1u << TransparentFXLayer;
  static constexpr uint32_t IgnoreRaycastMask = 1u << IgnoreRaycastLayer;
  static constexpr uint32_t WaterMask = 1u << WaterLayer;
  static constexpr uint32_t UIMask = 1u << UILayer;
  static constexpr uint32_t EffectLayerMask = 1u << EffectLayerLayer;
  static constexpr uint32_t ObstacleLayerMask = 1u << ObstacleLayerLayer;
  static constexpr uint32_t BurnLayerMask = 1u << BurnLayerLayer;
  static constexpr uint32_t ProjectileLayerMask = 1u << ProjectileLayerLayer;
  static constexpr uint32_t GroundMask = 1u << GroundLayer;
  static constexpr uint32_t IceCubeMask = 1u << IceCubeLayer;
  static constexpr uint32_t ProjectileLayerFrontMask = 1u << ProjectileLayerFrontLayer;

  static constexpr std::string_view UntaggedTag = "Untagged";
  static constexpr std::string_view RespawnTag = "Respawn";
  static constexpr std::string_view FinishTag = "Finish";
  static constexpr std::string_view EditorOnlyTag = "EditorOnly";
  static constexpr std::string_view MainCameraTag = "MainCamera";
  static constexpr std::string_view PlayerTag = "Player";
  static constexpr std::string_view GameControllerTag = "GameController";

  struct NamedLayer {
    std::string_view name;
    int number;
  };
  /// The game's layer names; the numbers not listed have none.
  static std::span<const NamedLayer> LayerNames();
};

/// Layers by name.
struct Tags {
  static constexpr std::string_view PLAYER_TAG = "Player";
  static constexpr std::string_view DEFAULT_LAYER = "Default";

  /// The number of the layer of that name; -1 when no layer has it.
  static int LayerNameToInt(std::string_view layerName);
  /// Bit (number mod 32) of the named layer: bit 31 for a name that no layer has.
  static uint32_t LayerNameToMask(std::string_view layerName);
};

namespace SceneObjectUtils {
/// Puts the object and every object below it on `newLayer`, depth first; nothing for an unset or
/// gone object.
void SetLayerRecursively(const Ref<SceneObject>& object, int newLayer);
}  // namespace SceneObjectUtils

}  // namespace cf
