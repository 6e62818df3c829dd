#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace cf {

/// A multicast callback. Handlers run in order of subscription. A handler is an owner and a
/// member function (or an owner and a function object), so it can be removed by naming it, and
/// it ends with its owner when the owner is an engine object. Adding or removing during a raise is
/// safe: handlers added during a raise first run at the next one. A handler added twice runs twice.
/// Not thread-safe: one thread raises and subscribes.
template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <class O, class C>
  void Add(O* owner, void (C::*method)(Args...)) {
    static_assert(std::is_base_of_v<C, O>, "the method must belong to the owner");
    Handler& handler = Append(
        owner, [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); });
    handler.method = KeyOf(method);
  }

  /// Adds a function object under `owner`; RemoveAll(owner) takes it away.
  template <class O, class F>
  void Add(O* owner, F&& function) requires std::is_invocable_v<F&, Args...> {
    Append(owner, std::function<void(Args...)>(std::forward<F>(function)));
  }

  /// Removes the earliest subscription of this owner and method.
  template <class O, class C>
  void Remove(O* owner, void (C::*method)(Args...)) {
    const MethodKey key = KeyOf(method);
    for (Handler& handler : handlers)
      if (!handler.removed && handler.owner == owner && handler.method == key) {
        Drop(handler);
        return;
      }
  }

  /// Removes every subscription of this owner.
  void RemoveAll(const void* owner) {
    for (Handler& handler : handlers)
      if (!handler.removed && handler.owner == owner) Drop(handler);
  }

  /// Subscribes after removing an existing subscription of the same owner and method, so that it
  /// is never registered twice.
  template <class O, class C>
  void AddOnce(O* owner, void (C::*method)(Args...)) {
    Remove(owner, method);
    Add(owner, method);
  }

  template <class O, class C>
  bool Contains(O* owner, void (C::*method)(Args...)) const {
    const MethodKey key = KeyOf(method);
    for (const Handler& handler : handlers)
      if (!handler.removed && handler.owner == owner && handler.method == key) return true;
    return false;
  }

  void Raise(Args... args) {
    ++raising;
    const size_t count = handlers.size();
    for (size_t i = 0; i < count; ++i) {
      Handler& handler = handlers[i];
      if (handler.removed) continue;
      if (handler.life && !detail::CurrentObjects().Resolve(handler.life)) {
        Drop(handler);
        continue;
      }
      handler.call(args...);
    }
    if (--raising == 0) Compact();
  }

  bool HasSubscribers() const { return live > 0; }
  size_t SubscriberCount() const { return live; }

  void Clear() {
    for (Handler& handler : handlers) Drop(handler);
    if (raising == 0) Compact();
  }

 private:
  struct MethodKey {
    unsigned char bytes[2 * sizeof(void*)] = {};
    friend bool operator==(const MethodKey& a, const MethodKey& b) {
      return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
    }
  };
  struct Handler {
    const void* owner = nullptr;
    ObjectId life;  ///< Set when the owner is an engine object.
    MethodKey method;
    std::function<void(Args...)> call;
    bool removed = false;
  };

  template <class M>
  static MethodKey KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey::bytes));
    MethodKey key;
    std::memcpy(key.bytes, &method, sizeof method);
    return key;
  }

  template <class O>
  Handler& Append(O* owner, std::function<void(Args...)> call) {
    Handler& handler = handlers.emplace_back();
    handler.owner = owner;
    if constexpr (std::is_base_of_v<Object, O>) handler.life = owner->Id();
    handler.call = std::move(call);
    ++live;
    return handler;
  }

  void Drop(Handler& handler) {
    if (handler.removed) return;
    handler.removed = true;
    --live;
  }

  void Compact() {
    if (live == handlers.size()) return;
    std::erase_if(handlers, [](const Handler& handler) { return handler.removed; });
  }

  std::deque<Handler> handlers;  ///< A deque keeps handlers in place while a raise appends.
  size_t live = 0;
  int raising = 0;
};

}  // namespace cf
