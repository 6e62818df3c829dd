#pragma once

#include <string_view>

#include "engine/core/event.h"
#include "engine/physics/bounds.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "framework/poolable_object.h"

namespace cf::game {

/// A pooled piece of an endless level, laid end to end with others. It says when the player
/// has left it.
class AbstractLevelChunk : public PoolableObject {
 public:
  static void Describe(TypeBuilder<AbstractLevelChunk>& type);

  /// The chunk's world box; of size zero here.
  virtual cf::Bounds Bounds() const { return zeroBounds; }
  void DispatchLevelExit() { levelExitEvent.Raise(*this); }

  using LevelChunkDelegate = Event<AbstractLevelChunk&>;
  LevelChunkDelegate levelExitEvent;

 protected:
  cf::Bounds zeroBounds{};
};

/// A chunk whose box is its collider's; a collider tagged "Player" leaving its trigger is the
/// player leaving the chunk.
class LevelChunk final : public AbstractLevelChunk, public ContactReceiver {
 public:
  static void Describe(TypeBuilder<LevelChunk>& type);
  static constexpr std::string_view PLAYER_TAG = "Player";

  cf::Bounds Bounds() const override;

 protected:
  void OnCreate() override;
  void OnTriggerExit(Collider& other) override;

 private:
  Ref<Collider> chunkCollider;
};

}  // namespace cf::game
