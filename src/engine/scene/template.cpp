/*
 * Reads a prototype hierarchy from JSON through ReadTemplateObject, lets World copy it on request,
 * and destroys the prototype when the asset is unloaded.
 */
#include "engine/scene/template.h"

#include <fmt/format.h>

#include "engine/scene/scene_loader.h"

namespace cf {

void Template::Describe(TypeBuilder<Template>& type) {
  type.Named("Engine.Template").Base<Asset>();
}

void Template::ReadJSON(const JSONObject& json, ContentReader& reader) {
  for (const auto& [key, value] : json.Entries())
    if (key != "type" && key != "object")
      reader.Fail(*value, fmt::format("a template has no key '{}' (it has \"object\")", key));
  const JSONPtr object = json.Get("object");
  if (!object) reader.Fail(json, "a template needs an \"object\"");
  root = ReadTemplateObject(World::Of(reader.GetAssets().GetEngine()), reader, *object);
}

void Template::OnUnloaded() {
  // The prototype may be gone already, since the world's shutdown unloads the template scene and
  // destroys its roots, so the reference is checked first.
  if (SceneObject* prototype = root.Get()) World::Current().DestroyNow(*prototype);
}

Ref<SceneObject> Instantiate(const Template& source, Ref<Transform> parent) {
  return World::Current().Instantiate(*source.Root(), parent);
}

}  // namespace cf
