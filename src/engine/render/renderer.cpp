/*
 * Keeps a renderer's own values beside its materials and merges the two into draw items. Enabling
 * registers the renderer with the render system and disabling takes it out. The setters write into
 * one override block and track in a flag whether it holds anything beyond the instance colours;
 * `FillItem` reads that flag to decide if an item must carry the block. The getters look in the
 * overrides before the first material.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"

namespace cf {

namespace {

// `FillItem` copies these three into the item by name. A name added here but not there would lose
// its override, since the flag would stay false.
bool IsInstanceColor(std::string_view name) {
  return name == "_BaseColor" || name == "_Color" || name == "_EmissionColor";
}

}  // namespace

void Renderer::Describe(TypeBuilder<Renderer>& type) {
  type.Named("Engine.Renderer")
      .Base<Component>()
      .Field("materials", &Renderer::materials)
      .Field("castShadows", &Renderer::castShadows)
      .Field("receiveShadows", &Renderer::receiveShadows)
      .Field("sortingOrder", &Renderer::sortingOrder);
}

void Renderer::OnEnable() { RenderSystem::Of(Engine::Current()).Add(*this); }

void Renderer::OnDisable() { RenderSystem::Of(Engine::Current()).Remove(*this); }

Ref<Material> Renderer::GetMaterial() const {
  return materials.empty() ? nullptr : materials.front();
}

void Renderer::SetMaterial(Ref<Material> material) {
  if (materials.empty())
    materials.push_back(std::move(material));
  else
    materials.front() = std::move(material);
}

glm::vec4 Renderer::GetColor(std::string_view name) const {
  if (const MaterialValue* own = overrides.Find(name); own && own->Vector()) return *own->Vector();
  const Material* material = GetMaterial().Get();
  if (!material) return glm::vec4(0);
  // Both names mean one colour: after `SetColor("_Color", red)`, asking for "_BaseColor" gives
  // red, not the material's value.
  if (name == "_BaseColor" || name == "_Color") {
    if (const MaterialValue* other = overrides.Find(name == "_Color" ? "_BaseColor" : "_Color");
        other && other->Vector())
      return *other->Vector();
  }
  return material->GetColor(name);
}

float Renderer::GetFloat(std::string_view name) const {
  if (const MaterialValue* own = overrides.Find(name); own && own->Float()) return *own->Float();
  const Material* material = GetMaterial().Get();
  return material ? material->GetFloat(name) : 0.0f;
}

bool Renderer::HasProperty(std::string_view name) const {
  if (overrides.Find(name)) return true;
  const Material* material = GetMaterial().Get();
  return material && material->HasProperty(name);
}

void Renderer::SetColor(std::string_view name, glm::vec4 color) {
  overrides.SetVector(name, color);
  // Once true, the flag stays so until `ClearOverrides`; a later instance colour does not reset
  // it.
  uniqueOverrides = uniqueOverrides || !IsInstanceColor(name);
}

void Renderer::SetFloat(std::string_view name, float value) {
  overrides.SetFloat(name, value);
  uniqueOverrides = true;
}

void Renderer::SetTexture(std::string_view name, Ref<Texture> texture) {
  overrides.SetTexture(name, std::move(texture));
  uniqueOverrides = true;
}

void Renderer::ClearOverrides() {
  overrides.Clear();
  uniqueOverrides = false;
}

void Renderer::FillItem(DrawItem& item, const Material& material) const {
  item.material = &material;
  item.color = material.Color();
  item.emission = material.GetColor("_EmissionColor");
  // The order matters: "_BaseColor" comes last, so it wins when both are set.
  for (std::string_view name : {"_Color", "_BaseColor"})
    if (const MaterialValue* own = overrides.Find(name); own && own->Vector())
      item.color = *own->Vector();
  if (const MaterialValue* own = overrides.Find("_EmissionColor"); own && own->Vector())
    item.emission = *own->Vector();
  // The item borrows a pointer to this renderer's member, so it must not outlive the renderer.
  if (uniqueOverrides) {
    item.overrides = &overrides;
    item.overridesKey = Id().generation;
  }
  item.castShadows = castShadows;
  item.receiveShadows = receiveShadows;
  item.sortingOrder = sortingOrder;
}

}  // namespace cf
