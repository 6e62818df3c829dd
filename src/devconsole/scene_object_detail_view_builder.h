#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "devconsole/console_view.h"
#include "engine/scene/scene_object.h"
#include "toolkit/class_fields_data.h"

namespace cf {

/// The inspector of one scene object: its components, each with a class level for its own type
/// and, going up, for each base type it has below the engine's component base, each level with
/// its fields and their values. This base shows the object's components with the fields of their
/// own types, as text; inspectors derived from it show more.
class SceneObjectDetailViewBuilder : public ViewBuilder {
 public:
  /// One type of a component's chain and the values of the fields that type declares.
  struct ClassEntry {
    const TypeInfo* type = nullptr;
    std::string typeName;  ///< The type's simple name.
    std::vector<ClassFieldsData> fields;
  };
  struct ComponentEntry {
    std::string displayName;  ///< The component type's simple name.
    Ref<Component> component;
    std::vector<ClassEntry> classes;  ///< The component's own type first.
  };

  std::string Title() const override;
  void RebuildView() override;
  /// Gathers again before each redraw, so the values shown are current.
  void OnFrame() override;

  /// Inspects `object`: gathers its components and redraws.
  void SetSceneObject(Ref<SceneObject> object);
  Ref<SceneObject> InspectedObject() const { return sceneObject; }
  const std::vector<ComponentEntry>& Components() const { return components; }
  bool ShowsBaseClasses() const { return showBaseClasses; }

  /// Fills `components` from the inspected object. This one gathers each component's own type.
  virtual void AnalyzeSceneObject();

 protected:
  /// The class level of `type` for `component`: the fields that `type` itself declares, with
  /// their current values. A field whose value cannot be read is logged and left out.
  ClassEntry BuildClassEntry(const TypeInfo& type, Component& component) const;
  /// The engine's bases of every component, whose fields the inspector leaves out.
  static bool IsExcludedBaseType(const TypeInfo& type);
  /// Switches "show base classes" and redraws.
  void OnShowBaseClassesChanged(bool show);
  /// `text` in the inspector's colour of headings.
  static std::string Colorize(std::string_view text);

  Ref<SceneObject> sceneObject;
  std::vector<ComponentEntry> components;
  bool showBaseClasses = true;
};

}  // namespace cf
