#include "backend/form_file.h"

#include "engine/core/file_io.h"
#include "toolkit/drune_log.h"
#include "toolkit/image_extensions.h"

namespace cf {

FormFile::FormFile(std::vector<uint8_t> bytes, std::string name,
                   std::optional<std::string> mimeType)
    : Bytes(std::move(bytes)), Name(std::move(name)), MimeType(std::move(mimeType)) {
  if (!MimeType) MimeType = MimeTypeOf(Name);
}

FormFile FormFile::FromPath(const std::string& path, std::optional<std::string> name,
                            std::optional<std::string> mimeType) {
  FormFile file;
  file.Path = path;
  file.Name = name ? *name : path.substr(path.rfind('/') + 1);
  file.MimeType = mimeType ? mimeType : MimeTypeOf(file.Name);
  try {
    if (std::optional<std::string> text = ReadFile(path))
      file.Bytes = std::vector<uint8_t>(text->begin(), text->end());
    else
      DruneLog::Log("Cannot read the file to send, it does not exist: " + path);
  } catch (const FileError& error) {
    DruneLog::Log(std::string(error.what()));
  }
  return file;
}

FormFile FormFile::FromTexture(const Ref<Texture2D>& texture, std::string name) {
  return FormFile(ImageExtensions::GetBytes(ImageExtensions::DecompressTexture2D(texture)),
                  std::move(name));
}

FormFile FormFile::FromSprite(const Ref<Sprite>& sprite, std::string name) {
  return FromTexture(ImageExtensions::GetSpecificTexture(sprite, true), std::move(name));
}

std::optional<std::string> FormFile::MimeTypeOf(const std::string& name) {
  const std::string extension = name.substr(name.rfind('.') + 1);
  if (extension == "png") return "image/png";
  if (extension == "json") return "text/json";
  if (extension == "assetbundle") return "text";
  return std::nullopt;
}

}  // namespace cf
