#pragma once

#include <string>

#include "engine/core/rect.h"

namespace cf {

/// How the game was installed; decides whether a device counts as a developer's.
enum class InstallMode { Store, DeveloperBuild, Adhoc, Enterprise, Editor, Unknown };

/// The kind of system the game runs on.
enum class DevicePlatform { Desktop, Android, IOS, WebGL };

/// Facts about the device that the host reads once and hands to the engine.
struct DeviceInfo {
  std::string uniqueIdentifier = "0000000000000000";
  std::string model = "Desktop";
  std::string name = "Desktop";
  std::string language = "English";
  std::string applicationIdentifier = "com.cinderfall.game";
  std::string applicationVersion = "0.1.0";
  InstallMode installMode = InstallMode::Store;
  DevicePlatform platform = DevicePlatform::Desktop;
  /// Whether the player let the game write to the device's shared storage, outside its own data
  /// folder. Desktops ask no such permission.
  bool externalStorageWritable = false;
  float dpi = 160;          ///< Dots per inch of the screen; 0 when unknown.
  int screenWidth = 1080;   ///< Pixels of the drawing surface, across.
  int screenHeight = 1920;  ///< Pixels of the drawing surface, up.
  /// The part of the screen that no notch or rounded corner covers, in pixels from the bottom
  /// left; empty means the whole screen.
  Rect safeArea;
};

}  // namespace cf
