#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/value_types.h"
#include "engine/scene/scene_object.h"

namespace cf {

namespace detail {

/// One call that content bound to an event: a reflected method of a scene object or of one of
/// its components.
struct BoundCall {
  Ref<Object> receiver;                  ///< The scene object or the component.
  const TypeInfo* declaredBy = nullptr;  ///< The type that declares `method`.
  const MethodInfo* method = nullptr;
  std::vector<std::shared_ptr<void>> fixed;  ///< One value a parameter, when content gave "args".
  bool passesEventArguments = false;         ///< Otherwise the method takes no arguments.
};

/// Reads a list of calls for an event whose arguments have the C++ types `eventArguments`.
std::vector<BoundCall> ReadBoundCalls(const JSONNode& json, ReadContext& context,
                                      std::span<const std::type_index> eventArguments);
JSONPtr WriteBoundCalls(const std::vector<BoundCall>& calls, WriteContext& context);
void CopyBoundCalls(std::vector<BoundCall>& to, const std::vector<BoundCall>& from,
                    CopyContext& context);
/// Calls each call whose receiver still lives; what one throws is logged, and the rest run.
void InvokeBoundCalls(const std::vector<BoundCall>& calls, std::span<void* const> eventArguments);
/// Logs an exception that left a code listener of a bound event.
void LogListenerFailure(std::exception_ptr error);

}  // namespace detail

/// An event that content binds by name: a field of a component whose JSON is a list of calls,
///   [{"target": "Managers", "component": "Game.LevelManager", "method": "MainMenu"},
///    {"target": "Menu/Panel", "method": "SetActive", "args": [false]}]
/// "target" is an object path (see the scene loader); without "component" the method is one of
/// the object itself. Without "args", the method gets the event's own arguments (its parameters
/// must be exactly Args) or none (it must have none). `Invoke` runs the bound calls in order,
/// skipping receivers that are gone, then the listeners that code added. An exception from one
/// call or listener is logged, and the rest still run. Copies made by Instantiate call into the
/// copy.
template <class... Args>
class BoundEvent {
 public:
  void Invoke(Args... args) {
    std::tuple<std::decay_t<Args>...> values(args...);
    std::apply(
        [&](auto&... value) {
          std::array<void*, sizeof...(Args)> pointers{static_cast<void*>(&value)...};
          detail::InvokeBoundCalls(calls, pointers);
        },
        values);
    listeners.Raise(args...);
  }

  /// Adds a code listener under `owner`; it ends with the owner when that is an engine object.
  template <class O, class F>
  void AddListener(O* owner, F&& function) requires std::is_invocable_v<F&, Args...> {
    listeners.Add(owner, [function = std::forward<F>(function)](Args... args) mutable {
      try {
        std::invoke(function, args...);
      } catch (...) {
        detail::LogListenerFailure(std::current_exception());
      }
    });
  }
  template <class O, class C>
  void AddListener(O* owner, void (C::*method)(Args...)) {
    AddListener(owner, [owner, method](Args... args) { (owner->*method)(args...); });
  }
  void RemoveListeners(const void* owner) { listeners.RemoveAll(owner); }

  /// Number of calls bound by content.
  size_t CallCount() const { return calls.size(); }

  /// The C++ types of the arguments, for checking bound methods.
  static std::span<const std::type_index> ArgumentTypes() {
    static const std::array<std::type_index, sizeof...(Args)> types{
        std::type_index(typeid(std::decay_t<Args>))...};
    return types;
  }

 private:
  friend struct ValueCodec<BoundEvent>;
  std::vector<detail::BoundCall> calls;
  Event<Args...> listeners;
};

template <class... Args>
struct ValueCodec<BoundEvent<Args...>> {
  using V = BoundEvent<Args...>;
  static std::string Name() { return "bound event"; }
  static void Read(V& value, const JSONNode& json, ReadContext& context) {
    value.calls = detail::ReadBoundCalls(json, context, V::ArgumentTypes());
  }
  static JSONPtr Write(const V& value, WriteContext& context) {
    return detail::WriteBoundCalls(value.calls, context);
  }
  static void Copy(V& to, const V& from, CopyContext& context) {
    detail::CopyBoundCalls(to.calls, from.calls, context);
  }
};

}  // namespace cf
