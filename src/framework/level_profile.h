#pragma once

#include <memory>

#include "framework/profile.h"
#include "startup/injection.h"

namespace cf {

/// The level the player has reached.
struct LevelProfileData : ProfileData {
  static void Describe(TypeBuilder<LevelProfileData>& type);
  int32_t level = 0;
};

/// The player's level, saved at every change; injectable, exposed under its own type.
class LevelProfile final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<LevelProfile>& type);

  int32_t Level() const { return data ? data->level : 0; }
  void SetLevel(int32_t level);
  void IncLevel();
  const std::shared_ptr<LevelProfileData>& Data() const { return data; }

 protected:
  void OnCreate() override;
  void DOInit() override {}
  void DoDestroy() override {}

 private:
  std::shared_ptr<LevelProfileData> data;
};

}  // namespace cf
