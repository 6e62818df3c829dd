#pragma once

#include <cstdint>

#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace cf {

class SceneObject;
class Transform;
class World;

/// The engine callbacks that a component may have. The world visits a component only for the
/// callbacks that its type fills in.
enum class Callback : uint32_t {
  Update = 1u << 0,
  LateUpdate = 1u << 1,
  FixedStep = 1u << 2,
  Focus = 1u << 3,
  Pause = 1u << 4,
  Quit = 1u << 5,
};

/// Base of everything attached to a scene object. Callbacks run on the main thread:
/// `OnAuthor` (content loading only, before creation), `OnCreate`, `OnEnable`, `OnFirstFrame`
/// (before the first update after creation), `OnFixedStep`, `OnUpdate`, `OnLateUpdate`,
/// `OnDisable`, `OnDestroy`, and `OnFocus`, `OnPause` and `OnQuit` for the application.
class Component : public Object {
 public:
  static void Describe(TypeBuilder<Component>& type);

  SceneObject& Owner() const;
  Ref<SceneObject> OwnerRef() const { return owner; }
  Transform& GetTransform() const;

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool enable);
  /// Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  /// Starts a routine owned by this component: its first step runs now; it ends when the
  /// component is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

  template <class T>
  Ref<T> GetComponent() const;

  /// The object's path and this component's type, for log lines.
  std::string LogName() const;

 protected:
  virtual void OnAuthor() {}
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnUpdate() { MarkEmpty(Callback::Update); }
  virtual void OnLateUpdate() { MarkEmpty(Callback::LateUpdate); }
  virtual void OnFixedStep() { MarkEmpty(Callback::FixedStep); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnFocus(bool hasFocus) {
    (void)hasFocus;
    MarkEmpty(Callback::Focus);
  }
  virtual void OnPause(bool paused) {
    (void)paused;
    MarkEmpty(Callback::Pause);
  }
  virtual void OnQuit() { MarkEmpty(Callback::Quit); }

 private:
  friend class World;
  friend class SceneObject;
  void MarkEmpty(Callback callback) const {
    Type().emptyCallbacks |= static_cast<uint32_t>(callback);
  }

  Ref<SceneObject> owner;
  bool enabled = true;
  bool created = false;     ///< OnCreate ran.
  bool enableSent = false;  ///< OnEnable ran last (and OnDisable not since).
  bool started = false;     ///< OnFirstFrame ran or is queued.
  bool destroyed = false;   ///< OnDestroy ran.
  uint32_t listEpoch = 0;   ///< Bumped when it leaves the callback lists.
};

}  // namespace cf
