#pragma once

#include <memory>
#include <string>

#include "engine/core/reflection.h"

namespace cf {

class Animator;
struct AnimatorStateInfo;

/// Code attached to a state of an animator controller, told when an animator enters the state,
/// on each of its frames there, and when it leaves.
///
/// A behaviour is a reflected record: a subclass describes itself with
/// `.Base<StateMachineBehaviour>()` and lists its fields, which content sets. The controller
/// asset holds the authored behaviours; every animator that plays the controller works on copies
/// of its own, made when it binds, so a behaviour may keep per-animator state in its fields.
///
/// The callbacks run in the animation phase, in the order of what happened: in a frame, the
/// updates of the states playing, then the exit of a state left and the entry of the state
/// entered. An exception that leaves one is logged with the animator's path, and the animator
/// goes on.
class StateMachineBehaviour {
 public:
  static void Describe(TypeBuilder<StateMachineBehaviour>& type);
  virtual ~StateMachineBehaviour() = default;

  /// The state has been entered: at once for an instant switch, at the start of a cross-fade.
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer);
  /// A frame in the state, after its time advanced (also while fading into or out of it).
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer);
  /// The state has been left: at once for an instant switch, at the end of a cross-fade.
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer);
};

/// A copy of `behaviour` of the same reflected type, its fields copied; throws std::logic_error
/// when its type is not registered.
std::shared_ptr<StateMachineBehaviour> CopyBehaviour(const StateMachineBehaviour& behaviour,
                                                     TypeRegistry& types);

/// A behaviour reads from content as an object whose "type" names a reflected subclass of
/// StateMachineBehaviour and whose other keys are its fields: {"type": "UI.StateChange"}.
template <>
struct ValueCodec<std::shared_ptr<StateMachineBehaviour>> {
  static std::string Name() { return "state behaviour"; }
  static void Read(std::shared_ptr<StateMachineBehaviour>& value, const JSONNode& json,
                   ReadContext& context);
  static JSONPtr Write(const std::shared_ptr<StateMachineBehaviour>& value, WriteContext& context);
  static void Copy(std::shared_ptr<StateMachineBehaviour>& to,
                   const std::shared_ptr<StateMachineBehaviour>& from, CopyContext& context);
};

}  // namespace cf
