/*
 * Turns calls on a handle into changes of a tween record in its table. A handle holds an id and
 * not the record, so each call looks the tween up again, and one whose table or tween is gone does
 * nothing or yields a default. Most single-tween calls pass through Edit; the sequence calls hand
 * ids to the table, which does the nesting.
 */
#include "engine/animation/tween_handle.h"

#include <algorithm>

#include "engine/animation/tween_table.h"

namespace cf {

namespace {

// Whether a tween's timing may still change: a nested tween's is fixed by its sequence.
bool OwnsItsTiming(const TweenRecord& record) { return !record.parent; }

}  // namespace

// The local shared pointer keeps the table alive while `change` runs. The record pointer is meant
// for that call alone and should not be kept.
void TweenReference::Edit(const std::function<void(TweenRecord&)>& change) const {
  if (std::shared_ptr<TweenTable> tweens = Table())
    if (TweenRecord* record = tweens->Find(id)) change(*record);
}

bool TweenReference::IsActive() const {
  std::shared_ptr<TweenTable> tweens = Table();
  return tweens && tweens->Find(id);
}

bool TweenReference::IsPlaying() const {
  // Stays false when the tween is gone, so false means either paused or ended; Elapsed and
  // Duration give 0 in the same way.
  bool playing = false;
  Edit([&](TweenRecord& record) { playing = !record.paused; });
  return playing;
}

float TweenReference::Elapsed() const {
  float elapsed = 0;
  Edit([&](TweenRecord& record) { elapsed = static_cast<float>(record.elapsed); });
  return elapsed;
}

float TweenReference::Duration() const {
  float duration = 0;
  Edit([&](TweenRecord& record) { duration = record.duration; });
  return duration;
}

void TweenReference::Kill(bool complete) {
  if (std::shared_ptr<TweenTable> tweens = Table()) tweens->Kill(id, complete);
}

void TweenReference::Complete() { Kill(true); }

void TweenReference::ChangeEase(Ease ease) {
  // Unlike the timing, the ease may change on a nested tween and on one that has begun.
  Edit([&](TweenRecord& record) { record.ease = ease; });
}

void TweenReference::ChangeDelay(float seconds) {
  Edit([&](TweenRecord& record) {
    // A sequence places a nested tween by a span that includes its delay and passes, so a later
    // change would no longer fit that place. After the start a new delay is ignored too.
    if (OwnsItsTiming(record) && !record.begun) record.delay = std::max(0.0f, seconds);
  });
}

void TweenReference::ChangeLoops(int count, LoopType type) {
  Edit([&](TweenRecord& record) {
    if (!OwnsItsTiming(record)) return;
    // A count of -3 is stored as -1, 0 becomes 1 and 4 stays 4. Loops may still change after the
    // tween has begun.
    record.loops = count < 0 ? -1 : std::max(1, count);
    record.loopType = type;
  });
}

void TweenReference::ChangeRealTime(bool real) {
  Edit([&](TweenRecord& record) {
    if (OwnsItsTiming(record)) record.realTime = real;
  });
}

void TweenReference::ChangePaused(bool paused) {
  Edit([&](TweenRecord& record) {
    if (OwnsItsTiming(record)) record.paused = paused;
  });
}

void TweenReference::ChangeCallback(TweenCallback when, std::function<void()> callback) {
  Edit([&](TweenRecord& record) {
    // There is one slot for each kind of callback, so a new one replaces the last, and an empty
    // function clears it.
    record.callbacks[static_cast<size_t>(when)] = std::move(callback);
  });
}

void TweenReference::ChangeFrom() {
  Edit([](TweenRecord& record) {
    // The flag can be set but not taken back, and once the tween has begun the call has no effect.
    if (!record.begun) record.from = true;
  });
}

void TweenReference::ChangeRelative(bool relative) {
  Edit([&](TweenRecord& record) {
    if (!record.begun) record.relative = relative;
  });
}

TweenHandle& TweenHandle::From() {
  ChangeFrom();
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  ChangeRelative(relative);
  return *this;
}

// --- Sequences ---

namespace {

using Placement = TweenTable::Placement;

}  // namespace

std::shared_ptr<TweenTable> SequenceHandle::TableWith(const TweenReference& tween) const {
  std::shared_ptr<TweenTable> tweens = Table();
  // An id has meaning within its own table, where the same id elsewhere could be a different
  // tween. A tween of another table is therefore passed over, and the sequence stays as it was.
  return tweens && TableOf(tween) == tweens ? tweens : nullptr;
}

SequenceHandle& SequenceHandle::Append(const TweenReference& tween) {
  // Append, Join and Prepend pass 0 as the time, since the placement alone says where the tween
  // goes; Insert passes the caller's.
  if (auto tweens = TableWith(tween)) tweens->Nest(Id(), tween.Id(), Placement::Append, 0);
  return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenReference& tween) {
  if (auto tweens = TableWith(tween)) tweens->Nest(Id(), tween.Id(), Placement::Join, 0);
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, const TweenReference& tween) {
  if (auto tweens = TableWith(tween)) tweens->Nest(Id(), tween.Id(), Placement::Insert, time);
  return *this;
}

SequenceHandle& SequenceHandle::Prepend(const TweenReference& tween) {
  if (auto tweens = TableWith(tween)) tweens->Nest(Id(), tween.Id(), Placement::Prepend, 0);
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  // Intervals and callbacks bring no second tween, so the sequence's own table is enough and
  // TableWith is not needed.
  if (auto tweens = Table()) tweens->AddInterval(Id(), seconds);
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
  if (auto tweens = Table()) tweens->AddCallback(Id(), std::move(callback), Placement::Append, 0);
  return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, std::function<void()> callback) {
  if (auto tweens = Table())
    tweens->AddCallback(Id(), std::move(callback), Placement::Insert, time);
  return *this;
}

}  // namespace cf
