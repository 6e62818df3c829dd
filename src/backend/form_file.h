#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace cf {

/// The file that a back-end POST may carry, sent as the form part "file".
class FormFile {
 public:
  /// `mimeType` none: taken from the name's extension (see MimeTypeOf).
  FormFile(std::vector<uint8_t> bytes, std::string name,
           std::optional<std::string> mimeType = std::nullopt);
  /// The file at `path`, sent under `name` (default: the part of the path after the last "/").
  /// A file that cannot be read is logged and leaves Bytes none.
  static FormFile FromPath(const std::string& path, std::optional<std::string> name = std::nullopt,
                           std::optional<std::string> mimeType = std::nullopt);
  /// The picture as PNG. Main thread.
  static FormFile FromTexture(const Ref<Texture2D>& texture, std::string name);
  /// The sprite's own pixels as PNG. Main thread.
  static FormFile FromSprite(const Ref<Sprite>& sprite, std::string name);

  /// "image/png" for a name ending in "png", "text/json" for "json", "text" for
  /// "assetbundle"; none for any other, which the receiver takes as binary data.
  static std::optional<std::string> MimeTypeOf(const std::string& name);

  std::optional<std::string> Path;            ///< The source file, when read from disk.
  std::optional<std::vector<uint8_t>> Bytes;  ///< What is sent; none sends an empty part.
  std::string Name;                           ///< The file name sent with the part.
  std::optional<std::string> MimeType;        ///< The part's content type.

 private:
  FormFile() = default;
};

}  // namespace cf
