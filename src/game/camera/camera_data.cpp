/*
 * Registers the camera tuning with the type system and finds a shake's entry by walking the list,
 * failing with an error that names the missing intensity.
 */
#include "game/camera/camera_data.h"

#include <fmt/format.h>

#include <stdexcept>

namespace cf {

void CameraData::ShakeValue::Describe(TypeBuilder<ShakeValue>& type) {
  type.Named("Game.CameraData.ShakeValue")
      .Field("intensity", &ShakeValue::intensity)
      .Field("strength", &ShakeValue::strength)
      .Field("shakeCount", &ShakeValue::shakeCount);
}

void CameraData::Describe(TypeBuilder<CameraData>& type) {
  type.Named("Game.CameraData")
      .Base<Asset>()
      .Field("shakeValues", &CameraData::shakeValues)
      .Field("narrowestViewWidth", &CameraData::narrowestViewWidth);
}

const CameraData::ShakeValue& CameraData::GetShakeValue(
    CamManager::SHAKE_INTENSITY intensity) const {
  for (const ShakeValue& value : shakeValues)
    if (value.intensity == intensity) return value;
  // The name comes from the registered enum. Where the type or the value is not registered, the
  // message falls back to the number, so MEDIUM would read as "Intensity 1 not found".
  const EnumInfo* info = Engine::Current().Types().FindEnum(typeid(CamManager::SHAKE_INTENSITY));
  const std::string* name = info ? info->NameOf(static_cast<int64_t>(intensity)) : nullptr;
  throw std::invalid_argument(fmt::format(
      "Intensity {} not found", name ? *name : std::to_string(static_cast<int32_t>(intensity))));
}

}  // namespace cf
