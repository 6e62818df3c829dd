#pragma once

#include <string>

#include "engine/core/reflection.h"

namespace cf {

/// A scene named in content: its path, or its name when it has no path.
struct SceneReference {
  static void Describe(TypeBuilder<SceneReference>& type);

  const std::string& ScenePath() const { return scenePath; }
  const std::string& SceneName() const { return sceneName; }
  /// The path, or the name when the path is empty.
  std::string ToString() const { return scenePath.empty() ? sceneName : scenePath; }

  std::string scenePath;
  std::string sceneName;
};

}  // namespace cf
