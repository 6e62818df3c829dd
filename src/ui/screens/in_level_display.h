#pragma once

#include <cstdint>
#include <string>

#include "engine/core/routine.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "startup/injection.h"
#include "ui/widgets/coins_tweener.h"
#include "ui/widgets/progress_bar.h"

namespace cf {

class UpgradeProfile;
class VolcanoProfileManager;
namespace game {
class LevelManager;
class MapManager;
}  // namespace game

/// The destruction bar of the city being played, with its percentage and a marker at the best
/// progress saved for it. It follows the map of each city that loads; with `autoUpdate` off it
/// shows only what it is told, which is how the results screen fills it.
class DestructionProgressUI final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<DestructionProgressUI>& type);

  /// Shows the followed map's progress.
  void UpdateProgress();
  void UpdateProgress(float progress);
  /// Hides the marker for a best of 0, else stands it at that fraction of the bar.
  void UpdateBest();
  /// Rises from 0 to the followed map's progress over `duration` seconds, once a frame.
  void ManualUpdateProgress(float duration);
  /// "46<size=50%>%</size>" for 0.456: whole percents, halves rounded away from zero.
  static std::string ProgressText(float progress);

  Ref<game::LevelManager> levelManager;
  Ref<VolcanoProfileManager> volcanoProfileManager;
  Ref<game::MapManager> currentMapManager;  ///< The map of the last city loaded.
  Ref<ProgressBar> progressBar;
  Ref<Text> progressionText;
  Ref<RectTransform> bestRectT;  ///< The best-progress marker, anchored along the bar.
  bool autoUpdate = true;        ///< Follows the map's progress as it changes.

 protected:
  void DOInit() override;
  void DoDestroy() override;

 private:
  void OnLevelLoaded();
  void OnProgressUpdated();
  RoutineHandle manualRoutine;
};

/// A source of the coins to show.
class CoinsObserver : public Component {
 public:
  static void Describe(TypeBuilder<CoinsObserver>& type);

  virtual int32_t Coins() const = 0;
  /// Tells the counters that the coins changed.
  void UpdateCoins() { coinsUpdatedEvent.Raise(); }

  Event<> coinsUpdatedEvent;
};

/// The coins of the in-level wallet.
class ProfileCoinsObserver final : public CoinsObserver {
 public:
  static void Describe(TypeBuilder<ProfileCoinsObserver>& type);

  /// 0 while the wallet is not there or not yet filled.
  int32_t Coins() const override;

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void OnCoinsDelta(int32_t delta);
  Ref<UpgradeProfile> wallet;
};

/// The coin counter: shows its observer's coins when enabled, counts toward every change, and
/// shakes itself when a buy button was refused for want of coins. Needs a CoinsTweener on its
/// object.
class CoinsUI final : public Component {
 public:
  static void Describe(TypeBuilder<CoinsUI>& type);

  static constexpr float BUMP_SCALE = 1.2f;

  /// Counts from the coins shown last to the observer's with `withTween`, else shows them at once.
  void UpdateCoins(bool withTween);
  Ref<Transform> CoinIconTransform() const;

  int coinsTextSpriteIndex = -1;  ///< Inline sprite after the number; below 0: none.
  Ref<Text> coinsText;
  Ref<Image> coinIcon;
  Ref<CoinsObserver> coinsObserver;
  bool displayBigNumbers = true;  ///< Shortened with units (1.50K).
  Ref<CoinsTweener> coinsTweener;
  int prevCoins = 0;  ///< What was shown last.

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnCoinsUpdated() { UpdateCoins(true); }
  void OnNotEnoughCoins();
  void ShowCurrent();
  bool started = false;  ///< Past its first frame, so that enabling refreshes it.
};

/// The layer of the in-play screen where the coins a building pays pop up. For each city that
/// loads it gives the city's map a pop-up template when the map names none (the volcano tuning's,
/// else its own), and fills the pool with copies of it under its own rectangle, so that they
/// rise over the city on this canvas.
class CoinsPopLayer final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<CoinsPopLayer>& type);

  Ref<game::LevelManager> levelManager;
  Ref<Template> coinsPopEffectTemplate;  ///< Its root carries a CoinsPopEffect.
  int count = 24;                        ///< Pop-ups made up front; each lives under a second.

 protected:
  void DOInit() override;
  void DoDestroy() override;

 private:
  void OnLevelLoaded();
};

}  // namespace cf
