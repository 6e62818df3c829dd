#pragma once

// Pictures that drawing tests take, kept for a person to look at: with CF_TEST_PICTURES set to a
// folder, SavePicture writes `name`.png there; otherwise it does nothing.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/texture.h"

namespace cf::test {

inline void SavePicture(const Texture2D& pixels, const std::string& name) {
  const char* folder = std::getenv("CF_TEST_PICTURES");
  if (!folder) return;
  const std::vector<uint8_t> png = pixels.EncodeToPNG();
  std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace cf::test
