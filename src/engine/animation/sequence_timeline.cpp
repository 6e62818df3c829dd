/*
 * Lays nested tweens and callbacks out on one time line and plays them as the playhead moves. The
 * adding methods keep `entries` sorted by start, and both directions of play depend on that order.
 * Apply turns eased progress into seconds and picks the direction; Rewind readies the next pass.
 */
#include "engine/animation/sequence_timeline.h"

#include <algorithm>
#include <utility>

#include "engine/animation/tween_table.h"

namespace cf {

void SequenceTimeline::Append(TweenId child, float span) { Place({duration, span, child}); }

// After a 2 s and a 3 s Append, `lastStart` is 2, so a joined 4 s tween runs from 2 to 6 and the
// duration grows from 5 to 6.
void SequenceTimeline::Join(TweenId child, float span) { Place({lastStart, span, child}); }

void SequenceTimeline::Insert(float time, TweenId child, float span) {
  Place({std::max(0.0f, time), span, child});
}

void SequenceTimeline::Prepend(TweenId child, float span) {
  for (Entry& entry : entries) entry.start += span;
  duration += span;
  lastStart = 0;
  entries.insert(entries.begin(), Entry{0, span, child});
}

void SequenceTimeline::AppendInterval(float seconds) {
  // An interval leaves no entry, but a Join after it starts where the interval starts.
  lastStart = duration;
  duration += std::max(0.0f, seconds);
}

void SequenceTimeline::InsertCallback(float time, std::function<void()> callback) {
  Place({std::max(0.0f, time), 0, {}, std::move(callback)});
}

void SequenceTimeline::Place(Entry entry) {
  auto after = std::upper_bound(entries.begin(), entries.end(), entry.start,
                                [](float start, const Entry& e) { return start < e.start; });
  lastStart = entry.start;
  duration = std::max(duration, entry.start + entry.span);
  entries.insert(after, std::move(entry));
}

void SequenceTimeline::Apply(float eased) {
  const double to = std::clamp(static_cast<double>(eased), 0.0, 1.0) * duration;
  const double from = std::exchange(playhead, to);
  if (to >= from)
    PlayForward(to);
  else
    PlayBackward(from, to);
}

void SequenceTimeline::Rewind(bool fromEnd) {
  // An infinite playhead makes the next Apply move in the wanted direction and puts no entry out
  // of its reach.
  playhead =
      fromEnd ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
  for (Entry& entry : entries) entry.done = false;
}

// A sequence takes nothing more once it plays, so the entries hold still while they are called.
void SequenceTimeline::PlayForward(double to) {
  for (Entry& entry : entries) {
    if (entry.start > to) return;
    if (entry.done) continue;
    if (entry.callback) {
      // Set before the call, so a callback that throws is not called again in this pass.
      entry.done = true;
      entry.callback();
    } else if (table.PlayNested(entry.child, to - entry.start)) {
      entry.done = true;
      table.FinishNested(entry.child);
    }
    if (!table.Find(sequence)) return;  // a callback ended the sequence
  }
}

void SequenceTimeline::PlayBackward(double from, double to) {
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    // Moving from 5 to 1 takes in an entry at 2 to 3 but not one at 0 to 0.5, which stays done.
    if (entry->callback || entry->start > from || entry->start + entry->span < to) continue;
    entry->done = false;
    // An entry that starts after `to` goes back to its own time 0.
    table.PlayNested(entry->child, std::max(0.0, to - entry->start));
    if (!table.Find(sequence)) return;
  }
}

}  // namespace cf
