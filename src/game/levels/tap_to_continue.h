#pragma once

#include "startup/injection.h"

namespace cf::game {

class GameOverManager;
class LevelManager;

/// Moves the flow on from GameOver with a press of the pointer, where the results screen's button
/// will: once the results are ready, it moves the saved level on and goes back Home
/// (IncrementLevel, then OnContinue), which loads the next city. Home's own button starts play.
class TapToContinue final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<TapToContinue>& type);

 protected:
  void DOInit() override;
  void DoDestroy() override;
  void OnUpdate() override;

 private:
  void OnResults() { resultsReady = true; }

  Ref<LevelManager> levelManager;
  Ref<GameOverManager> gameOverManager;
  bool resultsReady = false;
};

}  // namespace cf::game
