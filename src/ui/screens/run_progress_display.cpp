#include "ui/screens/run_progress_display.h"

#include <fmt/format.h>

#include "game/worlds/world_profile.h"
#include "startup/injection.h"

namespace cf::screens {

void RunProgressDisplay::Describe(TypeBuilder<RunProgressDisplay>& type) {
  type.Named("UI.RunProgressDisplay")
      .Base<Component>()
      .Field("abilityXpLevelManager", &RunProgressDisplay::abilityXpLevelManager, Dependency{})
      .Field("worldText", &RunProgressDisplay::worldText)
      .Field("worldImage", &RunProgressDisplay::worldImage)
      .Field("xpText", &RunProgressDisplay::xpText);
}

void RunProgressDisplay::OnFirstFrame() {
  World& world = World::Of(Engine::Current());
  if (!abilityXpLevelManager)
    abilityXpLevelManager = world.FindObjectOfType<game::AbilityXpLevelManager>();
}

void RunProgressDisplay::OnLateUpdate() {
  Ref<game::WorldData> world;
  if (Ref<game::WorldProfile> worlds = game::WorldProfile::Instance()) {
    const int32_t index = worlds->Data()->currentWorldId;
    if (index >= 0 && static_cast<size_t>(index) < worlds->WorldDatas().size())
      world = worlds->WorldDatas()[static_cast<size_t>(index)];
  }
  const int32_t xp = abilityXpLevelManager ? abilityXpLevelManager->LevelXp() : 0;
  const int32_t span = abilityXpLevelManager ? abilityXpLevelManager->TotalLevelXP() : 0;
  const std::string state = fmt::format("{}|{}|{}", world ? world->worldName : "", xp, span);
  if (state == shown) return;
  shown = state;
  if (worldText) worldText->SetText(world ? world->worldName : "");
  if (worldImage && world && world->image) worldImage->SetSprite(world->image);
  if (xpText) xpText->SetText(fmt::format("{}/{} XP", xp, span));
}

}  // namespace cf::screens
