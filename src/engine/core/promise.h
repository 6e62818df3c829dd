#pragma once

#include <concepts>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace cf {

template <class T>
class Promise;

namespace detail {

struct NoValue {};
template <class T>
using PromiseValue = std::conditional_t<std::is_void_v<T>, NoValue, T>;

/// What a handler's result settles: a promise of U stands for U.
template <class R>
struct Unwrapped {
  using type = R;
  static constexpr bool isPromise = false;
};
template <class U>
struct Unwrapped<Promise<U>> {
  using type = U;
  static constexpr bool isPromise = true;
};

template <class T, class F>
struct ThenResult {
  using type = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
};
template <class F>
struct ThenResult<void, F> {
  using type = std::remove_cvref_t<std::invoke_result_t<F&>>;
};

template <class T>
struct PromiseState {
  std::mutex lock;
  bool settled = false;
  std::optional<PromiseValue<T>> value;  ///< Set when resolved; never changes after settling.
  std::exception_ptr error;              ///< Set when rejected; never changes after settling.
  std::vector<std::function<void(const PromiseState&)>> handlers;
};

}  // namespace detail

/// A value of type T (or, for Promise<void>, the mere completion of some work) that arrives
/// later, or the error that prevented it. Copies of a promise share one state.
///
/// A promise settles once: the first Resolve or Reject wins, and every later one is ignored (and
/// returns false). Handlers attached to a settled promise run at once on the attaching thread;
/// otherwise they run on the thread that settles it, in the order they were attached. Settling and
/// attaching are safe from any threads; handlers never run under the promise's lock, so a handler
/// may attach to or settle other promises.
///
/// - `Then(f)`: f takes the value (nothing for Promise<void>) and returns void, U or Promise<U>;
///   the result is a Promise<U> (Promise<void> for void) that settles with what f gave. A
///   rejection skips f and passes on; an exception thrown by f rejects the result.
/// - `Catch(f)`: f takes the std::exception_ptr. A value passes on untouched. When f returns T
///   (or Promise<T>) it recovers: the result resolves with that. When f returns void it only
///   observes: the result is rejected with the same error after f ran.
/// - `Finally(f)`: f takes nothing and runs either way; the result settles as this one did, or
///   is rejected with what f threw.
template <class T>
class Promise {
  using Value = detail::PromiseValue<T>;
  using State = detail::PromiseState<T>;

 public:
  using ValueType = T;
  /// For All: a list of values, or nothing for Promise<void>.
  using AllType = std::conditional_t<std::is_void_v<T>, void, std::vector<Value>>;

  /// A new pending promise.
  Promise() : state(std::make_shared<State>()) {}

  bool Resolve(Value value) requires(!std::is_void_v<T>) {
    return Settle(std::move(value), nullptr);
  }
  bool Resolve() requires std::is_void_v<T> { return Settle(Value{}, nullptr); }

  /// A null error is replaced by a std::invalid_argument, so that a rejection always has one.
  bool Reject(std::exception_ptr error) {
    if (!error)
      error = std::make_exception_ptr(std::invalid_argument("promise rejected with no error"));
    return Settle(std::nullopt, std::move(error));
  }
  /// Rejects with a copy of `error`, keeping its type (pass the most derived type you have).
  template <class E>
  requires std::derived_from<E, std::exception>
  bool Reject(E error) { return Reject(std::make_exception_ptr(std::move(error))); }
  /// Rejects with a std::runtime_error of `message`.
  bool Reject(const std::string& message) { return Reject(std::runtime_error(message)); }

  bool IsPending() const {
    std::lock_guard lock(state->lock);
    return !state->settled;
  }
  bool IsResolved() const {
    std::lock_guard lock(state->lock);
    return state->settled && state->value;
  }
  bool IsRejected() const {
    std::lock_guard lock(state->lock);
    return state->settled && !state->value;
  }

  template <class F>
  auto Then(F handler) const {
    using U = typename detail::Unwrapped<typename detail::ThenResult<T, F>::type>::type;
    Promise<U> next;
    Subscribe([next, handler = std::move(handler)](const State& settled) mutable {
      if (!settled.value) return void(next.Reject(settled.error));
      try {
        if constexpr (std::is_void_v<T>)
          next.SettleWith([&] { return handler(); });
        else
          next.SettleWith([&] { return handler(*settled.value); });
      } catch (...) {
        next.Reject(std::current_exception());
      }
    });
    return next;
  }

  template <class F>
  Promise Catch(F handler) const {
    using R = std::remove_cvref_t<std::invoke_result_t<F&, std::exception_ptr>>;
    static_assert(std::is_void_v<R> || std::is_same_v<R, Promise> ||
                      (!std::is_void_v<T> && std::is_convertible_v<R, Value>),
                  "a Catch handler returns void, the value type or a promise of it");
    Promise next;
    Subscribe([next, handler = std::move(handler)](const State& settled) mutable {
      try {
        if (settled.value) {
          next.Settle(*settled.value, nullptr);
        } else if constexpr (std::is_void_v<R>) {
          handler(settled.error);
          next.Reject(settled.error);
        } else {
          next.SettleWith([&]() -> R { return handler(settled.error); });
        }
      } catch (...) {
        next.Reject(std::current_exception());
      }
    });
    return next;
  }

  template <class F>
  Promise Finally(F action) const {
    Promise next;
    Subscribe([next, action = std::move(action)](const State& settled) mutable {
      try {
        action();
        next.Follow(settled);
      } catch (...) {
        next.Reject(std::current_exception());
      }
    });
    return next;
  }

  static Promise Resolved(Value value) requires(!std::is_void_v<T>) {
    Promise promise;
    promise.Resolve(std::move(value));
    return promise;
  }
  static Promise Resolved() requires std::is_void_v<T> {
    Promise promise;
    promise.Resolve();
    return promise;
  }
  static Promise Rejected(std::exception_ptr error) {
    Promise promise;
    promise.Reject(std::move(error));
    return promise;
  }
  template <class E>
  requires std::derived_from<E, std::exception>
  static Promise Rejected(E error) { return Rejected(std::make_exception_ptr(std::move(error))); }

  /// Resolves with every value, in the order of `promises`, once all have resolved; rejects with
  /// the first rejection. With no promises it is resolved at once.
  static Promise<AllType> All(std::vector<Promise> promises) {
    Promise<AllType> all;
    if (promises.empty()) {
      if constexpr (std::is_void_v<T>)
        all.Resolve();
      else
        all.Resolve({});
      return all;
    }
    struct Gathering {
      std::mutex lock;
      std::vector<std::optional<Value>> values;
      size_t remaining = 0;
    };
    auto gathering = std::make_shared<Gathering>();
    gathering->values.resize(promises.size());
    gathering->remaining = promises.size();
    for (size_t i = 0; i < promises.size(); ++i)
      promises[i].Subscribe([all, gathering, i](const State& settled) mutable {
        if (!settled.value) return void(all.Reject(settled.error));
        bool last = false;
        try {
          std::lock_guard lock(gathering->lock);
          gathering->values[i] = *settled.value;
          last = --gathering->remaining == 0;
        } catch (...) {
          return void(all.Reject(std::current_exception()));
        }
        if (!last) return;
        if constexpr (std::is_void_v<T>) {
          all.Resolve();
        } else {
          std::vector<Value> values;
          values.reserve(gathering->values.size());
          for (std::optional<Value>& value : gathering->values) values.push_back(std::move(*value));
          all.Resolve(std::move(values));
        }
      });
    return all;
  }

 private:
  template <class>
  friend class Promise;
  using Handler = std::function<void(const State&)>;

  bool Settle(std::optional<Value> value, std::exception_ptr error) {
    std::vector<Handler> handlers;
    {
      std::lock_guard lock(state->lock);
      if (state->settled) return false;
      state->settled = true;
      state->value = std::move(value);
      state->error = std::move(error);
      handlers.swap(state->handlers);
    }
    for (Handler& handler : handlers) handler(*state);
    return true;
  }

  /// Runs `handler` once this promise has settled. Handlers must not throw.
  void Subscribe(Handler handler) const {
    {
      std::lock_guard lock(state->lock);
      if (!state->settled) return state->handlers.push_back(std::move(handler));
    }
    handler(*state);
  }

  /// Settles as `settled` did.
  void Follow(const State& settled) {
    if (settled.value)
      Settle(*settled.value, nullptr);
    else
      Reject(settled.error);
  }

  /// Settles with what `produce` gives: a value, nothing (for void), or a promise to follow.
  template <class F>
  void SettleWith(F&& produce) {
    using R = std::remove_cvref_t<decltype(produce())>;
    if constexpr (detail::Unwrapped<R>::isPromise) {
      Promise inner = produce();
      inner.Subscribe([next = *this](const State& settled) mutable { next.Follow(settled); });
    } else if constexpr (std::is_void_v<R>) {
      produce();
      Resolve();
    } else {
      Resolve(produce());
    }
  }

  std::shared_ptr<State> state;
};

}  // namespace cf
