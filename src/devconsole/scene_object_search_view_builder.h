#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devconsole/console_view.h"
#include "devconsole/scene_object_detail_view_builder.h"
#include "engine/scene/scene_object.h"

namespace cf {

/// Finds scene objects by name: with an empty query it lists every loaded scene with its object
/// tree; otherwise the objects whose names hold the query (in any case), by path. Choosing one
/// opens the inspector; choosing a scene folds or unfolds it.
class SceneObjectSearchViewBuilder : public ViewBuilder {
 public:
  /// One row of the results: a scene (no object) or an object in it.
  struct SearchNode {
    std::string label;
    SceneId scene;
    Ref<SceneObject> object;
    int depth = 0;  ///< Levels below the scene.
  };

  static constexpr size_t kMostResults = 200;

  std::string Title() const override { return "Find an object"; }
  void RebuildView() override;

  /// Searches for `text` and redraws.
  void SetQuery(std::string text);
  const std::string& Query() const { return query; }
  /// The rows that the query finds now.
  std::vector<SearchNode> FindNodes();

  /// A row was chosen: an object opens this view's inspector; a scene folds or unfolds.
  virtual void OnSelectSceneObject(const SearchNode& node);

 private:
  std::string query;
  std::vector<int> foldedScenes;
  std::shared_ptr<SceneObjectDetailViewBuilder> inspector;
};

}  // namespace cf
