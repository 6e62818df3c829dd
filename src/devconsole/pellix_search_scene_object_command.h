#pragma once

#include <memory>

#include "devconsole/console_command.h"
#include "devconsole/pellix_search_scene_object_view_builder.h"

namespace cf {

/// "Pellix/Inspect Game Object": opens the object search, whose choice opens the inspector.
class PellixSearchSceneObjectCommand : public ConsoleCommand {
 public:
  static constexpr const char* kName = "Pellix/Inspect Game Object";

  PellixSearchSceneObjectCommand() : ConsoleCommand(kName) {}

  /// Makes the search view on first use, keeps the console open and shows the view.
  void Execute(DevConsole& console) override;

  std::shared_ptr<PellixSearchSceneObjectViewBuilder> _pllxViewBuilder;
};

}  // namespace cf
