#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "engine/animation/tween_handle.h"
#include "engine/animation/tween_track.h"

namespace cf {

class TweenTable;

/// The track of a sequence: its nested tweens and callbacks laid out on its own time line, in
/// seconds from its start. Each frame the playhead moves to the eased progress of the pass;
/// moving forward it plays what it reaches in order of start and calls the callbacks it passes,
/// moving back it puts the tweens it crosses back in reverse order, without callbacks.
class SequenceTimeline final : public TweenTrack {
 public:
  SequenceTimeline(TweenTable& table, TweenId sequence) : table(table), sequence(sequence) {}

  /// Seconds of one pass.
  float Duration() const { return duration; }

  /// `span` is the nested tween's length: its delay and every pass.
  void Append(TweenId child, float span);
  void Join(TweenId child, float span);
  void Insert(float time, TweenId child, float span);
  void Prepend(TweenId child, float span);
  void AppendInterval(float seconds);
  void InsertCallback(float time, std::function<void()> callback);

  template <class F>
  void ForEachChild(F&& visit) const {
    for (const Entry& entry : entries)
      if (entry.child) visit(entry.child);
  }

  void Begin(bool, bool) override {}
  void Apply(float eased) override;
  void Rewind(bool fromEnd) override;

 private:
  struct Entry {
    float start = 0;
    float span = 0;
    TweenId child;                   ///< A nested tween, or
    std::function<void()> callback;  ///< a callback.
    bool done = false;               ///< Played to its end (or called) in this pass.
  };

  void Place(Entry entry);
  void PlayForward(double to);
  void PlayBackward(double from, double to);

  TweenTable& table;
  TweenId sequence;
  std::vector<Entry> entries;  ///< By start; of equal starts, in order of adding.
  float duration = 0;
  float lastStart = 0;  ///< Where the last thing added starts, for Join.
  double playhead = -std::numeric_limits<double>::infinity();
};

}  // namespace cf
