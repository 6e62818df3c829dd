#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/scene_object.h"

namespace cf {

class Log;

/// The properties that one animator's clips drive, each resolved once: a channel is one float of
/// one object (a position axis, a field, ...), shared by every clip that binds the same path and
/// property. Each channel keeps the value it had when it was resolved, its rest value, which a
/// cross-fade blends toward where only one of the clips animates it.
class AnimatorBindings {
 public:
  /// The channel of each binding of `clip`, in order; -1 for a binding whose object or property
  /// does not exist, which is logged once as a warning, under `owner`'s name, and skipped.
  /// Resolved on a clip's first use, below `root`.
  std::span<const int> ChannelsOf(const AnimationClip& clip, const SceneObject& root, Log& log,
                                  const Component& owner);

  size_t Count() const { return channels.size(); }
  float Rest(int channel) const { return channels[static_cast<size_t>(channel)].rest; }

  /// Writes the channels whose `written` flag is set: transforms through their setters, so their
  /// matrices follow, fields in place, and active flags last, since they run callbacks. Channels
  /// whose object has gone are skipped.
  void Write(std::span<const float> values, std::span<const uint8_t> written);

  /// Forgets every channel and clip, so that the next use resolves them anew.
  void Clear();

 private:
  enum class Kind : uint8_t { Position, Rotation, Scale, Active, Field };
  struct Channel {
    Kind kind = Kind::Field;
    int axis = 0;  ///< Transform axis, or the float within a vector field.
    Ref<Object> target;
    const FieldInfo* field = nullptr;
    const TypeInfo* declaredBy = nullptr;
    int pose = -1;  ///< Index into `poses` for transform channels.
    float rest = 0;
  };
  /// The local pose of one animated transform, gathered channel by channel before it is set.
  struct Pose {
    Ref<Transform> transform;
    glm::vec3 position{0}, rotation{0}, scale{1};
    uint16_t written = 0;  ///< One bit for each of position, rotation and scale axes.
  };
  struct ClipChannels {
    size_t bindingCount = 0;
    std::vector<int> channels;
  };

  /// The channel of `path` and `property`, made on first use; -1 when it cannot be.
  int Resolve(const AnimationClipBinding& binding, const SceneObject& root, Log& log,
              const Component& owner);
  /// A channel for `property` of `object`, or an explanation of why there is none.
  std::string MakeChannel(const SceneObject& object, const std::string& property, Channel& made);
  int PoseOf(Transform& transform);
  static float* FieldFloat(const Channel& channel, Object& target);

  std::vector<Channel> channels;
  std::vector<Pose> poses;
  std::vector<std::pair<Ref<Object>, bool>> actives;  ///< Written last; kept for reuse.
  std::unordered_map<std::string, int> byKey;         ///< path + '\n' + property.
  std::unordered_map<uint64_t, ClipChannels> byClip;  ///< By the clip's generation.
};

}  // namespace cf
