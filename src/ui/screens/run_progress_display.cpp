/*
 * Polls the ability manager and the world profile late in each frame, and writes the widgets only
 * when a value differs from the last draw. The values are gathered first, joined into one string
 * and compared with `shown`. There are no subscriptions, so nothing has to be removed on
 * destruction. Without a manager the numbers show as zero, and without a valid world the name is
 * empty.
 */
#include "ui/screens/run_progress_display.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/worlds/world_profile.h"
#include "startup/injection.h"

namespace cf::screens {

void RunProgressDisplay::Describe(TypeBuilder<RunProgressDisplay>& type) {
  type.Named("UI.RunProgressDisplay")
      .Base<Component>()
      .Field("abilityXpLevelManager", &RunProgressDisplay::abilityXpLevelManager, Dependency{})
      .Field("worldText", &RunProgressDisplay::worldText)
      .Field("worldImage", &RunProgressDisplay::worldImage)
      .Field("xpText", &RunProgressDisplay::xpText)
      .Field("waveXpText", &RunProgressDisplay::waveXpText)
      .Field("waveXpBar", &RunProgressDisplay::waveXpBar)
      .Field("sessionXpText", &RunProgressDisplay::sessionXpText);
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
    // An index below zero or past the list leaves `world` null, which the code below accepts.
    if (index >= 0 && static_cast<size_t>(index) < worlds->WorldDatas().size())
      world = worlds->WorldDatas()[static_cast<size_t>(index)];
  }
  const Ref<game::AbilityXpLevelManager>& levels = abilityXpLevelManager;
  const int32_t xp = levels ? levels->LevelXp() : 0;
  const int32_t span = levels ? levels->TotalLevelXP() : 0;
  const bool max = levels && levels->IsLevelMax();
  const int32_t pending = levels ? levels->PendingXp() : 0;
  const int32_t goal = levels ? levels->WaveTargetXP() : 0;
  const int32_t session = levels ? levels->SessionXp() : 0;
  // The key of the comparison, for example "Desert|30|120|false|5|20|45". A value shown below but
  // left out of it would go stale until another one changed.
  const std::string state = fmt::format("{}|{}|{}|{}|{}|{}|{}", world ? world->worldName : "", xp,
                                        span, max, pending, goal, session);
  // `shown` starts empty while a key holds at least its six separators, so the first call draws.
  if (state == shown) return;
  shown = state;
  if (worldText) worldText->SetText(world ? world->worldName : "");
  // Without a picture the old sprite stays, whereas the name above is cleared.
  if (worldImage && world && world->image) worldImage->SetSprite(world->image);
  if (xpText) xpText->SetText(max ? std::string("MAX XP") : fmt::format("{}/{} XP", xp, span));
  // Not clamped: 30 gathered towards 20 reads "30/20" while the bar stops at full.
  if (waveXpText) waveXpText->SetText(fmt::format("{}/{}", pending, goal));
  // Before the run starts there is no goal, and nothing gathered towards it.
  if (waveXpBar)
    waveXpBar->SetProgress(
        goal > 0 ? std::clamp(static_cast<float>(pending) / static_cast<float>(goal), 0.0f, 1.0f)
                 : 0.0f);
  if (sessionXpText) sessionXpText->SetText(fmt::format("Run {} XP", session));
}

}  // namespace cf::screens
