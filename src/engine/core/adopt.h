#pragma once

// Handing an object made in code to the engine that owns it from then on.

#include <memory>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace cf {

/// Hands `object`, of a registered type T, to `engine`'s object table, which owns it from now on
/// (it goes with the engine, or when it is removed); the handle to it as a T.
template <class T>
Ref<T> Adopt(Engine& engine, std::unique_ptr<T> object) {
  return Ref<T>(
      &static_cast<T&>(engine.Objects().Adopt(std::move(object), engine.Types().Get<T>())));
}

}  // namespace cf
