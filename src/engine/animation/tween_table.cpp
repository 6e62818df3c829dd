/*
 * Stores tweens in reusable slots and turns frame time into passes, eased progress and callbacks.
 * Frame advances the records that play on their own; a sequence is a record whose track is a time
 * line, which plays its children back through PlayNested and FinishNested. User callbacks can end
 * or make tweens at nearly every step, so ending only marks a record and code checks the mark
 * after each call out. Memory is freed in Settle, when the last Busy scope closes.
 */
#include "engine/animation/tween_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/animation/sequence_timeline.h"
#include "engine/core/engine.h"
#include "engine/core/free_slots.h"

namespace cf {

namespace {

// Passes count from 0, so under Yoyo the odd ones run backward.
bool Reversed(const TweenRecord& record, int64_t pass) {
  return record.loopType == LoopType::Yoyo && pass % 2 == 1;
}

// The length of a nested tween on its sequence's time line: its delay and every pass.
float Span(const TweenRecord& record) {
  // A delay of 0.5, a pass of 2 seconds and 3 loops take 0.5 + 2 * 3 = 6.5 seconds. A count below
  // 1 is measured as one pass.
  return record.delay + record.duration * static_cast<float>(std::max(1, record.loops));
}

}  // namespace

// Scopes nest: a Kill from a callback inside Frame raises the count to 2, and only the outer scope
// brings it to 0 and settles. Until then a TweenRecord reference stays valid even after its tween
// has ended.
class TweenTable::Busy {
 public:
  explicit Busy(TweenTable& table) : table(table) { ++table.busy; }
  ~Busy() {
    if (--table.busy == 0) table.Settle();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  TweenTable& table;
};

TweenTable::TweenTable(Engine& owner) : engine(owner) {
  // The fallback for log lines: the object's name, or its slot number when it is unnamed or
  // already gone.
  describeTarget = [this](ObjectId id) -> std::string {
    if (!id) return "a sequence of no object";
    const Object* object = engine.Objects().Resolve(id);
    return object && !object->Name().empty() ? object->Name() : fmt::format("object {}", id.slot);
  };
}

TweenTable::~TweenTable() = default;

// --- Making and finding ---

TweenId TweenTable::Add(ObjectId target, std::unique_ptr<TweenTrack> track, float duration,
                        Ease ease) {
  auto record = std::make_unique<TweenRecord>();
  record->target = target;
  record->track = std::move(track);
  // A negative duration becomes 0, which HeadOf treats as finished at once.
  record->duration = std::max(0.0f, duration);
  record->ease = ease;
  return Store(std::move(record));
}

TweenId TweenTable::AddSequence(ObjectId target) {
  auto record = std::make_unique<TweenRecord>();
  record->target = target;
  record->ease = Ease::Linear;
  TweenRecord& sequence = *record;
  const TweenId id = Store(std::move(record));
  // The time line needs the id, which exists only once the record is stored. The reference taken
  // above survives the move, since only the owning pointer moves and not the record.
  auto timeline = std::make_unique<SequenceTimeline>(*this, id);
  sequence.timeline = timeline.get();
  sequence.track = std::move(timeline);
  return id;
}

TweenId TweenTable::Store(std::unique_ptr<TweenRecord> record) {
  const uint32_t slot = TakeSlot(slots, freeSlots);
  // Generations start at 1, as 0 marks an empty id, and grow with each tween, so a reused slot
  // never matches an old id.
  record->id = {slot, nextGeneration++};
  const TweenId id = record->id;
  slots[slot] = std::move(record);
  running.push_back(id);
  return id;
}

TweenRecord* TweenTable::Find(TweenId id) {
  if (!id || id.slot >= slots.size()) return nullptr;
  TweenRecord* record = slots[id.slot].get();
  // An ended record may still sit in its slot until Settle, but it is hidden from here on, so
  // handles to it stop working at once.
  return record && record->id == id && !record->ended ? record : nullptr;
}

const TweenRecord* TweenTable::Find(TweenId id) const {
  return const_cast<TweenTable*>(this)->Find(id);
}

size_t TweenTable::Count(ObjectId target) const {
  return std::count_if(slots.begin(), slots.end(), [&](const auto& record) {
    return record && !record->ended && record->target == target;
  });
}

size_t TweenTable::ActiveCount() const {
  return std::count_if(slots.begin(), slots.end(),
                       [](const auto& record) { return record && !record->ended; });
}

void TweenTable::SetTargetDescriber(std::function<std::string(ObjectId)> describe) {
  describeTarget = std::move(describe);
}

// --- A frame ---

void TweenTable::Frame() {
  Busy busy(*this);
  const float scaled = engine.Time().DeltaTime();
  const float real = engine.Time().UnscaledDeltaTime();
  // Tweens made during the walk are appended past `count`: they start next frame.
  const size_t count = running.size();
  // Walks by index because a callback that makes a tween can reallocate the list. Nothing is
  // erased from it meanwhile, as the Busy scope holds Settle off.
  for (size_t i = 0; i < count; ++i) {
    TweenRecord* record = Find(running[i]);
    // A nested tween stays listed until the next Settle; skipping it keeps it from being moved
    // both here and by its sequence.
    if (!record || record->parent) continue;
    Guarded(*record, [&] { Advance(*record, record->realTime ? real : scaled); });
  }
}

void TweenTable::Advance(TweenRecord& record, float seconds) {
  // Comes before the pause check, so a paused tween also ends when its target goes.
  if (TargetGone(record)) return End(record);
  if (record.paused) return;
  record.time += seconds;
  if (PlayTo(record, record.time)) Finish(record);
}

// Puts the tween at `time`, which includes the delay: with a delay of 0.2, time 0.5 is 0.3 seconds
// played. Returns true only when the end is reached and no callback has ended the tween on the
// way, so callers can finish it without a second check.
bool TweenTable::PlayTo(TweenRecord& record, double time) {
  if (record.ended) return false;
  if (!record.begun && (time < record.delay || !Begin(record))) return false;
  // A sequence playing backward can put a begun child before its delay's end; the clamp holds it
  // at its start.
  record.elapsed = std::max(0.0, time - record.delay);
  const Playhead head = HeadOf(record);
  if (!CrossPasses(record, head.pass) || !Write(record, head.progress)) return false;
  Call(record, TweenCallback::Update);
  return head.finished && !record.ended;
}

bool TweenTable::Begin(TweenRecord& record) {
  record.begun = true;
  Call(record, TweenCallback::Start);
  // OnStart may have ended this tween or destroyed its target, so both are checked before the
  // track reads its start value.
  if (record.ended) return false;
  if (TargetGone(record)) {
    End(record);
    return false;
  }
  record.track->Begin(record.from, record.relative);
  record.track->Rewind(false);
  return !record.ended;
}

TweenTable::Playhead TweenTable::HeadOf(const TweenRecord& record) const {
  const bool endless = record.loops < 0;
  const int64_t passes = endless ? 1 : std::max(1, record.loops);
  // Testing for no duration first also keeps the divisions below from dividing by zero. A Yoyo
  // tween of 2 loops finishes on pass 1, a backward one, so it ends with progress 0, back at its
  // start.
  if (record.duration <= 0 || (!endless && record.elapsed >= record.duration * passes)) {
    const int64_t last = passes - 1;
    return {last, Reversed(record, last) ? 0.0f : 1.0f, true};
  }
  // With a duration of 2 and 3.5 seconds played, this is pass 1 at progress 0.75, or 0.25 when
  // Yoyo turns the pass around.
  const auto pass = static_cast<int64_t>(record.elapsed / record.duration);
  const auto progress = static_cast<float>(record.elapsed / record.duration - pass);
  return {pass, Reversed(record, pass) ? 1 - progress : progress, false};
}

// Plays the end of every pass that the playhead left (the start, going back), so that a sequence
// calls what lies there and a restart is seen.
bool TweenTable::CrossPasses(TweenRecord& record, int64_t pass) {
  // Of many passes crossed in one frame, only the last is played out.
  if (pass > record.pass + 1) {
    // Going from pass 0 to pass 7 skips to pass 6, plays out its end below and then enters 7.
    record.pass = pass - 1;
    record.track->Rewind(Reversed(record, record.pass));
  }
  while (record.pass < pass) {
    if (!Write(record, Reversed(record, record.pass) ? 0 : 1)) return false;
    record.track->Rewind(Reversed(record, ++record.pass));
  }
  // Time runs backward here, so each pass is left at its start and the one before is entered at
  // its far end, hence the negated direction.
  while (record.pass > pass) {
    if (!Write(record, Reversed(record, record.pass) ? 1 : 0)) return false;
    record.track->Rewind(!Reversed(record, --record.pass));
  }
  return !record.ended;
}

bool TweenTable::Write(TweenRecord& record, float progress) {
  if (record.ended) return false;
  // Checked before every write, since one frame can write several times and callbacks in between
  // may destroy the target.
  if (TargetGone(record)) {
    End(record);
    return false;
  }
  record.track->Apply(Evaluate(record.ease, progress));
  return !record.ended;
}

bool TweenTable::TargetGone(const TweenRecord& record) const {
  // A sequence without a target never counts as having lost it.
  return record.target && !engine.Objects().Resolve(record.target);
}

// --- Ending ---

void TweenTable::Finish(TweenRecord& record) {
  Call(record, TweenCallback::Complete);
  // If OnComplete already killed the tween, it is marked ended and this does nothing, so OnKill is
  // not called twice.
  KillNow(record);
}

void TweenTable::KillNow(TweenRecord& record) {
  Call(record, TweenCallback::Kill);
  End(record);
}

void TweenTable::CompleteNow(TweenRecord& record) {
  if (TargetGone(record)) return End(record);
  // An endless tween on pass 4 gets 5 loops, which makes the current pass its last.
  if (record.loops < 0) record.loops = static_cast<int>(record.pass) + 1;
  // Going through PlayTo lets a tween still in its delay start and read its start value before its
  // end is written.
  if (PlayTo(record, record.delay + static_cast<double>(record.duration) * record.loops))
    Finish(record);
}

void TweenTable::End(TweenRecord& record) {
  // Ending twice would list the slot twice, and two later tweens could then be given the same
  // slot.
  if (record.ended) return;
  record.ended = true;
  if (record.timeline)
    record.timeline->ForEachChild([this](TweenId child) {
      // Children end without callbacks. Find skips those that have already left the sequence.
      if (TweenRecord* nested = Find(child)) End(*nested);
    });
  endedSlots.push_back(record.id.slot);
}

void TweenTable::Kill(TweenId id, bool complete) {
  TweenRecord* record = Find(id);
  if (!record || record->parent) return;
  Busy busy(*this);
  Guarded(*record, [&] { complete ? CompleteNow(*record) : KillNow(*record); });
}

void TweenTable::KillAll(ObjectId target, bool complete) {
  Busy busy(*this);
  // The bound is taken once and slots are reached by index, since a callback may make tweens and
  // grow the vector.
  const size_t count = slots.size();
  for (size_t slot = 0; slot < count; ++slot) {
    TweenRecord* record = slots[slot].get();
    if (!record || record->ended || record->target != target) continue;
    if (record->parent)
      End(*record);  // leaves its sequence
    else
      Guarded(*record, [&] { complete ? CompleteNow(*record) : KillNow(*record); });
  }
}

void TweenTable::Settle() {
  ++busy;  // what goes with a record (its callbacks' captures) may kill or make tweens
  while (!endedSlots.empty()) {
    const uint32_t slot = endedSlots.back();
    endedSlots.pop_back();
    // The record leaves its slot before it is destroyed, so code run by its destructor finds the
    // slot empty and may even reuse it. Tweens ended by that code join the list and are handled by
    // this same loop.
    std::unique_ptr<TweenRecord> gone = std::move(slots[slot]);
    freeSlots.push_back(slot);
  }
  // Also drops tweens that have joined a sequence; the rest keep their order of making.
  std::erase_if(running, [this](TweenId id) {
    const TweenRecord* record = Find(id);
    return !record || record->parent;
  });
  --busy;
}

// --- Callbacks and faults ---

void TweenTable::Call(TweenRecord& record, TweenCallback when) {
  if (record.ended) return;
  // A copy, so that a callback may replace itself.
  const std::function<void()> callback = record.callbacks[static_cast<size_t>(when)];
  if (callback) callback();
}

template <class F>
void TweenTable::Guarded(TweenRecord& record, F&& work) {
  // Catching per tween lets the others play on this frame. For a nested tween only the child ends,
  // and its sequence goes on.
  try {
    work();
  } catch (const std::exception& error) {
    Fail(record, error.what());
  } catch (...) {
    Fail(record, "an exception of unknown type");
  }
}

void TweenTable::Fail(TweenRecord& record, std::string_view what) {
  engine.Logger().Error(fmt::format("a tween failed and was killed: {}", what),
                        describeTarget(record.target));
  End(record);
}

// --- Sequences ---

TweenRecord* TweenTable::SequenceTakingMore(TweenId id) {
  // A dead id or a plain tween gives null silently; a sequence that has begun or is nested also
  // logs why. A nested one must not grow, because its parent placed it by the length it had on
  // joining.
  TweenRecord* sequence = Find(id);
  if (!sequence || !sequence->timeline) return nullptr;
  const char* refusal = sequence->begun    ? "a sequence takes nothing more once it has started"
                        : sequence->parent ? "a nested sequence takes nothing more"
                                           : nullptr;
  if (!refusal) return sequence;
  engine.Logger().Warning(refusal, describeTarget(sequence->target));
  return nullptr;
}

void TweenTable::Nest(TweenId sequenceId, TweenId childId, Placement where, float time) {
  TweenRecord* child = Find(childId);
  TweenRecord* sequence = child ? SequenceTakingMore(sequenceId) : nullptr;
  if (!sequence) return;
  // These checks together with SequenceTakingMore rule out cycles: once A holds B, adding A to B
  // is refused because B is nested.
  const char* refusal = child == sequence ? "a sequence cannot hold itself"
                        : child->parent   ? "a tween plays in one sequence at most"
                        : child->begun    ? "a tween that has started cannot join a sequence"
                                          : nullptr;
  if (refusal) return engine.Logger().Warning(refusal, describeTarget(child->target));
  child->parent = sequenceId;
  // Has to come before Span is taken, and it changes the tween itself, not just its place on the
  // time line.
  if (child->loops < 0) child->loops = 1;  // a sequence's pass has an end
  SequenceTimeline& timeline = *sequence->timeline;
  switch (where) {
    case Placement::Append:
      timeline.Append(childId, Span(*child));
      break;
    case Placement::Join:
      timeline.Join(childId, Span(*child));
      break;
    case Placement::Insert:
      timeline.Insert(time, childId, Span(*child));
      break;
    case Placement::Prepend:
      timeline.Prepend(childId, Span(*child));
      break;
  }
  // HeadOf reads the record's duration and not the time line's, so every addition has to copy it
  // over.
  sequence->duration = timeline.Duration();
}

void TweenTable::AddInterval(TweenId id, float seconds) {
  if (TweenRecord* sequence = SequenceTakingMore(id)) {
    sequence->timeline->AppendInterval(seconds);
    sequence->duration = sequence->timeline->Duration();
  }
}

void TweenTable::AddCallback(TweenId id, std::function<void()> callback, Placement where,
                             float time) {
  TweenRecord* sequence = SequenceTakingMore(id);
  if (!sequence) return;
  SequenceTimeline& timeline = *sequence->timeline;
  // Appending to a 3 second sequence puts the callback at 3; every other placement uses `time` as
  // given.
  timeline.InsertCallback(where == Placement::Append ? timeline.Duration() : time,
                          std::move(callback));
  sequence->duration = timeline.Duration();
}

bool TweenTable::PlayNested(TweenId id, double time) {
  TweenRecord* child = Find(id);
  // Stays false when the child has already ended or throws while playing.
  bool finished = false;
  if (child) Guarded(*child, [&] { finished = PlayTo(*child, time); });
  return finished;
}

void TweenTable::FinishNested(TweenId id) {
  // The child is not ended here, so that a sequence with more passes can play it again; it goes
  // when the sequence ends.
  if (TweenRecord* child = Find(id))
    Guarded(*child, [&] { Call(*child, TweenCallback::Complete); });
}

}  // namespace cf
