#pragma once

// The shipped game for the benchmarks that time it whole: the real `main` scene and the real
// engine on a stepped clock (1/60 s a frame, the wall clock following), with no window. It plays
// the largest city (the one with the most destructibles) with a finger held on the ground ahead
// of the lava, until the city is in full blaze.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/particles/particle_system.h"

namespace cf::bench {

/// How the city stands.
struct Blaze {
  int burning = 0;    ///< Destructibles burning now.
  int destroyed = 0;  ///< Those that have burned, exploded or been pushed.
  int flow = 0;       ///< Particles of the main lava flow.
  int particles = 0;  ///< Particles of every system, the flow's among them.
};

class WholeGame {
 public:
  /// Starts the game on a new data folder with the screen's size in pixels, and chooses the
  /// largest city for it to play. Throws std::runtime_error when there is no city.
  WholeGame(int screenWidth, int screenHeight);
  ~WholeGame();
  WholeGame(const WholeGame&) = delete;
  WholeGame& operator=(const WholeGame&) = delete;

  Engine& GetEngine() { return *engine; }
  /// The scene of the largest city, and its count of destructibles.
  const std::string& CityScene() const { return cityScene; }
  int CityDestructibles() const { return cityDestructibles; }

  /// One frame, with the finger moved ahead of the lava while it is held: Steer, then Advance.
  void Step();
  /// Queues the finger's move for the next frame (nothing until play has started).
  void Steer();
  /// One frame of the engine alone.
  void Advance();
  /// Steps until the city has loaded and Home shows; throws std::runtime_error after a minute.
  void WaitForHome();
  /// Presses Home's button until play starts, then holds the finger ahead of the lava until at
  /// least `burning` destructibles burn at once while the main flow is full (no longer growing),
  /// or `maxSeconds` of game time went; what the city was like at the end.
  Blaze PlayUntilBlaze(int burning, double maxSeconds);
  Blaze Measure();

 private:
  std::filesystem::path dataFolder;
  int64_t now = 0;
  int64_t frame = 0;
  std::optional<Engine> engine;
  std::string cityScene;
  int cityDestructibles = 0;
  bool holding = false;
  std::vector<Particle> particles;  ///< The lava's, read each frame; kept for reuse.
};

/// The game in full blaze that the whole-game benchmarks share, made on first use: getting there
/// takes half a minute of game time, so each goes on from where the one before left it.
WholeGame& SharedBlazingGame(int screenWidth, int screenHeight, int burning, double mostSeconds);
/// Ends the shared game, if one is running. One engine runs at a time, so every benchmark that
/// makes an engine of its own calls this first, whichever of them a filter picked.
void EndSharedGame();

}  // namespace cf::bench
