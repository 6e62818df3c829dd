/*
 * Sends a chosen object row to this view's own editing inspector and leaves scene rows to the base
 * class's folding.
 */
#include "devconsole/pellix_search_scene_object_view_builder.h"

#include "devconsole/dev_console.h"

namespace cf {

void PellixSearchSceneObjectViewBuilder::OnSelectSceneObject(const SearchNode& node) {
  if (!node.object) {
    SceneObjectSearchViewBuilder::OnSelectSceneObject(node);
    return;
  }
  _pllxDetailViewBuilder->SetSceneObject(node.object);
  if (DevConsole* console = Console()) console->PushView(_pllxDetailViewBuilder);
}

}  // namespace cf
