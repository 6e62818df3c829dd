/*
 * Evaluates keyed curves and colour gradients, and converts both to and from JSON. Keys go in
 * through InsertByTime, which keeps them sorted with one key per time; Evaluate depends on that,
 * settling the ends first and then searching for the segment around `t`. The JSON readers build a
 * fresh value key by key, comparing each time with the last key added.
 */
#include "engine/core/curve.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <glm/common.hpp>

namespace cf {

namespace {

// Puts `key` among `keys` (sorted by time) and returns its index; it replaces a key at its time.
template <class Key>
size_t InsertByTime(std::vector<Key>& keys, const Key& key) {
  // Finds the first key not earlier than the new one: the key to replace when the times are equal,
  // otherwise the one to insert before.
  auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                             [](const Key& k, float time) { return k.time < time; });
  if (at != keys.end() && at->time == key.time) {
    *at = key;
  } else {
    // Inserting may reallocate the vector, so the iterator is renewed before the index is taken
    // from it.
    at = keys.insert(at, key);
  }
  return static_cast<size_t>(at - keys.begin());
}

// The index of the first key after `t`: the end of the segment that holds `t`.
template <class Key>
size_t SegmentEnd(const std::vector<Key>& keys, float t) {
  // A `t` exactly on a key opens the next segment: with times 0, 1, 2 and `t` = 1 the result is 2.
  // Callers first rule out a `t` outside the keys, so both this index and the one before it exist.
  auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                [](float time, const Key& k) { return time < k.time; });
  return static_cast<size_t>(after - keys.begin());
}

// Tangents are in value per unit of time, while `s` runs from 0 to 1, hence their scaling by
// `span`. From 0 at time 0 to 10 at time 2 with flat tangents, `t` = 0.5 gives s = 0.25 and a
// value of 1.5625, where a straight line would give 2.5.
float Hermite(const Keyframe& a, const Keyframe& b, float t) {
  const float span = b.time - a.time;
  const float s = (t - a.time) / span, s2 = s * s, s3 = s2 * s;
  // a + h01 (b - a) rather than h00 a + h01 b, so that a flat segment stays exactly flat.
  return a.value + (-2 * s3 + 3 * s2) * (b.value - a.value) +
         (s3 - 2 * s2 + s) * span * a.outTangent + (s3 - s2) * span * b.inTangent;
}

float Slope(const Keyframe& a, const Keyframe& b) {
  return (b.value - a.value) / (b.time - a.time);
}

// --- Reading and writing ---

// An array of exactly N numbers.
template <size_t N>
std::array<float, N> ReadNumbers(const JSONNode& json, ReadContext& context, const char* shape) {
  if (!json.IsArray() || json.Count() != N) context.Fail(json, fmt::format("expected {}", shape));
  std::array<float, N> numbers{};
  for (size_t i = 0; i < N; ++i) {
    if (!json[i].IsNumber()) context.Fail(json[i], "expected a number");
    numbers[i] = json[i].AsFloat();
  }
  return numbers;
}

// The "keys" array of the long form, refusing any other field.
const JSONNode& KeysField(const JSONNode& json, ReadContext& context, const char* what,
                          const char* shape) {
  // Other fields are refused before "keys" is looked for, so a misspelt "keys" is reported at the
  // misspelling.
  for (const auto& [key, value] : json.AsObject()->Entries())
    if (key != "keys")
      context.Fail(*value,
                   fmt::format("a {} has no field '{}'; it takes \"keys\" alone", what, key));
  const JSONNode& keys = json["keys"];
  // With "keys" absent there is no value to point at, so the fault is placed at the enclosing
  // object.
  if (!keys.IsArray())
    context.Fail(keys.IsAbsent() ? json : keys, fmt::format("expected \"keys\": [{}, ...]", shape));
  return keys;
}

void RequireForward(const JSONNode& key, float time, float previous, ReadContext& context) {
  // Written as a negation so that NaN is refused along with equal times. An equal time would
  // otherwise make AddKey replace the earlier key silently.
  if (!(time > previous))
    context.Fail(key, fmt::format("keys go forward in time, but {} follows {}", time, previous));
}

constexpr const char* kLongKey = "[time, value, inTangent, outTangent]";
constexpr const char* kShortKey = "[time, value]";
constexpr const char* kColorKey = "[time, r, g, b, a]";

AnimationCurve ReadLongCurve(const JSONNode& json, ReadContext& context) {
  const JSONNode& keys = KeysField(json, context, "curve", kLongKey);
  AnimationCurve curve;
  for (size_t i = 0; i < keys.Count(); ++i) {
    const auto [time, value, in, out] = ReadNumbers<4>(keys[i], context, kLongKey);
    if (i > 0) RequireForward(keys[i], time, curve.Keys().back().time, context);
    curve.AddKey({time, value, in, out});
  }
  return curve;
}

AnimationCurve ReadShortCurve(const JSONNode& keys, ReadContext& context) {
  AnimationCurve curve;
  for (size_t i = 0; i < keys.Count(); ++i) {
    const auto [time, value] = ReadNumbers<2>(keys[i], context, kShortKey);
    if (i > 0) RequireForward(keys[i], time, curve.Keys().back().time, context);
    curve.AddKey({time, value});
  }
  // Each inner tangent depends on the keys at both sides, so smoothing waits until the last key is
  // in.
  curve.SmoothTangents();
  return curve;
}

std::shared_ptr<JSONObject> WithKeys(std::shared_ptr<JSONArray> keys) {
  auto object = MakeJSONObject();
  object->Set("keys", std::move(keys));
  return object;
}

// The comma fold runs left to right, so the numbers keep their argument order, which the readers
// rely on when they unpack a key.
template <class... Numbers>
std::shared_ptr<JSONArray> NumberArray(Numbers... numbers) {
  auto array = MakeJSONArray();
  (array->Add(MakeFloatNumber(numbers)), ...);
  return array;
}

}  // namespace

// --- AnimationCurve ---

AnimationCurve::AnimationCurve(std::vector<Keyframe> unsorted) {
  // Keys may come in any order; of two at the same time, the later in the list wins.
  for (const Keyframe& key : unsorted) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero. The two keys then merge into one that holds `v1`.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  // The negated test also catches a NaN `t`, which gets the first value instead of reaching the
  // search.
  if (!(t > keys.front().time)) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  const size_t end = SegmentEnd(keys, t);
  return Hermite(keys[end - 1], keys[end], t);
}

size_t AnimationCurve::AddKey(Keyframe key) { return InsertByTime(keys, key); }

void AnimationCurve::SmoothTangents() {
  const size_t count = keys.size();
  if (count == 1) keys[0].inTangent = keys[0].outTangent = 0;
  if (count < 2) return;
  std::vector<float> slopes(count);
  slopes.front() = Slope(keys[0], keys[1]);
  slopes.back() = Slope(keys[count - 2], keys[count - 1]);
  // An inner key takes the slope between its two neighbours, and an end key that of its only
  // segment. Values 0, 4, 2 at times 0, 1, 2 give slopes 4, 1 and -2.
  for (size_t i = 1; i + 1 < count; ++i) slopes[i] = Slope(keys[i - 1], keys[i + 1]);
  for (size_t i = 0; i < count; ++i) keys[i].inTangent = keys[i].outTangent = slopes[i];
}

// --- Gradient ---

Gradient::Gradient(std::vector<GradientKey> unsorted) {
  for (const GradientKey& key : unsorted) AddKey(key.time, key.color);
}

Gradient Gradient::Blend(glm::vec4 from, glm::vec4 to) { return Gradient({{0, from}, {1, to}}); }

glm::vec4 Gradient::Evaluate(float t) const {
  // An empty gradient is opaque white, so multiplying a colour by it changes nothing.
  if (keys.empty()) return glm::vec4(1);
  if (!(t > keys.front().time)) return keys.front().color;
  if (t >= keys.back().time) return keys.back().color;
  const size_t end = SegmentEnd(keys, t);
  const GradientKey &a = keys[end - 1], &b = keys[end];
  return glm::mix(a.color, b.color, (t - a.time) / (b.time - a.time));
}

size_t Gradient::AddKey(float time, glm::vec4 color) {
  // Clamping can make times collide: keys at 1.2 and 1.5 both land on 1, and the second replaces
  // the first.
  return InsertByTime(keys, GradientKey{std::clamp(time, 0.0f, 1.0f), color});
}

// --- Content ---

void ValueCodec<AnimationCurve>::Read(AnimationCurve& value, const JSONNode& json,
                                      ReadContext& context) {
  if (json.IsObject())
    value = ReadLongCurve(json, context);
  else if (json.IsArray())
    value = ReadShortCurve(json, context);
  else
    context.Fail(json, fmt::format("expected a curve: {{\"keys\": [{}, ...]}} or [{}, ...]",
                                   kLongKey, kShortKey));
}

// Writes the long form even for a curve read from the short one, because reading the short form
// recomputes tangents and would lose any set by hand.
JSONPtr ValueCodec<AnimationCurve>::Write(const AnimationCurve& value, WriteContext&) {
  auto keys = MakeJSONArray();
  for (const Keyframe& key : value.Keys())
    keys->Add(NumberArray(key.time, key.value, key.inTangent, key.outTangent));
  return WithKeys(std::move(keys));
}

void ValueCodec<Gradient>::Read(Gradient& value, const JSONNode& json, ReadContext& context) {
  if (!json.IsObject())
    context.Fail(json, fmt::format("expected a gradient: {{\"keys\": [{}, ...]}}", kColorKey));
  const JSONNode& keys = KeysField(json, context, "gradient", kColorKey);
  Gradient gradient;
  for (size_t i = 0; i < keys.Count(); ++i) {
    const auto [time, r, g, b, a] = ReadNumbers<5>(keys[i], context, kColorKey);
    // Checked here because AddKey would clamp the time without a word.
    if (time < 0 || time > 1) context.Fail(keys[i][0], "a gradient's times go from 0 to 1");
    if (i > 0) RequireForward(keys[i], time, gradient.Keys().back().time, context);
    gradient.AddKey(time, {r, g, b, a});
  }
  // Assigned only once every key has been read, so a fault that throws leaves the old gradient in
  // place.
  value = std::move(gradient);
}

JSONPtr ValueCodec<Gradient>::Write(const Gradient& value, WriteContext&) {
  auto keys = MakeJSONArray();
  for (const GradientKey& key : value.Keys()) {
    const glm::vec4& c = key.color;
    keys->Add(NumberArray(key.time, c.r, c.g, c.b, c.a));
  }
  return WithKeys(std::move(keys));
}

}  // namespace cf
