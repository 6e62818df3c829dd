#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/world.h"

namespace cf {

/// A prototype hierarchy of objects, loaded from templates/<name>.json = {"object": {...}} (an
/// object as in a scene file; see scene_loader.h). The prototype lives in the template scene,
/// where it never receives callbacks; its fields are read and its OnAuthor has run. Copies are
/// made with Instantiate, or placed by scene files with overrides.
class Template final : public Asset {
 public:
  static void Describe(TypeBuilder<Template>& type);

  /// The prototype's root.
  Ref<SceneObject> Root() const { return root; }

 protected:
  void ReadJSON(const JSONObject& json, ContentReader& reader) override;
  void OnUnloaded() override;

 private:
  Ref<SceneObject> root;
};

/// A copy of the template's prototype under `parent`, or at the root of the active scene.
/// References within the prototype point into the copy.
Ref<SceneObject> Instantiate(const Template& source, Ref<Transform> parent = nullptr);

}  // namespace cf
