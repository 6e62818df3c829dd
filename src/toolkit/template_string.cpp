/*
 * Fills the placeholders of one key per call and does the file access around it. The header's
 * Replace feeds the result of each ReplaceOne call into the next, so a value holding the
 * placeholder of a later key is filled in turn.
 */
#include "toolkit/template_string.h"

#include <regex>
#include <stdexcept>

#include "engine/assets/asset.h"
#include "engine/core/engine.h"
#include "engine/core/file_io.h"

namespace cf {

std::string TemplateString::ReplaceOne(std::string text, const std::string& key,
                                       std::string_view value, const PatternOf& pattern) {
  const std::string placeholder = pattern ? pattern(key) : "{{" + key + "}}";
  Engine::Current().Logger().Info("replacement string " + placeholder);
  if (pattern) return std::regex_replace(text, std::regex(placeholder), std::string(value));
  if (placeholder.empty()) return text;
  std::string out;
  size_t from = 0;
  // The search goes on behind the placeholder in the unchanged input, so inserted text is not
  // scanned again: key "a" with value "{{a}}" still ends.
  for (size_t at; (at = text.find(placeholder, from)) != std::string::npos;
       from = at + placeholder.size()) {
    out.append(text, from, at - from);
    out.append(value);
  }
  out.append(text, from);
  return out;
}

std::string TemplateFile::ReadResourceText(std::string_view inputFile) {
  const std::string path = "resources/" + std::string(inputFile);
  if (!IsAssetPath(path))
    throw std::invalid_argument("not a resource path: '" + std::string(inputFile) + "'");
  const std::filesystem::path file = Engine::Current().Options().assetsFolder / path;
  std::optional<std::string> text = ReadFile(file);
  if (!text) throw FileError("no text resource at " + file.string());
  return std::move(*text);
}

void TemplateFile::WriteText(const std::string& outputFile, std::string_view text) {
  WriteFileAtomically(outputFile, text);
}

}  // namespace cf
