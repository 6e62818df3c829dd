#pragma once

// Scenes and templates from JSON that a person reads and edits. A scene file is
//   {"objects": [object, ...]}
// and an object is
//   {"name": "Managers", "active": true, "layer": 0, "tag": "Untagged", "hidden": false,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Game.LevelManager", "someField": 3, "camera": "Rig/Camera"}],
//    "children": [object, ...]}
// where every key but "name" may be left out. A component entry names a registered component
// type, and its other keys are reflected fields; an entry for the transform type sets the
// object's transform. An object may instead place a copy of a template:
//   {"template": "templates/house", "name": "House 1", "position": [4, 0, 2],
//    "overrides": {"Roof": {"active": false, "components": {"Game.Destructible": {"hp": 30}}},
//                  ".": {"components": {"Game.Destructible": {"weight": 2}}}}}
// Its own keys apply to the copy's root; each override names an object inside the copy by path
// ("." is the root) and sets its keys and the fields of its first component of each named type.
// "components" and "children" there add to the copy's root.
//
// References go by name: a field that refers to a scene object or a component holds the path of
// an object from the roots of the file ("Managers/Camera"; inside a template, "." is its root and
// "Roof/Chimney" lies below it); for a component, the object's first component of that type. A
// reference to an asset holds the asset's path. References are resolved once every object of the
// file exists, so they may point forward.
//
// Loading runs in this order: every object and component is made (their creation callbacks held
// back), fields are read, each component's OnAuthor runs, and then the creation callbacks run in
// execution order. Anything unknown or wrong (a type, key, field, method, reference, value or a
// template that contains itself) throws ContentError with the file, the line and column, and the
// name; nothing of the file is left behind.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/asset.h"
#include "engine/scene/world.h"

namespace cf {

/// Objects nest at most this deep within one file.
inline constexpr int kMaxObjectDepth = 64;

/// Makes World::LoadScene(name) read scenes/<name>.json of the assets folder.
void UseSceneFiles(World& world);

/// Fills `scene` with the objects of scenes/<name>.json; ContentError when there is no such file.
void ReadSceneFile(World& world, SceneId scene, const std::string& name);

/// Fills `scene` with the objects of scene text; `file` names it in faults.
void ReadSceneText(World& world, SceneId scene, std::string_view text, const std::string& file);

/// Builds the object of a template file in the template scene, with its fields read and OnAuthor
/// run; `reader` is the template file's. Used by Template.
Ref<SceneObject> ReadTemplateObject(World& world, ContentReader& reader, const JSONNode& object);

}  // namespace cf
