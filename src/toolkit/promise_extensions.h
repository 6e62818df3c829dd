#pragma once

// Continuations of promises that run their callback on the main thread, at a fixed point of the
// frame, whatever thread settled the source. Each returns a new promise that settles only after
// its callback ran there (FinallyInMainThread excepted), so a chain of work can hop onto the main
// thread without touching the executor. A callback that throws is logged by the executor and
// leaves the new promise pending. Callbacks, values and errors are copied into the queued work.

#include <exception>
#include <type_traits>
#include <utility>

#include "engine/core/promise.h"
#include "toolkit/main_thread_executor.h"

namespace cf::PromiseExtensions {

namespace detail {

template <class R>
struct IsPromise : std::false_type {};
template <class U>
struct IsPromise<Promise<U>> : std::true_type {};

template <class T>
auto Rejecter(Promise<T> next) {
  return [next](std::exception_ptr error) mutable { next.Reject(error); };
}

/// Calls `onValue` with the source's value (nothing for Promise<void>) or `onError` with its
/// error, on the thread that settles it.
template <class T, class OnValue, class OnError>
void Observe(const Promise<T>& source, OnValue onValue, OnError onError) {
  source.Then(std::move(onValue)).Catch(std::move(onError));
}

/// Settles `next` as `inner` settles.
template <class U>
void Follow(const Promise<U>& inner, Promise<U> next) {
  if constexpr (std::is_void_v<U>)
    Observe(
        inner, [next]() mutable { next.Resolve(); }, Rejecter(next));
  else
    Observe(
        inner, [next](const U& value) mutable { next.Resolve(value); }, Rejecter(next));
}

/// Queues `work` on the update (or late-update) queue; when that fails, rejects `next` with why.
template <class U, class F>
void QueueOrReject(Promise<U> next, F work, bool lateUpdate = false) {
  try {
    if (lateUpdate)
      MainThreadExecutor::ExecuteInLateUpdate(std::move(work));
    else
      MainThreadExecutor::ExecuteInUpdate(std::move(work));
  } catch (...) {
    next.Reject(std::current_exception());
  }
}

}  // namespace detail

/// When `source` resolves, calls `callback` (with the value, for a promise of one) at the next
/// frame update on the main thread. A callback that returns nothing is an action: the new promise
/// resolves with the source's value after it ran. A callback that returns a Promise<U> is
/// chained: the new Promise<U> settles as that one does. When the source rejects, the new promise
/// rejects at once with the same error, on the rejecting thread, and the callback never runs.
template <class T, class F>
auto ThenInMainThread(const Promise<T>& source, F callback) {
  if constexpr (std::is_void_v<T>) {
    using R = std::remove_cvref_t<std::invoke_result_t<F&>>;
    if constexpr (detail::IsPromise<R>::value) {
      Promise<typename R::ValueType> next;
      detail::Observe(
          source,
          [next, callback]() {
            detail::QueueOrReject(next,
                                  [next, callback]() mutable { detail::Follow(callback(), next); });
          },
          detail::Rejecter(next));
      return next;
    } else {
      static_assert(std::is_void_v<R>, "the callback returns nothing or a promise");
      Promise<void> next;
      detail::Observe(
          source,
          [next, callback]() {
            detail::QueueOrReject(next, [next, callback]() mutable {
              callback();
              next.Resolve();
            });
          },
          detail::Rejecter(next));
      return next;
    }
  } else {
    using R = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
    if constexpr (detail::IsPromise<R>::value) {
      Promise<typename R::ValueType> next;
      detail::Observe(
          source,
          [next, callback](const T& value) {
            detail::QueueOrReject(
                next, [next, callback, value]() mutable { detail::Follow(callback(value), next); });
          },
          detail::Rejecter(next));
      return next;
    } else {
      static_assert(std::is_void_v<R>, "the callback returns nothing or a promise");
      Promise<T> next;
      detail::Observe(
          source,
          [next, callback](const T& value) {
            detail::QueueOrReject(next, [next, callback, value]() mutable {
              callback(value);
              next.Resolve(value);
            });
          },
          detail::Rejecter(next));
      return next;
    }
  }
}

/// When `source` resolves, the new promise resolves at once with the same value, and `action`
/// never runs. When it rejects, `action` gets the error at the next late update on the main
/// thread, and the new promise then rejects with that error.
template <class T, class F>
Promise<T> CatchInMainThread(const Promise<T>& source, F action) {
  Promise<T> next;
  auto onError = [next, action](std::exception_ptr error) {
    detail::QueueOrReject(
        next,
        [next, action, error]() mutable {
          action(error);
          next.Reject(error);
        },
        true);
  };
  if constexpr (std::is_void_v<T>)
    detail::Observe(
        source, [next]() mutable { next.Resolve(); }, onError);
  else
    detail::Observe(
        source, [next](const T& value) mutable { next.Resolve(value); }, onError);
  return next;
}

/// When `source` settles either way, queues `action` for the next frame update. The result is
/// the source's own Finally promise: it settles once the action is queued, before it runs.
template <class T, class F>
Promise<T> FinallyInMainThread(const Promise<T>& source, F action) {
  return source.Finally([action] { MainThreadExecutor::ExecuteInUpdate(action); });
}

}  // namespace cf::PromiseExtensions
