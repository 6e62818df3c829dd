#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "toolkit/sequence.h"

namespace cf {

/// Retries an action after growing delays of game time. Start() makes the first attempt; the
/// caller reports each outcome with Failed() or Succeded(). After a failure the next attempt
/// follows the current delay later, and the delay grows by the multiplicator; once the repetition
/// index reaches the maximum (-1: no maximum) the back-off has failed and tries no more.
///
/// The action receives the repetition index of its attempt (0 for the first). A pending retry ends
/// with the back-off. Main thread only.
class ExponentialBackOff {
 public:
  ExponentialBackOff(std::function<void(int)> actionToRepeat, float initialTimeToWait,
                     float multiplicator, int maximumRepetition);
  ~ExponentialBackOff();
  ExponentialBackOff(const ExponentialBackOff&) = delete;
  ExponentialBackOff& operator=(const ExponentialBackOff&) = delete;

  /// Stops a pending retry; afterwards the back-off is neither failed nor pending, with the
  /// initial delay and the index 0.
  void Reset();
  /// Resets, then makes the first attempt now.
  void Start();
  /// The last attempt failed: schedules the next one, or marks the back-off failed.
  void Failed();
  /// The last attempt succeeded: the delay goes back to its initial value; the index stays.
  void Succeded();

  /// Waiting for the outcome of an attempt: neither succeeded nor failed.
  bool IsPending() const { return !state->hasSucceded && !state->hasFailed; }
  bool HasFailed() const { return state->hasFailed; }
  bool HasSucceded() const { return state->hasSucceded; }
  int RepetitionIndex() const { return state->nbRepeated; }
  /// Seconds of game time before the next retry.
  float CurrentDelay() const { return state->currentDelay; }

 private:
  struct State {
    std::function<void(int)> actionToRepeat;
    float initialTimeToWait = 0;
    float multiplicator = 1;
    float currentDelay = 0;
    bool hasSucceded = false;
    int nbRepeated = 0;
    int maximumRepetition = -1;
    bool hasFailed = false;
    std::optional<Sequence> currentSequence;  ///< The pending retry.
  };

  void StopPendingRetry();

  /// Shared with the pending retry, which holds it weakly and does nothing once it is gone.
  std::shared_ptr<State> state;
};

}  // namespace cf
