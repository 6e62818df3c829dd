/*
 * Gathers a snapshot of one object's components and field values, then draws that snapshot as
 * rows. SetSceneObject and OnFrame call the virtual AnalyzeSceneObject, so a derived inspector can
 * gather more, while RebuildView only reads what was gathered last. The values are copies, so a
 * change in the object shows only once the view is dirty and gathered again.
 */
#include "devconsole/scene_object_detail_view_builder.h"

#include "engine/core/engine.h"
#include "toolkit/types_getter.h"

namespace cf {

std::string SceneObjectDetailViewBuilder::Title() const {
  return sceneObject ? sceneObject->Name() : "Inspector";
}

void SceneObjectDetailViewBuilder::SetSceneObject(Ref<SceneObject> object) {
  sceneObject = object;
  AnalyzeSceneObject();
  MarkDirty();
}

void SceneObjectDetailViewBuilder::OnFrame() {
  if (IsDirty()) AnalyzeSceneObject();
}

void SceneObjectDetailViewBuilder::AnalyzeSceneObject() {
  // Cleared before the null check, so losing the object also drops its old component entries.
  components.clear();
  if (!sceneObject) return;
  for (const Ref<Component>& component : sceneObject->Components()) {
    if (!component) continue;
    const TypeInfo& type = component->Type();
    ComponentEntry entry{.displayName = TypesGetter::GetSimpleName(type), .component = component};
    entry.classes.push_back(BuildClassEntry(type, *component));
    components.push_back(std::move(entry));
  }
}

SceneObjectDetailViewBuilder::ClassEntry SceneObjectDetailViewBuilder::BuildClassEntry(
    const TypeInfo& type, Component& component) const {
  ClassEntry entry{.type = &type, .typeName = TypesGetter::GetSimpleName(type)};
  // Fields are read relative to the type that declares them, so the component's address is
  // converted from its concrete type to `type` first. A null result gives a level with a name and
  // no fields.
  void* address = component.Type().Upcast(component.Type().FromObject(component), type);
  if (!address) return entry;
  for (const FieldInfo& field : type.OwnFields()) {
    // The try sits inside the loop so that one unreadable field does not cost the level its other
    // fields.
    try {
      entry.fields.emplace_back(field.name, BoxedValue::Copy(*field.type, field.In(address)),
                                field.type);
    } catch (const std::exception& error) {
      Engine::Current().Logger().Error("Console: cannot read " + entry.typeName + "." + field.name +
                                       ": " + error.what());
    }
  }
  return entry;
}

bool SceneObjectDetailViewBuilder::IsExcludedBaseType(const TypeInfo& type) {
  TypeRegistry& types = CurrentTypes();
  return &type == &types.Get<Component>() || &type == &types.Get<Object>();
}

void SceneObjectDetailViewBuilder::OnShowBaseClassesChanged(bool show) {
  showBaseClasses = show;
  MarkDirty();
}

std::string SceneObjectDetailViewBuilder::Colorize(std::string_view text) {
  return "<color=#ffb066>" + std::string(text) + "</color>";
}

void SceneObjectDetailViewBuilder::RebuildView() {
  ClearView();
  if (!sceneObject) {
    Root().AddText("The object is gone.");
    return;
  }
  for (const ComponentEntry& entry : components) {
    ViewItem& category = Root().AddCategory(entry.displayName);
    for (const ClassEntry& level : entry.classes)
      for (const ClassFieldsData& field : level.fields) category.AddText(field.ToString());
  }
}

}  // namespace cf
