#pragma once

// A player that sees the game only through the screen and touches it only through the pointer:
// it starts the level with Home's button, holds the ground where the lava should go, and moves on
// to the next city once the city is won.

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "engine/core/engine.h"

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

 private:
  /// Steps until `done` holds or `seconds` of game time passed; whether it held.
  bool StepUntil(const std::function<bool()>& done, double seconds);
  void Tap(glm::vec2 at);
  /// Holds the pointer where the lava should go next; lets go when there is nowhere to go.
  void Steer();
  void Release();
  /// Presses each shop row's button where it is drawn, when its boost is affordable and its
  /// cooldown is over; looks twice a second of game time.
  void BuyBoosts();
  /// Waits for the results' buttons and presses the one that moves on to the next city.
  void LeaveResults(const std::string& prefix);
  int CurrentState() const;
  glm::vec2 ScreenMiddle() const;
  /// The middle of an interface object as drawn on the screen, when it is there.
  std::optional<glm::vec2> WhereDrawn(const char* path) const;

  Engine& engine;
  BotOptions options;
  std::function<void()> step;
  std::function<void(const std::string&)> shot;
  bool levelLoaded = false;
  std::optional<glm::vec2> held;  ///< Where the pointer is down.
  int cityIndex = 0;
  double nextShopLook = 0;  ///< Game time of the next look at the shop.
};

}  // namespace cf::playtest
