#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <type_traits>
#include <utility>

namespace cf {

/// The kinds of value a tween can move.
template <class V>
concept TweenValue = std::is_same_v<V, float> || std::is_same_v<V, glm::vec2> ||
    std::is_same_v<V, glm::vec3> || std::is_same_v<V, glm::vec4> || std::is_same_v<V, glm::quat>;

template <TweenValue V>
using TweenGetter = std::function<V()>;
template <TweenValue V>
using TweenSetter = std::function<void(V)>;

/// The value `t` of the way from `from` to `to`; `t` may leave [0, 1] for eases that overshoot.
/// A rotation turns along the shorter arc. At 0 and 1 the result is exactly `from` and `to`.
template <TweenValue V>
V Interpolate(const V& from, const V& to, float t) {
  if (t == 0) return from;
  if (t == 1) return to;
  if constexpr (std::is_same_v<V, glm::quat>)
    return glm::slerp(from, to, t);
  else
    return from + (to - from) * t;
}

/// `base` moved by `by`: added, or for a rotation, turned further by `by` in its own frame.
template <TweenValue V>
V Displace(const V& base, const V& by) {
  if constexpr (std::is_same_v<V, glm::quat>)
    return base * by;
  else
    return base + by;
}

/// What a tween moves. The tween has it read its start when it first plays, then write the value
/// for each point of its progress.
class TweenTrack {
 public:
  virtual ~TweenTrack() = default;

  /// Reads where the motion starts. With `from`, the given value is the start and the current one
  /// the end; with `relative`, the given value is an offset from the current one.
  virtual void Begin(bool from, bool relative) = 0;
  /// Writes the value for `eased`, the eased progress of the current pass.
  virtual void Apply(float eased) = 0;
  /// Called as a pass starts: the playhead comes from the end of the track (a backward pass)
  /// or from its start.
  virtual void Rewind(bool fromEnd) { (void)fromEnd; }
};

/// Moves a value through its getter and setter from where it is to a given value.
template <TweenValue V>
class ValueTrack final : public TweenTrack {
 public:
  ValueTrack(TweenGetter<V> getter, TweenSetter<V> setter, V given)
      : get(std::move(getter)), set(std::move(setter)), given(given) {}

  void Begin(bool from, bool relative) override {
    const V current = get();
    const V other = relative ? Displace(current, given) : given;
    start = from ? other : current;
    end = from ? current : other;
  }

  void Apply(float eased) override { set(Interpolate(start, end, eased)); }

 private:
  TweenGetter<V> get;
  TweenSetter<V> set;
  V given;  ///< The end, or with `from` the start, or with `relative` the offset.
  V start{};
  V end{};
};

}  // namespace cf
