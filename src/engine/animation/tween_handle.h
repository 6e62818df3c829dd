#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/easing.h"

namespace cf {

class TweenTable;
class TweenManager;
struct TweenRecord;

/// Names one tween of an engine: a slot of its table and the generation of the tween that held
/// it, so the id of an ended tween never names the next one in that slot.
struct TweenId {
  uint32_t slot = 0;
  uint64_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const TweenId&, const TweenId&) = default;
};

/// How a tween of several passes goes through them.
enum class LoopType {
  Restart,  ///< Every pass goes from the start to the end.
  Yoyo,     ///< Passes go forth and back by turns.
};

/// The moments at which a tween calls back.
enum class TweenCallback {
  Start,     ///< When it first plays, after its delay, before it reads its start value.
  Update,    ///< Every frame it plays, after its value is written.
  Complete,  ///< When it reaches its end (inside a sequence: at the end of each of its passes).
  Kill,      ///< When it goes, completed or killed; not when its target goes or it fails.
};

/// Names a tween or a sequence, checked at each use. A handle to a tween that has ended, or
/// whose engine has gone, does nothing: its calls change nothing and its reads give false and 0.
///
/// A tween nested in a sequence belongs to it: its timing (delay, loops, time, pause) is fixed
/// when it joins, Kill and Complete leave it be (end its sequence instead), and it ends with its
/// sequence without calling OnKill.
class TweenReference {
 public:
  TweenReference() = default;

  /// It has not completed, been killed or lost its target.
  bool IsActive() const;
  /// Active and not paused.
  bool IsPlaying() const;
  /// Seconds played since its delay ended, every pass counted.
  float Elapsed() const;
  /// Seconds of one pass, its delay left out.
  float Duration() const;

  /// Ends it now where it stands, calling OnKill; with `complete`, as Complete does.
  void Kill(bool complete = false);
  /// Puts it at its end now (an endless one at the end of its current pass), calls OnComplete and
  /// OnKill, and ends it.
  void Complete();

  TweenId Id() const { return id; }

 protected:
  TweenReference(std::weak_ptr<TweenTable> table, TweenId id) : table(std::move(table)), id(id) {}

  void ChangeEase(Ease ease);
  void ChangeDelay(float seconds);
  void ChangeLoops(int count, LoopType type);
  void ChangeRealTime(bool real);
  void ChangePaused(bool paused);
  void ChangeCallback(TweenCallback when, std::function<void()> callback);
  void ChangeFrom();
  void ChangeRelative(bool relative);

  /// Runs `change` on the live record, if any.
  void Edit(const std::function<void(TweenRecord&)>& change) const;
  std::shared_ptr<TweenTable> Table() const { return table.lock(); }
  static std::shared_ptr<TweenTable> TableOf(const TweenReference& other) { return other.Table(); }

 private:
  std::weak_ptr<TweenTable> table;
  TweenId id;
};

/// The setters shared by tweens and sequences; each returns the handle, so that calls chain:
/// `tweens.To(...).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(done)`.
template <class Self>
class TweenControls : public TweenReference {
 public:
  TweenControls() = default;

  /// The shape of its motion; a tween starts with Ease::OutQuad, a sequence with Ease::Linear.
  Self& SetEase(Ease ease) {
    ChangeEase(ease);
    return Me();
  }
  /// Seconds to wait before it starts; only before it has started.
  Self& SetDelay(float seconds) {
    ChangeDelay(seconds);
    return Me();
  }
  /// Passes to play, -1 for ever, and how each follows the one before.
  Self& SetLoops(int count, LoopType type = LoopType::Restart) {
    ChangeLoops(count, type);
    return Me();
  }
  /// Runs in real time, through slow motion and a time scale of 0, instead of scaled game time.
  Self& SetRealTime(bool real = true) {
    ChangeRealTime(real);
    return Me();
  }
  Self& Pause() {
    ChangePaused(true);
    return Me();
  }
  Self& Play() {
    ChangePaused(false);
    return Me();
  }

  Self& OnStart(std::function<void()> callback) { return When(TweenCallback::Start, callback); }
  Self& OnUpdate(std::function<void()> callback) { return When(TweenCallback::Update, callback); }
  Self& OnComplete(std::function<void()> callback) {
    return When(TweenCallback::Complete, callback);
  }
  Self& OnKill(std::function<void()> callback) { return When(TweenCallback::Kill, callback); }

 protected:
  TweenControls(std::weak_ptr<TweenTable> table, TweenId id)
      : TweenReference(std::move(table), id) {}

 private:
  Self& Me() { return static_cast<Self&>(*this); }
  Self& When(TweenCallback when, std::function<void()>& callback) {
    ChangeCallback(when, std::move(callback));
    return Me();
  }
};

/// A handle to a tween of a value, a shake or a punch.
class TweenHandle : public TweenControls<TweenHandle> {
 public:
  TweenHandle() = default;

  /// Swaps the ends: the tween starts at the given value and goes to the current one. Only
  /// before it has started.
  TweenHandle& From();
  /// The given value is an offset from the current one (for a rotation, a further turn in its
  /// own frame). Only before it has started.
  TweenHandle& SetRelative(bool relative = true);

 private:
  friend class TweenManager;
  TweenHandle(std::weak_ptr<TweenTable> table, TweenId id) : TweenControls(std::move(table), id) {}
};

/// A handle to a sequence: tweens and callbacks laid out on one time line, played as one tween
/// with its own ease, loops and callbacks. A sequence takes what it plays until it starts playing
/// or is nested; a tween joins one only before it has started, and then plays only there.
/// Refused additions are logged as warnings.
class SequenceHandle : public TweenControls<SequenceHandle> {
 public:
  SequenceHandle() = default;

  /// Adds `tween` after everything so far.
  SequenceHandle& Append(const TweenReference& tween);
  /// Adds `tween` at the start of the last tween, callback or interval added.
  SequenceHandle& Join(const TweenReference& tween);
  /// Adds `tween` at `time` seconds from the start.
  SequenceHandle& Insert(float time, const TweenReference& tween);
  /// Adds `tween` at the start, moving everything else later by its length.
  SequenceHandle& Prepend(const TweenReference& tween);
  /// Adds a wait after everything so far.
  SequenceHandle& AppendInterval(float seconds);
  /// Adds a callback after everything so far.
  SequenceHandle& AppendCallback(std::function<void()> callback);
  /// Adds a callback at `time` seconds from the start.
  SequenceHandle& InsertCallback(float time, std::function<void()> callback);

 private:
  friend class TweenManager;
  SequenceHandle(std::weak_ptr<TweenTable> table, TweenId id)
      : TweenControls(std::move(table), id) {}
  /// This sequence's table, when `tween` is of it too.
  std::shared_ptr<TweenTable> TableWith(const TweenReference& tween) const;
};

}  // namespace cf
