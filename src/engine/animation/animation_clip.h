#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/curve.h"

namespace cf {

/// One animated property of a clip: which object, which of its values, and the value over the
/// clip's time (seconds).
///
/// `path` names the object from the animator's own: "" is the animator's object itself,
/// "Panel/Icon" a grandchild, by child names. `property` is one of
/// - "position.x", "position.y", "position.z": the local position;
/// - "rotation.x", "rotation.y", "rotation.z": local Euler angles in degrees;
/// - "scale.x", "scale.y", "scale.z": the local scale;
/// - "active": the object is active while the value is above 0.5;
/// - "Full.TypeName/field": a reflected float field of the object's first component of that type,
///   or "Full.TypeName/field.x" (.y, .z, .w, or .r, .g, .b, .a) for one float of a 2-, 3- or
///   4-float vector or colour field.
struct AnimationClipBinding {
  static void Describe(TypeBuilder<AnimationClipBinding>& type);

  std::string path;
  std::string property;
  AnimationCurve curve;
};

/// A set of property curves that an animator plays through one of its states.
///
/// Content form ("animations/panel_intro.json"):
///
///     {"type": "Engine.AnimationClip", "length": 0.5, "loop": false,
///      "bindings": [{"path": "Panel", "property": "scale.x", "curve": [[0, 0], [0.5, 1]]}]}
///
/// A curve takes either form of AnimationCurve's content: [[time, value], ...] with smooth
/// tangents, or {"keys": [[time, value, inTangent, outTangent], ...]}.
class AnimationClip : public Asset {
 public:
  static void Describe(TypeBuilder<AnimationClip>& type);

  /// The name that override sets match: the last part of the asset's path or name
  /// ("animations/panel_intro" is "panel_intro").
  std::string_view ClipName() const;

  /// Adds a binding and returns the clip, for building clips in code.
  AnimationClip& Bind(std::string path, std::string property, AnimationCurve curve);

  float length = 1;   ///< Seconds; 0 or less counts as 1 for the time of the state playing it.
  bool loop = false;  ///< Whether it starts over at its end; else it holds its last pose.
  std::vector<AnimationClipBinding> bindings;
};

}  // namespace cf
