#pragma once

// A player that touches the game only through the pointer: it starts the level with Home's
// button, draws the lava along the streets to each target in strokes of a held finger, and moves
// on to the next city once the city is won. It reads the game's state to choose where to go.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/particles/particle_system.h"
#include "game/destruction/destructible.h"
#include "playtest/street_map.h"

namespace cf::playtest {

struct BotOptions {
  bool idle = false;        ///< Starts the level, then never touches.
  bool shop = true;         ///< Buys boosts where the shop shows them.
  double maxSeconds = 180;  ///< Game time for each city.
  double frameSeconds = 1.0 / 60;
};

/// What one city gave.
struct CityReport {
  int level = 0;  ///< The saved level when the city started.
  std::string city;
  std::string biome;
  bool won = false;
  double seconds = 0;  ///< Game time from the start of play to the win, or to the limit.
  double progress = 0;
  int64_t coins = 0;
  int boosts = 0;
  int64_t errors = 0;
  int64_t warnings = 0;

  /// One line of compact JSON, keys in this order.
  std::string ToJsonLine() const;
};

class Bot {
 public:
  /// `step` runs one frame of the game (and whatever the host does with it, such as drawing);
  /// `shot` asks for a picture of the next frame under a name, when pictures are wanted.
  Bot(Engine& engine, BotOptions options, std::function<void()> step,
      std::function<void(const std::string&)> shot);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  /// Plays the city that is loading or loaded, from Home to its end; when it was won, moves on
  /// to the next city, as the player does.
  CityReport PlayCity();
  /// Gives up a city that was not won by the limit and loads the next one, as the development
  /// panel's next-level button does: a player has no way on from a city not won.
  void SkipCity();

 private:
  /// Steps until `done` holds or `seconds` of game time passed; whether it held.
  bool StepUntil(const std::function<bool()>& done, double seconds);
  void Tap(glm::vec2 at);
  /// Leads the lava toward the nearest standing target: each stroke puts the finger down where
  /// the lava wells out and draws it along the shortest way by the streets, just ahead of the
  /// lava that follows, and lifts it when that lava is lost. Lets go when there is nowhere to go.
  void Steer();
  /// The live particles of the main lava flow, in world space; empty before the flow starts.
  std::vector<glm::vec3> LavaPositions();
  /// The standing target nearest to the lava, else the nearest other standing destructible.
  Ref<game::Destructible> ChooseTarget(const std::vector<glm::vec3>& lava) const;
  /// The streets of the current city as they stand now, measured toward `target`.
  void MapStreets();
  /// Presses, or moves the press, to `at` on the screen.
  void Hold(glm::vec2 at);
  void Release();
  /// Lifts the finger; the next stroke starts again at the volcano.
  void EndStroke();
  /// Presses each shop row's button where it is drawn, when its boost is affordable and its
  /// cooldown is over; looks twice a second of game time.
  void BuyBoosts();
  /// Waits for the results' buttons and presses the one that moves on to the next city.
  void LeaveResults(const std::string& prefix);
  int CurrentState() const;
  /// How many of the current city's pieces burn now.
  size_t BurningCount() const;
  glm::vec2 ScreenMiddle() const;
  /// The middle of an interface object as drawn on the screen, when it is there.
  std::optional<glm::vec2> WhereDrawn(const char* path) const;

  Engine& engine;
  BotOptions options;
  std::function<void()> step;
  std::function<void(const std::string&)> shot;
  bool levelLoaded = false;
  std::optional<glm::vec2> held;     ///< Where the pointer is down.
  Ref<game::Destructible> target;    ///< Where the lava is led, until it no longer stands.
  std::vector<Particle> particles;   ///< Kept for reuse.
  std::optional<StreetMap> streets;  ///< Toward `target`, as the city stood when last mapped.
  int framesSinceMapped = 0;
  /// The stroke under way: where the finger is on the ground, how far it has still to move, and
  /// how long it has waited for the lava to catch up.
  std::optional<glm::vec2> stroke;
  float strokeOwed = 0;
  double strokeWaited = 0;
  float strokePeak = 0;  ///< The most particles that followed it, fading.
  int cityIndex = 0;
  double nextShopLook = 0;  ///< Game time of the next look at the shop.
  std::string boostShown;   ///< The shop row last pressed, pictured once its boost is under way.
  int framesToBoostShot = 0;
};

}  // namespace cf::playtest
