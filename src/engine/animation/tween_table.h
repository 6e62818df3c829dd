#pragma once

// The tweens of one engine and how a frame moves them. Game code reaches them through
// TweenManager and the handles; this table is theirs alone.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/tween_handle.h"
#include "engine/animation/tween_track.h"
#include "engine/core/easing.h"
#include "engine/core/object.h"

namespace cf {

class Engine;
class SequenceTimeline;

/// One tween, a sequence or a tween of a value alike.
struct TweenRecord {
  TweenId id;
  ObjectId target;  ///< The tween ends, silently, when this object goes; none for some sequences.
  std::unique_ptr<TweenTrack> track;
  SequenceTimeline* timeline = nullptr;  ///< The track, when this is a sequence.
  TweenId parent;                        ///< The sequence that plays it, if any.
  float duration = 0;                    ///< Seconds of one pass.
  float delay = 0;                       ///< Seconds.
  Ease ease = Ease::OutQuad;
  int loops = 1;  ///< Passes; -1 for ever.
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  bool paused = false;
  bool from = false;
  bool relative = false;
  bool begun = false;  ///< Its delay is over and it has read its start.
  bool ended = false;  ///< Completed or killed; the slot is freed once the table is idle.
  double time = 0;     ///< Seconds since its delay began, of a tween that plays on its own.
  double elapsed = 0;  ///< Seconds played after the delay, every pass counted.
  int64_t pass = 0;
  std::array<std::function<void()>, 4> callbacks;  ///< By TweenCallback.
};

class TweenTable {
 public:
  /// Where a sequence puts what it is given.
  enum class Placement { Append, Join, Insert, Prepend };

  explicit TweenTable(Engine& engine);
  ~TweenTable();
  TweenTable(const TweenTable&) = delete;
  TweenTable& operator=(const TweenTable&) = delete;

  TweenId Add(ObjectId target, std::unique_ptr<TweenTrack> track, float duration, Ease ease);
  TweenId AddSequence(ObjectId target);

  /// The tween, while it is active.
  TweenRecord* Find(TweenId id);
  const TweenRecord* Find(TweenId id) const;

  /// Moves every tween that plays on its own by this frame's time. Tweens made meanwhile wait
  /// for the next frame.
  void Frame();

  void Kill(TweenId id, bool complete);
  void KillAll(ObjectId target, bool complete);
  size_t Count(ObjectId target) const;
  size_t ActiveCount() const;

  void Nest(TweenId sequence, TweenId child, Placement where, float time);
  void AddInterval(TweenId sequence, float seconds);
  void AddCallback(TweenId sequence, std::function<void()> callback, Placement where, float time);

  /// For a sequence's time line: puts a nested tween `time` seconds after its delay began;
  /// true when that is at or past its end.
  bool PlayNested(TweenId child, double time);
  /// For a sequence's time line: a nested tween reached its end.
  void FinishNested(TweenId child);

  void SetTargetDescriber(std::function<std::string(ObjectId)> describe);

 private:
  struct Playhead {
    int64_t pass = 0;
    float progress = 0;  ///< Of the pass, before the ease, already turned for a backward pass.
    bool finished = false;
  };
  /// Holds off freeing while tweens are being moved or called back; the last one out frees.
  class Busy;

  TweenId Store(std::unique_ptr<TweenRecord> record);
  void Advance(TweenRecord& record, float seconds);
  bool PlayTo(TweenRecord& record, double time);
  bool Begin(TweenRecord& record);
  bool CrossPasses(TweenRecord& record, int64_t pass);
  bool Write(TweenRecord& record, float progress);
  Playhead HeadOf(const TweenRecord& record) const;
  void Finish(TweenRecord& record);
  void KillNow(TweenRecord& record);
  void CompleteNow(TweenRecord& record);
  void End(TweenRecord& record);
  void Call(TweenRecord& record, TweenCallback when);
  bool TargetGone(const TweenRecord& record) const;
  template <class F>
  void Guarded(TweenRecord& record, F&& work);
  void Fail(TweenRecord& record, std::string_view what);
  TweenRecord* SequenceTakingMore(TweenId sequence);
  void Settle();

  Engine& engine;
  std::vector<std::unique_ptr<TweenRecord>> slots;
  std::vector<uint32_t> freeSlots;
  std::vector<TweenId> running;  ///< Tweens that play on their own, in order of making.
  std::vector<uint32_t> endedSlots;
  uint64_t nextGeneration = 1;
  int busy = 0;
  std::function<std::string(ObjectId)> describeTarget;
};

}  // namespace cf
