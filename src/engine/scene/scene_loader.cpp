/*
 * Builds scene objects from JSON, for whole scenes and for the single object of a template.
 * Loading runs in three passes inside one world batch: first all objects and components are made,
 * then the component fields are read, then `OnAuthor` runs. The passes hand work on through the
 * lists `pending` and `authored`, so a field may refer to an object that stands later in the file.
 * When any pass throws, the file's root objects are destroyed and the exception goes on to the
 * caller. A reader serves one load, as its lists are not emptied afterwards.
 */
#include "engine/scene/scene_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <stdexcept>

#include "engine/core/value_types.h"
#include "engine/scene/template.h"

namespace cf {

namespace {

using KeyList = std::span<const std::string_view>;

constexpr std::string_view kSceneKeys[] = {"objects"};
// "components", "children", "template" and "overrides" are handled by `ReadObject`, the rest by
// `ApplyObjectKeys`.
constexpr std::string_view kObjectKeys[] = {"name",       "active",   "layer",    "tag",
                                            "hidden",     "position", "rotation", "scale",
                                            "components", "children", "template", "overrides"};
// Without "children" and "template", an override can change objects of the copy but not add any.
constexpr std::string_view kOverrideKeys[] = {
    "name", "active", "layer", "tag", "hidden", "position", "rotation", "scale", "components"};

std::string Listed(KeyList keys) {
  std::string text;
  for (std::string_view key : keys) text += fmt::format("{}{}", text.empty() ? "" : ", ", key);
  return text;
}

/// Reads the objects of one scene or template file.
class HierarchyReader final : public ContentReader {
 public:
  // Decides how `FindByPath` reads a path: from the file's root names in a scene, from the single
  // root in a template.
  enum class Mode { Scene, Template };

  HierarchyReader(World& world, Assets& assets, std::string file, Mode mode)
      : ContentReader(assets, std::move(file)), world(world), mode(mode) {}

  Ref<Object> ResolveReference(const JSONNode& name, const TypeInfo& wanted) override;

  void ReadScene(const JSONNode& document, SceneId scene);
  Ref<SceneObject> ReadTemplate(const JSONNode& object);

 private:
  /// Fields of a component, read once every object of the file exists.
  struct PendingFields {
    Ref<Component> component;
    // Points into the parsed document, which therefore has to outlive `ReadPendingFields`.
    const JSONObject* fields;
    bool hasType;  ///< The entry's "type" key is no field.
  };
  /// A component whose OnAuthor runs after all fields are read, and where the file made it.
  struct Authored {
    Ref<Component> component;
    // Kept because `OnAuthor` runs long after the entry was read, and its failure should still
    // name a place in the file.
    SourcePosition where;
  };

  /// Makes everything, reads fields and runs OnAuthor; removes what it made when that fails.
  template <class Build>
  void Load(Build&& build);
  Ref<SceneObject> ReadObject(const JSONNode& entry, Ref<Transform> parent, SceneId scene,
                              int depth);
  Ref<SceneObject> PlaceTemplate(const JSONNode& entry, Ref<Transform> parent, SceneId scene);
  void ApplyObjectKeys(SceneObject& object, const JSONNode& entry);
  void AddComponents(SceneObject& object, const JSONNode& list);
  void AddChildren(SceneObject& object, const JSONNode& list, int depth);
  void ApplyOverrides(SceneObject& copy, const JSONNode& overrides);
  void ReadPendingFields();
  void RunAuthoring();
  void CheckKeys(const JSONNode& entry, KeyList allowed, std::string_view what);
  const TypeInfo& ComponentType(std::string_view name, const JSONNode& at);
  Ref<SceneObject> FindByPath(std::string_view path) const;

  World& world;
  Mode mode;
  std::vector<Ref<SceneObject>> roots;  ///< The file's top objects, in order.
  std::vector<PendingFields> pending;
  std::vector<Authored> authored;
};

template <class Build>
void HierarchyReader::Load(Build&& build) {
  // Declared outside the try block so that the batch is still open while the handler removes
  // objects.
  World::Batch batch(world);
  try {
    build();
    // The order matters: `OnAuthor` should see finished fields, and fields can name objects only
    // once `build` has made them all.
    ReadPendingFields();
    RunAuthoring();
  } catch (...) {
    // Still inside the batch: what goes now never received a callback.
    for (const Ref<SceneObject>& root : roots)
      if (SceneObject* live = root.Get()) world.DestroyNow(*live);
    throw;
  }
}

void HierarchyReader::ReadScene(const JSONNode& document, SceneId scene) {
  if (!document.IsObject()) Fail(document, "expected a scene: {\"objects\": [...]}");
  CheckKeys(document, kSceneKeys, "a scene");
  // A document without "objects" is a valid, empty scene. Roots start at depth 1.
  Load([&] {
    const JSONPtr objects = document.Get("objects");
    if (!objects) return;
    if (!objects->IsArray()) Fail(*objects, "expected a list of objects");
    for (size_t i = 0; i < objects->Count(); ++i) ReadObject((*objects)[i], nullptr, scene, 1);
  });
}

Ref<SceneObject> HierarchyReader::ReadTemplate(const JSONNode& object) {
  Load([&] { ReadObject(object, nullptr, world.TemplateScene(), 1); });
  // `ReadObject` without a parent adds exactly one root or throws, so the list has a front here.
  return roots.front();
}

// The entry must already be known to be a JSON object. The fault is placed at the value of the
// unknown key, and the message lists the keys allowed.
void HierarchyReader::CheckKeys(const JSONNode& entry, KeyList allowed, std::string_view what) {
  for (const auto& [key, value] : entry.AsObject()->Entries())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      Fail(*value, fmt::format("{} has no key '{}' (it may have {})", what, key, Listed(allowed)));
}

// Makes one object and, through `AddChildren`, everything below it. An entry either places a
// template, where "name" is optional, or creates a new object, where it is required.
Ref<SceneObject> HierarchyReader::ReadObject(const JSONNode& entry, Ref<Transform> parent,
                                             SceneId scene, int depth) {
  if (!entry.IsObject()) Fail(entry, "expected an object: {\"name\": ..., ...}");
  // Bounds the recursion with `AddChildren`: a root has depth 1, its child 2, its grandchild 3.
  // Levels that come from within a placed template are not counted.
  if (depth > kMaxObjectDepth)
    Fail(entry, fmt::format("objects nest deeper than {} levels", kMaxObjectDepth));
  CheckKeys(entry, kObjectKeys, "an object");

  Ref<SceneObject> object;
  const bool placed = entry.HasKey("template");
  if (placed) {
    object = PlaceTemplate(entry, parent, scene);
  } else {
    if (entry.HasKey("overrides"))
      Fail(entry["overrides"], "only an object placed from a \"template\" has overrides");
    const JSONPtr name = entry.Get("name");
    if (!name) Fail(entry, "an object needs a \"name\"");
    if (!name->IsString()) Fail(*name, "expected a text");
    object = parent ? world.CreateObject(name->Value(), parent)
                    : world.CreateObjectIn(scene, name->Value());
  }
  // The file owns its roots from here on, so that a fault below removes them.
  if (!parent) roots.push_back(object);
  // Later steps win over earlier ones: the entry's own keys replace the template's values, and an
  // override for "." replaces both. Overrides come before the entry's components and children, so
  // they reach just what the template brought.
  ApplyObjectKeys(*object, entry);
  if (const JSONPtr overrides = entry.Get("overrides"); overrides && placed)
    ApplyOverrides(*object, *overrides);
  if (const JSONPtr components = entry.Get("components")) AddComponents(*object, *components);
  if (const JSONPtr children = entry.Get("children")) AddChildren(*object, *children, depth);
  return object;
}

// Copies the template's root object into the scene or under the parent. The copy's fields are not
// queued here; overrides queue those they change.
Ref<SceneObject> HierarchyReader::PlaceTemplate(const JSONNode& entry, Ref<Transform> parent,
                                                SceneId scene) {
  const JSONNode& path = entry["template"];
  Ref<Template> source = ResolveAsset(path, types.Get<Template>()).As<Template>();
  Ref<SceneObject> prototype = source->Root();
  if (!prototype) Fail(path, fmt::format("template '{}' holds no object", path.Value()));
  Ref<SceneObject> copy =
      parent ? world.Instantiate(*prototype, parent) : world.InstantiateIn(scene, *prototype);
  // Queued now but run after the overrides are read, so `OnAuthor` sees the changed fields. These
  // components have no entry in this file, so a failure is reported at the "template" value.
  for (const Ref<Component>& component : copy->GetComponentsInChildren<Component>(true))
    authored.push_back({component, path.Position()});
  return copy;
}

// Serves object entries and overrides alike. Keys that are absent leave the object as it is, which
// is how a copy keeps its template's values. Each value is read into a local and handed to a
// setter instead of being written into the object directly.
void HierarchyReader::ApplyObjectKeys(SceneObject& object, const JSONNode& entry) {
  Transform& transform = object.GetTransform();
  for (const auto& [key, value] : entry.AsObject()->Entries()) {
    if (key == "name") {
      std::string name;
      ValueCodec<std::string>::Read(name, *value, *this);
      object.SetName(std::move(name));
    } else if (key == "active") {
      bool active = true;
      ValueCodec<bool>::Read(active, *value, *this);
      object.SetActive(active);
    } else if (key == "layer") {
      int layer = 0;
      ValueCodec<int>::Read(layer, *value, *this);
      object.SetLayer(layer);
    } else if (key == "tag") {
      std::string tag;
      ValueCodec<std::string>::Read(tag, *value, *this);
      object.SetTag(std::move(tag));
    } else if (key == "hidden") {
      bool hidden = false;
      ValueCodec<bool>::Read(hidden, *value, *this);
      object.SetHidden(hidden);
    } else if (key == "position") {
      glm::vec3 position{};
      ValueCodec<glm::vec3>::Read(position, *value, *this);
      transform.SetLocalPosition(position);
    } else if (key == "rotation") {
      glm::quat rotation{};
      ValueCodec<glm::quat>::Read(rotation, *value, *this);
      transform.SetLocalRotation(rotation);
    } else if (key == "scale") {
      glm::vec3 scale{};
      ValueCodec<glm::vec3>::Read(scale, *value, *this);
      transform.SetLocalScale(scale);
    }
  }
}

// `at` is the node blamed when the name is unknown or names something other than a component.
const TypeInfo& HierarchyReader::ComponentType(std::string_view name, const JSONNode& at) {
  const TypeInfo* type = types.Find(name);
  if (!type) Fail(at, fmt::format("no type is named '{}'", name));
  if (!type->IsA(types.Get<Component>()))
    Fail(at, fmt::format("{} is no component type", type->FullName()));
  return *type;
}

// Creates the components at once but only queues their fields, which may refer to objects not made
// yet.
void HierarchyReader::AddComponents(SceneObject& object, const JSONNode& list) {
  if (!list.IsArray()) Fail(list, "expected a list of components");
  for (size_t i = 0; i < list.Count(); ++i) {
    const JSONNode& entry = list[i];
    if (!entry.IsObject()) Fail(entry, "expected a component: {\"type\": ..., fields}");
    const JSONPtr typeName = entry.Get("type");
    if (!typeName) Fail(entry, "a component needs a \"type\"");
    if (!typeName->IsString()) Fail(*typeName, "expected the full name of a component type");
    const TypeInfo& type = ComponentType(typeName->Value(), *typeName);
    Ref<Component> component;
    // The object already has its transform, so an entry of a matching type sets that one's fields
    // instead of adding a second.
    if (type.IsA(types.Get<Transform>()) && object.GetTransform().Type().IsA(type)) {
      component = object.TransformRef();  // sets the object's own transform
    } else {
      try {
        component = object.AddComponent(type);
      } catch (const std::invalid_argument& error) {
        // The exception knows nothing of the file, so it is turned into a content fault at the
        // type name.
        Fail(*typeName, error.what());  // an abstract type
      }
    }
    // This entry is the component's own JSON object, so its "type" key must be skipped when the
    // fields are read.
    pending.push_back({component, entry.AsObject(), true});
    authored.push_back({component, entry.Position()});
  }
}

// Children go into their parent's scene, in the order of the list.
void HierarchyReader::AddChildren(SceneObject& object, const JSONNode& list, int depth) {
  if (!list.IsArray()) Fail(list, "expected a list of objects");
  for (size_t i = 0; i < list.Count(); ++i)
    ReadObject(list[i], object.TransformRef(), object.Scene(), depth + 1);
}

// Keys are paths from the copy: "." is the copy itself, "Panel/Title" the object Title below its
// child Panel.
void HierarchyReader::ApplyOverrides(SceneObject& copy, const JSONNode& overrides) {
  if (!overrides.IsObject()) Fail(overrides, "expected overrides: {\"path\": {...}, ...}");
  for (const auto& [path, changes] : overrides.AsObject()->Entries()) {
    Ref<Transform> at = path == "." ? copy.TransformRef() : copy.GetTransform().Find(path);
    if (!at) Fail(*changes, fmt::format("'{}' has no object at '{}'", copy.Path(), path));
    if (!changes->IsObject()) Fail(*changes, "expected an override: {\"active\": ..., ...}");
    CheckKeys(*changes, kOverrideKeys, "an override");
    SceneObject& object = at->Owner();
    ApplyObjectKeys(object, *changes);
    const JSONPtr components = changes->Get("components");
    // An override without "components" ends here, with its object keys already applied.
    if (!components) continue;
    if (!components->IsObject())
      Fail(*components, "expected fields by component type: {\"Game.Type\": {...}}");
    // Unlike an object's "components", this is a map from type name to fields. It adds no
    // component: the first one of that type, or of a type derived from it, is changed.
    for (const auto& [typeName, fields] : components->AsObject()->Entries()) {
      const TypeInfo& type = ComponentType(typeName, *fields);
      Ref<Component> found;
      for (const Ref<Component>& component : object.Components())
        if (component && component->Type().IsA(type)) {
          found = component;
          break;
        }
      if (!found) Fail(*fields, fmt::format("'{}' has no {}", object.Path(), type.FullName()));
      if (!fields->IsObject()) Fail(*fields, "expected the component's fields: {...}");
      // No "type" key is expected here, so one would be looked up as a field like the rest.
      pending.push_back({found, fields->AsObject(), false});
    }
  }
}

// Goes through the entries in the order they were queued, so when two set the same field, the
// later one stays. Fields not named in the file keep the values they had.
void HierarchyReader::ReadPendingFields() {
  for (const PendingFields& entry : pending) {
    Component& component = *entry.component;
    const TypeInfo& type = component.Type();
    void* self = type.FromObject(component);
    for (const auto& [key, value] : entry.fields->Entries()) {
      if (entry.hasType && key == "type") continue;
      const TypeInfo* declaredBy = nullptr;
      // A field may be declared by a base type; `declaredBy` tells which, and the pointer is
      // converted to that type before the field is located in it.
      const FieldInfo* field = type.FindField(key, &declaredBy);
      if (!field) Fail(*value, fmt::format("{} has no field '{}'", type.FullName(), key));
      field->type->Read(field->In(type.Upcast(self, *declaredBy)), *value, *this);
    }
    // A pose read straight into the fields still has to reach the cached matrices.
    if (auto* transform = dynamic_cast<Transform*>(&component))
      transform->SetLocalPosition(transform->LocalPosition());
  }
}

// Runs in the order of queueing: a copy's template components first, then those the entry adds,
// then those of its children.
void HierarchyReader::RunAuthoring() {
  for (const Authored& entry : authored) {
    Component* component = entry.component.Get();
    // An `OnAuthor` that ran earlier may have removed this component.
    if (!component) continue;
    try {
      World::Author(*component);
    } catch (const ContentError&) {
      // Caught ahead of the general case so that a content fault keeps its own message and place
      // instead of being wrapped.
      throw;
    } catch (const std::exception& error) {
      FailAt(entry.where,
             fmt::format("OnAuthor of {} failed: {}", component->LogName(), error.what()));
    }
  }
}

// Searches only what this file made. A null result means that nothing matches, and the caller
// words the fault.
Ref<SceneObject> HierarchyReader::FindByPath(std::string_view path) const {
  if (mode == Mode::Template) {
    const Ref<SceneObject>& root = roots.front();
    if (path == ".") return root;
    Ref<Transform> found = root->GetTransform().Find(path);
    return found ? Ref<SceneObject>(&found->Owner()) : nullptr;
  }
  // "Menu/Panel" splits into the root name "Menu" and the rest "Panel". Without a slash the whole
  // path is the root name.
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const Ref<SceneObject>& root : roots) {
    if (!root || root->Name() != rootName) continue;
    if (slash == std::string_view::npos) return root;
    // On a miss the loop goes on, since several roots may share a name. For a bare name the first
    // such root is taken.
    if (Ref<Transform> found = root->GetTransform().Find(path.substr(slash + 1)))
      return Ref<SceneObject>(&found->Owner());
  }
  return nullptr;
}

// What the name means depends on the type wanted: an asset, or an object path that yields either
// the object or its first living component of that type.
Ref<Object> HierarchyReader::ResolveReference(const JSONNode& name, const TypeInfo& wanted) {
  if (wanted.IsA(types.Get<Asset>())) return ResolveAsset(name, wanted);
  if (!name.IsString()) Fail(name, "expected the path of an object");
  const std::string path = name.Value();
  Ref<SceneObject> object = FindByPath(path);
  if (!object) Fail(name, fmt::format("no object at path '{}'", path));
  if (wanted.IsA(types.Get<Component>())) {
    for (const Ref<Component>& component : object->Components())
      if (component && component->IsAlive() && component->Type().IsA(wanted))
        return Ref<Object>(component.Get());
    Fail(name, fmt::format("'{}' has no {}", path, wanted.FullName()));
  }
  // Accepts `SceneObject` itself or a base of it; the object found could not stand in for other
  // types.
  if (!types.Get<SceneObject>().IsA(wanted))
    Fail(name, fmt::format("a {} cannot be referred to by path", wanted.FullName()));
  return Ref<Object>(object.Get());
}

}  // namespace

// Makes the world ask `ReadSceneFile` for its scenes. The function captures nothing, so it depends
// on no object's lifetime.
void UseSceneFiles(World& world) {
  world.SetSceneSource([](World& into, SceneId scene, const std::string& name) {
    ReadSceneFile(into, scene, name);
  });
}

void ReadSceneFile(World& world, SceneId scene, const std::string& name) {
  Assets& assets = world.GetEngine().Static<Assets>();
  const std::string path = "scenes/" + name;
  // Checked before the name is used to find a file. The name "Menu" becomes the asset path
  // "scenes/Menu".
  if (!IsAssetPath(path)) throw std::invalid_argument(fmt::format("'{}' is no scene name", name));
  const std::filesystem::path file = assets.FileOf(path);
  // The fault names the file that was expected, with ".json" added, and has no position because
  // there is no text to point into.
  if (file.empty())
    throw ContentError((assets.Folder() / (path + ".json")).generic_string(), {},
                       "no such scene file");
  ReadSceneText(world, scene, ReadContentFile(file), file.generic_string());
}

void ReadSceneText(World& world, SceneId scene, std::string_view text, const std::string& file) {
  HierarchyReader reader(world, world.GetEngine().Static<Assets>(), file,
                         HierarchyReader::Mode::Scene);
  // The parsed document is needed until `ReadScene` returns, as queued fields point into it.
  reader.ReadScene(*reader.Parse(text), scene);
}

// Uses a new reader with lists of its own, but the assets and file name of `file`, so that faults
// name the file the template came from.
Ref<SceneObject> ReadTemplateObject(World& world, ContentReader& file, const JSONNode& object) {
  HierarchyReader reader(world, file.GetAssets(), file.File(), HierarchyReader::Mode::Template);
  return reader.ReadTemplate(object);
}

}  // namespace cf
