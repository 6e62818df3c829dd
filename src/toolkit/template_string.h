#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace cf {

/// Fills "{{key}}" placeholders of a text from a dictionary of texts.
namespace TemplateString {

/// Makes the pattern of a key; when given, the pattern is a regular expression (ECMAScript) and
/// each value a replacement of it, in which "$&", "$1" and "$$" are substitutions.
using PatternOf = std::function<std::string(const std::string& key)>;

/// Replaces, for one key after the other in the dictionary's order, every placeholder of the key
/// in the text as the keys before left it. Without `pattern`, the placeholder "{{key}}" and the
/// value are plain text. Writes the engine log line "replacement string " + the placeholder for
/// each key.
std::string ReplaceOne(std::string text, const std::string& key, std::string_view value,
                       const PatternOf& pattern);

/// `replacement` is a dictionary (any range of key and value pairs) of texts, of optional texts
/// or of character pointers; an absent value (none, a null pointer) removes its placeholders.
template <class Dictionary>
std::string Replace(std::string input, const Dictionary& replacement,
                    const PatternOf& templatePredica = {}) {
  for (const auto& [key, value] : replacement) {
    using V = std::remove_cvref_t<decltype(value)>;
    std::string_view text;
    if constexpr (std::is_same_v<V, std::optional<std::string>>) {
      if (value) text = *value;
    } else if constexpr (std::is_convertible_v<const V&, const char*>) {
      const char* pointer = value;
      if (pointer) text = pointer;
    } else {
      text = value;
    }
    input = ReplaceOne(std::move(input), key, text, templatePredica);
  }
  return input;
}

}  // namespace TemplateString

/// Fills a text resource as TemplateString does and writes the result to a file.
namespace TemplateFile {

/// Reads `inputFile`, a path below the assets' resources folder with its extension
/// ("Templates/page.txt"), fills it with `replacement`, writes the whole result to `outputFile`
/// (atomically) and returns it. Throws std::invalid_argument when `inputFile` is no asset path,
/// and FileError when it cannot be read or the output cannot be written.
template <class Dictionary>
std::string Replace(std::string_view inputFile, const std::string& outputFile,
                    const Dictionary& replacement,
                    const TemplateString::PatternOf& templatePredica = {});

std::string ReadResourceText(std::string_view inputFile);
void WriteText(const std::string& outputFile, std::string_view text);

template <class Dictionary>
std::string Replace(std::string_view inputFile, const std::string& outputFile,
                    const Dictionary& replacement,
                    const TemplateString::PatternOf& templatePredica) {
  std::string filled =
      TemplateString::Replace(ReadResourceText(inputFile), replacement, templatePredica);
  WriteText(outputFile, filled);
  return filled;
}

}  // namespace TemplateFile

}  // namespace cf
