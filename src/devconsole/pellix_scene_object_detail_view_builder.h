#pragma once

#include <string>

#include "devconsole/scene_object_detail_view_builder.h"

namespace cf {

/// The editing inspector: each component with its class levels (only its own type until "Show
/// base classes" is on), numbers, bools and texts as inputs that write the field, other fields
/// as text, and each level's parameterless methods as buttons that call them, logging what they
/// return.
class PellixSceneObjectDetailViewBuilder : public SceneObjectDetailViewBuilder {
 public:
  /// Gathers each component's class levels, from its own type up to the engine's bases.
  void AnalyzeSceneObject() override;
  void RebuildView() override;

  /// Fills `parent` with the methods that `type` itself declares, as buttons calling them on
  /// `component`; nothing for no component.
  void DisplayMethods(ViewItem& parent, const Ref<Component>& component, const TypeInfo& type);
  /// The last dot-separated part of a value type's name ("List<Item>" for a list); "void" for
  /// none.
  static std::string GetTypeName(const ValueType* type);

  bool alreadyInit = false;

 private:
  void AddFieldRow(ViewItem& parent, const Ref<Component>& component, const ClassEntry& level,
                   const ClassFieldsData& field);
};

}  // namespace cf
