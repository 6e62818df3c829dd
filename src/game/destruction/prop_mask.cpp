#include "game/destruction/prop_mask.h"

#include <exception>
#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "framework/layers_and_tags.h"

namespace cf::game {

void PropMask::Describe(TypeBuilder<PropMask>& type) {
  type.Named("Game.PropMask")
      .Base<Component>()
      .Field("maskMat", &PropMask::maskMat)
      .Field("obstacle", &PropMask::obstacle)
      .Field("meshFilter", &PropMask::meshFilter)
      .Field("meshRenderer", &PropMask::meshRenderer)
      .Method("GenerateObstacle", &PropMask::GenerateObstacle);
}

void PropMask::GenerateObstacle() {
  if (obstacle || !maskMat) {
    try {
      if (!obstacle) throw std::logic_error("the prop has no mask object");
      meshRenderer = obstacle->GetComponent<cf::MeshRenderer>();
      if (!meshRenderer) throw std::logic_error(obstacle->Path() + " has no mesh renderer");
    } catch (const std::exception& error) {
      const Scene* scene = World::Current().GetScene(Owner().Scene());
      Engine::Current().Logger().Error("error in scene " + (scene ? scene->name : std::string()) +
                                       " :: " + error.what());
      throw;
    }
    return;
  }
  World& world = World::Current();
  Ref<SceneObject> mask = world.CreateObject("Mask", GetTransform());
  Transform& transform = mask->GetTransform();
  transform.SetLocalPosition(glm::vec3(0));
  transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
  transform.SetLocalScale(glm::vec3(1.1f));
  mask->SetLayer(Tags::LayerNameToInt("ObstacleLayer"));
  mask->AddComponent<MeshFilter>()->SetMesh(meshFilter ? meshFilter->GetMesh() : nullptr);
  meshRenderer = mask->AddComponent<cf::MeshRenderer>();
  meshRenderer->SetMaterial(maskMat);
  meshRenderer->SetCastShadows(false);
  meshRenderer->SetReceiveShadows(false);
  obstacle = mask;
}

}  // namespace cf::game
