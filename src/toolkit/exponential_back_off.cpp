/*
 * Runs an action and schedules its retries as delayed sequences. Start, Failed and Succeded move
 * one shared state between pending, failed and succeeded, and at most one retry is kept scheduled.
 */
#include "toolkit/exponential_back_off.h"

#include <utility>

namespace cf {

ExponentialBackOff::ExponentialBackOff(std::function<void(int)> actionToRepeat,
                                       float initialTimeToWait, float multiplicator,
                                       int maximumRepetition)
    : state(std::make_shared<State>()) {
  state->actionToRepeat = std::move(actionToRepeat);
  state->initialTimeToWait = initialTimeToWait;
  state->multiplicator = multiplicator;
  state->maximumRepetition = maximumRepetition;
  Reset();
}

ExponentialBackOff::~ExponentialBackOff() { StopPendingRetry(); }

void ExponentialBackOff::StopPendingRetry() {
  if (state->currentSequence && state->currentSequence->IsRunning())
    state->currentSequence->StopNow();
}

void ExponentialBackOff::Reset() {
  StopPendingRetry();
  state->hasFailed = false;
  // Set so that an idle back-off does not read as pending; Start clears it.
  state->hasSucceded = true;
  state->currentDelay = state->initialTimeToWait;
  state->nbRepeated = 0;
}

void ExponentialBackOff::Start() {
  Reset();
  state->hasSucceded = false;
  if (state->actionToRepeat) state->actionToRepeat(state->nbRepeated);
}

void ExponentialBackOff::Failed() {
  state->hasSucceded = false;
  ++state->nbRepeated;
  // With a maximum of 3, the attempts get the indexes 0, 1 and 2, and the third failure ends the
  // series.
  if (state->maximumRepetition != -1 && state->nbRepeated >= state->maximumRepetition) {
    state->hasFailed = true;
    StopPendingRetry();
    return;
  }
  StopPendingRetry();
  // A strong pointer here would form a cycle, as the state owns the sequence that owns this
  // callback.
  std::weak_ptr<State> weak = state;
  state->currentSequence = Sequence::Create();
  state->currentSequence->AddDelay(state->currentDelay).AddAction([weak] {
    // The index as it is when the retry comes, not when it was scheduled.
    if (std::shared_ptr<State> alive = weak.lock(); alive && alive->actionToRepeat)
      alive->actionToRepeat(alive->nbRepeated);
  });
  state->currentSequence->Run();
  // Grown after scheduling, so an initial delay of 1 with multiplicator 2 waits 1, 2, then 4.
  state->currentDelay *= state->multiplicator;
}

void ExponentialBackOff::Succeded() {
  state->hasSucceded = true;
  state->hasFailed = false;
  state->currentDelay = state->initialTimeToWait;
}

}  // namespace cf
