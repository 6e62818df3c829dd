#pragma once

#include <memory>

#include "devconsole/pellix_scene_object_detail_view_builder.h"
#include "devconsole/scene_object_search_view_builder.h"

namespace cf {

/// The object search whose chosen object opens the editing inspector.
class PellixSearchSceneObjectViewBuilder : public SceneObjectSearchViewBuilder {
 public:
  PellixSearchSceneObjectViewBuilder()
      : _pllxDetailViewBuilder(std::make_shared<PellixSceneObjectDetailViewBuilder>()) {}

  /// An object goes to this view's own inspector, which is shown; a scene folds as in any
  /// search.
  void OnSelectSceneObject(const SearchNode& node) override;

  std::shared_ptr<PellixSceneObjectDetailViewBuilder> _pllxDetailViewBuilder;
};

}  // namespace cf
