/*
 * Turns a held pointer into a pull on the volcano's particles. The flow's InGame state switches it
 * on and off through listeners; while it is on, each update casts a ray from the pointer to the
 * ground, moves the marker there and passes the point to the volcano. The listeners are keyed by
 * this object and must be removed before it goes.
 */
#include "game/lava/lava_input_manager.h"

#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "framework/layers_and_tags.h"
#include "game/levels/level_manager.h"
#include "game/volcano/volcano.h"
#include "startup/flow_ids.h"
#include "startup/gameflow.h"

namespace cf::game {

void LavaInputManager::Describe(TypeBuilder<LavaInputManager>& type) {
  type.Named("Game.LavaInputManager")
      .Base<IOCBehaviour>()
      .Field("inputVfx", &LavaInputManager::inputVfx)
      .Field("radius", &LavaInputManager::radius)
      .Field("attractForce", &LavaInputManager::attractForce)
      .Field("levelManager", &LavaInputManager::levelManager, Dependency{})
      .Field("isActive", &LavaInputManager::isActive)
      .Field("camera", &LavaInputManager::camera)
      .Field("volcano", &LavaInputManager::volcano)
      .Field("invisiblePos", &LavaInputManager::invisiblePos)
      .Method("Enter", &LavaInputManager::Enter)
      .Method("Leave", &LavaInputManager::Leave);
}

void LavaInputManager::DOInit() {
  camera = cf::Camera::Main();
  // Multiplies the authored scale: the default radius of 4 gives a factor of 8, the pull's
  // diameter. Running this twice would enlarge the marker twice.
  if (inputVfx) inputVfx->SetLocalScale(inputVfx->LocalScale() * (radius * 2));
  // The city comes and goes under the resident flow, which cannot name it: it listens itself.
  World& world = World::Of(Engine::Current());
  if (Ref<GameFlow> flow = world.FindObjectOfType<GameFlow>()) {
    flow->AddOnEnableStateListener(GameStates::InGame, this, [this] { Enter(); });
    flow->AddOnDisableStateListener(GameStates::InGame, this, [this] { Leave(); });
    // The flow may already be in InGame when the city arrives, in which case entering the state is
    // past and the pull has to be switched on here.
    if (const GameState* current = flow->CurrentState();
        current && current->id == GameStates::InGame)
      Enter();
  }
}

// The listeners capture a bare pointer to this object, so leaving them in the longer-lived flow
// would let it call into a destroyed one.
void LavaInputManager::DoDestroy() {
  World& world = World::Of(Engine::Current());
  if (Ref<GameFlow> flow = world.FindObjectOfType<GameFlow>()) {
    flow->RemoveOnEnableStateListener(GameStates::InGame, this);
    flow->RemoveOnDisableStateListener(GameStates::InGame, this);
  }
}

void LavaInputManager::Enter() {
  isActive = true;
  // Looked up again on every entry, because the current volcano changes with the loaded city.
  volcano = levelManager ? levelManager->CurrentVolcano()
                         : World::Of(Engine::Current()).FindObjectOfType<Volcano>();
}

void LavaInputManager::Leave() { isActive = false; }

void LavaInputManager::SphereCastParticles(glm::vec3 point) {
  if (volcano) volcano->ApplyVelocityToParticles(attractForce, point, radius);
}

void LavaInputManager::OnUpdate() {
  const Input& input = Input::Of(Engine::Current());
  if (!input.IsHeld() || !isActive) {
    if (inputVfx) inputVfx->SetPosition(invisiblePos);
    return;
  }
  // The reference may be empty or its camera gone, so the main camera is looked up again; without
  // one the frame is skipped.
  if (!camera) camera = cf::Camera::Main();
  if (!camera) return;
  const Ray ray = camera->ScreenPointToRay(input.Position());
  const int hits = PhysicsWorld::Of(Engine::Current())
                       .Raycast(ray.origin, ray.direction, raycastHits, kRayLength,
                                LayerTagConstants::GroundMask);
  // Over no ground the marker stays at its last point and nothing is pulled. This test also keeps
  // an old entry of the reused hit buffer from being read.
  if (hits == 0) return;
  const glm::vec3 point = raycastHits.front().point;
  if (inputVfx) inputVfx->SetPosition(point);
  SphereCastParticles(point);
}

}  // namespace cf::game
