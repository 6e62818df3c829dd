/*
 * Builds the particle settings that are fixed, picked between two ends or changing over time, and
 * converts them to and from JSON. The factories each set a mode along with the fields that mode
 * uses. The readers choose a form by the shape of the JSON and build the value through those
 * factories, while the writers switch on the mode and produce the form that the reader maps back
 * to the same mode.
 */
#include "engine/particles/particle_value.h"

#include <fmt/format.h>

namespace cf {

// The ends are stored as given, neither sorted nor compared: Between(5, 2) keeps 2 as constantMax.
ParticleValue ParticleValue::Between(float low, float high) {
  ParticleValue value(low);
  value.mode = Mode::RandomBetweenTwoConstants;
  value.constantMax = high;
  return value;
}

ParticleValue ParticleValue::OverTime(AnimationCurve curve, float multiplier) {
  ParticleValue value;
  value.mode = Mode::Curve;
  value.curve = std::move(curve);
  value.multiplier = multiplier;
  return value;
}

ParticleColor ParticleColor::Between(glm::vec4 a, glm::vec4 b) {
  ParticleColor value(a);
  value.mode = Mode::RandomBetweenTwoColors;
  value.colorMax = b;
  return value;
}

ParticleColor ParticleColor::OverTime(Gradient gradient) {
  ParticleColor value;
  value.mode = Mode::Gradient;
  value.gradient = std::move(gradient);
  return value;
}

namespace {

// Refuses any key of an object but those named.
void OnlyKeys(const JSONNode& json, std::initializer_list<std::string_view> allowed,
              ReadContext& context, const char* what) {
  // The caller must already know that json is an object, since AsObject is dereferenced unchecked.
  // The failure is reported on the offending entry's value rather than on the whole object.
  for (const auto& [key, value] : json.AsObject()->Entries())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      context.Fail(*value, fmt::format("a {} has no field '{}'", what, key));
}

}  // namespace

void ValueCodec<ParticleValue>::Read(ParticleValue& value, const JSONNode& json,
                                     ReadContext& context) {
  if (json.IsNumber()) {
    value = ParticleValue(json.AsFloat());
    return;
  }
  if (json.IsArray()) {
    if (json.Count() != 2 || !json[0].IsNumber() || !json[1].IsNumber())
      context.Fail(json, "expected [low, high] for a random pick");
    value = ParticleValue::Between(json[0].AsFloat(), json[1].AsFloat());
    return;
  }
  if (!json.IsObject() || !json.HasKey("curve"))
    context.Fail(json, "expected a number, [low, high] or {\"curve\": ..., \"multiplier\": m}");
  // Without this a misspelt optional key would pass unnoticed: {"curve": c, "multiplyer": 2} would
  // load with the multiplier still 1.
  OnlyKeys(json, {"curve", "multiplier"}, context, "particle value");
  AnimationCurve curve;
  ValueCodec<AnimationCurve>::Read(curve, json["curve"], context);
  // Stays 1 when the key is absent, which leaves the curve unscaled.
  float multiplier = 1;
  if (json.HasKey("multiplier")) ValueCodec<float>::Read(multiplier, json["multiplier"], context);
  value = ParticleValue::OverTime(std::move(curve), multiplier);
}

JSONPtr ValueCodec<ParticleValue>::Write(const ParticleValue& value, WriteContext& context) {
  switch (value.mode) {
    case ParticleValue::Mode::Constant:
      return MakeFloatNumber(value.constant);
    case ParticleValue::Mode::RandomBetweenTwoConstants: {
      auto pair = MakeJSONArray();
      pair->Add(MakeFloatNumber(value.constant));
      pair->Add(MakeFloatNumber(value.constantMax));
      return pair;
    }
    case ParticleValue::Mode::Curve:
      break;
  }
  // Curve mode leaves the switch to get here. The multiplier is written even when it is 1, though
  // the reader can do without it.
  auto object = MakeJSONObject();
  object->Set("curve", ValueCodec<AnimationCurve>::Write(value.curve, context));
  object->Set("multiplier", MakeFloatNumber(value.multiplier));
  return object;
}

void ValueCodec<ParticleColor>::Read(ParticleColor& value, const JSONNode& json,
                                     ReadContext& context) {
  // A bare array is one fixed colour here, unlike in a particle value, where it is a random pair;
  // two colours therefore need the min and max keys.
  if (json.IsArray()) {
    glm::vec4 color;
    ValueCodec<glm::vec4>::Read(color, json, context);
    value = ParticleColor(color);
    return;
  }
  // Tested before min and max, so an object that mixes the forms, such as {"gradient": g, "min":
  // c}, is taken as a gradient and refused for its 'min'.
  if (json.IsObject() && json.HasKey("gradient")) {
    OnlyKeys(json, {"gradient"}, context, "particle colour");
    Gradient gradient;
    ValueCodec<Gradient>::Read(gradient, json["gradient"], context);
    value = ParticleColor::OverTime(std::move(gradient));
    return;
  }
  if (!json.IsObject() || !json.HasKey("min") || !json.HasKey("max"))
    context.Fail(json,
                 "expected [r, g, b, a], {\"min\": ..., \"max\": ...} or {\"gradient\": ...}");
  OnlyKeys(json, {"min", "max"}, context, "particle colour");
  glm::vec4 low, high;
  ValueCodec<glm::vec4>::Read(low, json["min"], context);
  ValueCodec<glm::vec4>::Read(high, json["max"], context);
  value = ParticleColor::Between(low, high);
}

JSONPtr ValueCodec<ParticleColor>::Write(const ParticleColor& value, WriteContext& context) {
  switch (value.mode) {
    case ParticleColor::Mode::Color:
      return ValueCodec<glm::vec4>::Write(value.color, context);
    case ParticleColor::Mode::RandomBetweenTwoColors: {
      auto object = MakeJSONObject();
      // The first end shares the color field with the fixed mode, so only the mode tells whether
      // colorMax counts.
      object->Set("min", ValueCodec<glm::vec4>::Write(value.color, context));
      object->Set("max", ValueCodec<glm::vec4>::Write(value.colorMax, context));
      return object;
    }
    case ParticleColor::Mode::Gradient:
      break;
  }
  auto object = MakeJSONObject();
  object->Set("gradient", ValueCodec<Gradient>::Write(value.gradient, context));
  return object;
}

}  // namespace cf
