/*
 * Shows a scene object's components as editable rows, using reflection. `AnalyzeSceneObject`
 * stores an entry for each component with its class levels, the component's own type first, and
 * `RebuildView` turns the stored entries into categories of fields and methods, so a change in the
 * object's set of components shows only after a new analysis. The handlers of the rows run later
 * than the build, so they hold the component by reference handle and test it again before they
 * touch it.
 */
#include "devconsole/pellix_scene_object_detail_view_builder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "toolkit/collection_extensions.h"
#include "toolkit/introspection_extensions.h"
#include "toolkit/string_extensions.h"
#include "toolkit/types_getter.h"

namespace cf {

namespace {

/// The component seen as `type`, one of its types, for reflection.
ReflectedInstance AsLevel(Component& component, const TypeInfo& type) {
  // Reflection on a base level needs the address of that base part, which may differ from the
  // address of the whole object, hence the two steps: object to its own type, then up to `type`.
  return ReflectedInstance(component.Type().Upcast(component.Type().FromObject(component), type),
                           type);
}

/// An input's handler that writes its text to the field when the text reads as a T.
template <class T>
std::function<void(const std::string&)> FieldWriter(Ref<Component> component, const TypeInfo* type,
                                                    std::string name) {
  // The captures are copies because the handler outlives the row-building call. Text that does not
  // parse, such as a number half typed, leaves the field as it was.
  return [component, type, name](const std::string& text) {
    T value{};
    if (!component || !StringExtensions::TryParse(text, value)) return;
    IntrospectionExtensions::SetFieldValue(AsLevel(*component, *type), name, value, kAllMembers);
  };
}

/// The text of a method's result: a list as the toolkit writes lists, any other value as the
/// console shows values.
std::string ResultText(const ValueType& type, const void* result) {
  // A list is taken apart through its written JSON form, whose elements are collected as strings.
  // If nothing is written, the text is that of an empty list.
  if (!IntrospectionExtensions::IsList(&type)) return BoxedValue::Copy(type, result).ToString();
  WriteContext names;
  const JSONPtr written = type.Write(result, names);
  std::vector<std::string> elements;
  if (written)
    for (size_t i = 0; i < written->Count(); ++i) elements.push_back((*written)[i].Value());
  return Tools::Extensions::ListExtension::GetString(elements);
}

std::string WithoutAlphaTags(std::string label) {
  // Removes the first occurrence of each tag, which is enough for a method's label, as that is put
  // together with one of each.
  for (const char* tag : {"<alpha=#66>", "<alpha=#FF>"})
    if (const size_t at = label.find(tag); at != std::string::npos)
      label.erase(at, std::string_view(tag).size());
  return label;
}

// Keeps the later lines of a result under the tab that the log message puts before its first line:
// "a\nb" becomes "a\n\tb".
std::string TabbedLines(std::string_view text) {
  std::string tabbed;
  for (char c : text) {
    tabbed += c;
    if (c == '\n') tabbed += '\t';
  }
  return tabbed;
}

}  // namespace

std::string PellixSceneObjectDetailViewBuilder::GetTypeName(const ValueType* type) {
  return type ? TypesGetter::GetSimpleName(ValueTypeName(*type)) : "void";
}

void PellixSceneObjectDetailViewBuilder::AnalyzeSceneObject() {
  components.clear();
  if (!sceneObject) return;
  for (const Ref<Component>& component : sceneObject->Components()) {
    if (!component) continue;
    ComponentEntry entry{.displayName = TypesGetter::GetSimpleName(component->Type()),
                         .component = component};
    // Climbs from the component's own type towards its bases and stops at the first excluded one,
    // so nothing above that is listed either. A component whose own type is excluded gets an entry
    // without classes.
    for (const TypeInfo* type = &component->Type(); type && !IsExcludedBaseType(*type);
         type = type->Base())
      entry.classes.push_back(BuildClassEntry(*type, *component));
    components.push_back(std::move(entry));
  }
}

void PellixSceneObjectDetailViewBuilder::RebuildView() {
  // The setting is reset at the first build only. Later builds must keep it, as the checkbox below
  // shows the stored value.
  if (!alreadyInit) {
    showBaseClasses = false;
    alreadyInit = true;
  }
  ClearView();
  Root()
      .AddCategory("Settings")
      .AddCheckbox("Show base classes", showBaseClasses,
                   [this](bool show) { OnShowBaseClassesChanged(show); });
  if (!sceneObject) {
    Root().AddText("The object is gone.");
    return;
  }
  for (const ComponentEntry& entry : components) {
    ViewItem& category = Root().AddCategory(entry.displayName);
    // The component's own type is shown regardless of the setting, its bases only with it: for
    // three levels that is one pair of Variables and Methods categories, or three pairs.
    for (size_t i = 0; i < entry.classes.size() && (i == 0 || showBaseClasses); ++i) {
      const ClassEntry& level = entry.classes[i];
      ViewItem& variables = category.AddCategory(level.typeName + " Variables");
      variables.AddText(Colorize("<size=110%>" + level.typeName + "<size=85%>\n"));
      for (const ClassFieldsData& field : level.fields)
        AddFieldRow(variables, entry.component, level, field);
      DisplayMethods(category.AddCategory(level.typeName + " Methods"), entry.component,
                     *level.type);
    }
    // Marks what lies below the component as folded, not the component's own category.
    category.CollapseAll();
  }
}

void PellixSceneObjectDetailViewBuilder::AddFieldRow(ViewItem& parent,
                                                     const Ref<Component>& component,
                                                     const ClassEntry& level,
                                                     const ClassFieldsData& field) {
  const ValueType* type = field.DeclaredType();
  const std::string value = field.GetValue().ToString();
  // The C++ type picks the kind of row. A field without a declared type counts as void, matches no
  // input and ends up as plain text.
  const std::type_index cpp = type ? type->CppType() : std::type_index(typeid(void));
  if (cpp == typeid(int32_t)) {
    parent.AddTextInput(field.name, value, true,
                        FieldWriter<int32_t>(component, level.type, field.name));
  } else if (cpp == typeid(uint32_t)) {
    parent.AddTextInput(field.name, value, true,
                        FieldWriter<uint32_t>(component, level.type, field.name));
  } else if (cpp == typeid(float)) {
    parent.AddTextInput(field.name, value, true,
                        FieldWriter<float>(component, level.type, field.name));
  } else if (cpp == typeid(double)) {
    parent.AddTextInput(field.name, value, true,
                        FieldWriter<double>(component, level.type, field.name));
  } else if (cpp == typeid(bool)) {
    std::string lower = value;
    // Lower case makes "True" and "true" both tick the box. The parameter is an unsigned char
    // because `tolower` is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The type pointer is copied out of `level`, since `level` belongs to `components`, which a
    // new analysis clears while the handler may still exist.
    const TypeInfo* owner = level.type;
    parent.AddCheckbox(field.name, lower == "true",
                       [component, owner, name = field.name](bool checked) {
                         if (component)
                           IntrospectionExtensions::SetFieldValue(AsLevel(*component, *owner), name,
                                                                  checked, kAllMembers);
                       });
  } else if (cpp == typeid(std::string)) {
    parent.AddTextInput(field.name, value, false,
                        FieldWriter<std::string>(component, level.type, field.name));
  } else {
    // Types without an input are shown for reading only, with the type's name dimmed.
    parent.AddText("<alpha=#66>" + GetTypeName(type) + "<alpha=#FF> " + field.name + " = " + value +
                   "\n\n");
  }
}

void PellixSceneObjectDetailViewBuilder::DisplayMethods(ViewItem& parent,
                                                        const Ref<Component>& component,
                                                        const TypeInfo& type) {
  if (!component) return;
  // The reflection lists a type's callable interface: instance methods, with no visibility or
  // static ones of their own. They are the public methods; the other kinds stay empty.
  std::vector<const MethodInfo*> methods;
  type.ForEachMethod([&](const TypeInfo& declaredBy, const MethodInfo& method) {
    // Inherited methods are left to the level that declares them, so none is repeated under each
    // class. Methods with parameters are left out because a button has no arguments to give.
    if (&declaredBy == &type && method.parameters.empty()) methods.push_back(&method);
  });
  std::sort(methods.begin(), methods.end(),
            [](const MethodInfo* a, const MethodInfo* b) { return a->name < b->name; });
  const struct {
    const char* category;
    const char* prefix;
    bool listed;
  } kinds[] = {{"Public Methods", "public ", true},
               {"Non-Public Methods", "", false},
               {"Public Static Methods", "public static ", false},
               {"Non-Public Static Methods", "static ", false}};
  for (const auto& kind : kinds) {
    ViewItem& category = parent.AddCategory(kind.category);
    // The category has been added by now, so an unlisted kind still appears, but empty.
    if (!kind.listed) continue;
    for (const MethodInfo* method : methods) {
      const std::string label = std::string("<alpha=#66>") + kind.prefix + "<alpha=#FF>" +
                                GetTypeName(method->result) + " " + method->name + "()";
      const TypeInfo* owner = &type;
      // The handler keeps pointers to the method and its type, so the reflection data must outlive
      // the row.
      category.AddButton(label, [component, owner, method, label] {
        if (!component) return;
        // The method expects the address of the level that declares it, not that of the whole
        // component.
        void* address = component->Type().Upcast(component->Type().FromObject(*component), *owner);
        const std::shared_ptr<void> result = method->invoke(address, {});
        // A method without a result has run by now, but leaves no line in the log.
        if (!method->result) return;
        Engine::Current().Logger().Info("Invoking: " + WithoutAlphaTags(label) + "\n\t" +
                                        TabbedLines(ResultText(*method->result, result.get())));
      });
    }
  }
}

}  // namespace cf
