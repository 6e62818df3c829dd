/*
 * Turns the query and the loaded scenes into a flat list of rows and reacts to the row chosen.
 * FindNodes walks each scene's tree depth first, and RebuildView makes a button of each node. A
 * new query or a changed fold only marks the view dirty; the nodes are found anew at the next
 * rebuild.
 */
#include "devconsole/scene_object_search_view_builder.h"

#include <algorithm>
#include <cctype>

#include "devconsole/dev_console.h"
#include "engine/scene/world.h"

namespace cf {

namespace {

std::string Lowered(std::string_view text) {
  std::string lower(text);
  // Goes through unsigned char because tolower is undefined for the negative values that a plain
  // char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

void SceneObjectSearchViewBuilder::SetQuery(std::string text) {
  query = std::move(text);
  MarkDirty();
}

std::vector<SceneObjectSearchViewBuilder::SearchNode> SceneObjectSearchViewBuilder::FindNodes() {
  World& world = World::Current();
  std::vector<SceneId> scenes;
  for (size_t i = 0; i < world.SceneCount(); ++i) scenes.push_back(world.SceneAt(i));
  // The kept scene comes last, and only when it has roots, so it never shows as an empty heading.
  if (const Scene* kept = world.GetScene(world.KeptScene()))
    if (!kept->roots.empty()) scenes.push_back(kept->id);

  const std::string wanted = Lowered(query);
  std::vector<SearchNode> nodes;
  // The lambda receives itself as `self` because it cannot name itself while its type is being
  // deduced.
  auto visit = [&](auto& self, const Ref<SceneObject>& object, SceneId scene, int depth) -> void {
    // Returning here skips the whole subtree, so children of a hidden object are not listed
    // either. Once the list is full, the remaining visits end at once.
    if (!object || object->IsHidden() || nodes.size() >= kMostResults) return;
    if (wanted.empty())
      nodes.push_back({object->Name(), scene, object, depth});
    else if (Lowered(object->Name()).find(wanted) != std::string::npos)
      nodes.push_back({object->Path(), scene, object, depth});
    // Children are visited even when the parent's name did not match, since a match may lie
    // deeper.
    for (const Ref<Transform>& child : object->GetTransform().Children())
      if (child) self(self, child->OwnerRef(), scene, depth + 1);
  };
  for (SceneId id : scenes) {
    const Scene* scene = world.GetScene(id);
    if (!scene) continue;
    const bool folded =
        std::find(foldedScenes.begin(), foldedScenes.end(), id.value) != foldedScenes.end();
    if (wanted.empty()) {
      nodes.push_back({(folded ? "+ " : "- ") +
                           (scene->buildIndex < 0 ? std::string("Kept objects") : scene->name),
                       id, nullptr, 0});
      // Folding applies only to the empty query; a search also looks inside folded scenes.
      if (folded) continue;
    }
    for (const Ref<SceneObject>& root : scene->roots) visit(visit, root, id, 0);
  }
  return nodes;
}

void SceneObjectSearchViewBuilder::RebuildView() {
  ClearView();
  Root().AddTextInput("Name", query, false, [this](const std::string& text) { SetQuery(text); });
  const std::vector<SearchNode> nodes = FindNodes();
  if (nodes.empty()) Root().AddText("<alpha=#99>No object of that name.</alpha>");
  for (const SearchNode& node : nodes) {
    // The handler holds its own copy of the node, because `nodes` is gone by the time the button
    // is pressed.
    ViewItem& row =
        Root().AddButton(node.object ? node.label : "<color=#ffb066>" + node.label + "</color>",
                         [this, node] { OnSelectSceneObject(node); });
    // A root object has depth 0 and is indented by 1, placing it under its scene's heading. Search
    // results show paths instead and stay flush.
    if (query.empty() && node.object) row.indent = node.depth + 1;
  }
  if (nodes.size() >= kMostResults)
    Root().AddText("<alpha=#99>More objects than shown: narrow the search.</alpha>");
}

void SceneObjectSearchViewBuilder::OnSelectSceneObject(const SearchNode& node) {
  if (node.object) {
    if (!inspector) inspector = std::make_shared<SceneObjectDetailViewBuilder>();
    inspector->SetSceneObject(node.object);
    if (DevConsole* console = Console()) console->PushView(inspector);
    return;
  }
  auto folded = std::find(foldedScenes.begin(), foldedScenes.end(), node.scene.value);
  if (folded != foldedScenes.end())
    foldedScenes.erase(folded);
  else
    foldedScenes.push_back(node.scene.value);
  MarkDirty();
}

}  // namespace cf
