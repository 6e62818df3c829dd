#pragma once

#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "startup/injection.h"

namespace cf {

namespace game {
class LevelManager;
}

/// The overlay over a city that is loading: it fades in with "Building the city " and one to
/// three dots, stays at least `minWaitTime` seconds, and fades out once the city has loaded. It
/// covers the first city from the start, and blocks touches while it shows. Needs a canvas group
/// on its object.
class LoadingUI final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<LoadingUI>& type);

  static constexpr const char* kBuildingText = "Building the city ";

  Ref<Text> buildingText;
  float minWaitTime = 2;  ///< Seconds of game time.
  Ref<game::LevelManager> levelManager;
  Ref<CanvasGroup> canvasGroup;  ///< Its object's own.

 protected:
  void OnAuthor() override;
  void OnCreate() override;
  void DOInit() override;
  void DoDestroy() override;

 private:
  void OnStartLoading();
  void OnLevelLoaded();
  void Hide();
  void Fade(float alpha, float seconds, bool blocksWhenDone);
  Routine Dots();

  RoutineHandle dotsRoutine;
  /// The fade-out waiting for `minWaitTime`; a new load cancels it.
  RoutineHandle hideRoutine;
  float startLoadingTime = 0;  ///< Game time at which the last load began.
};

}  // namespace cf
