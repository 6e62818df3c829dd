#include "engine/render/shader.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace cf {

namespace {

// Replaces each include line by the text of its file, recursively. There is no include-once check:
// a file included twice appears twice.
std::string ReadWithIncludes(const std::filesystem::path& file, int depth) {
  // Ends an include cycle with an error instead of endless recursion. The first file has depth 0,
  // so a chain of nine files still reads and a tenth throws.
  if (depth > 8) throw std::runtime_error(fmt::format("{}: includes nest too deep", file.string()));
  std::ifstream in(file);
  if (!in) throw std::runtime_error(fmt::format("cannot read the shader file {}", file.string()));
  static const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\"\s*$)");
  std::string out, line;
  std::smatch match;
  while (std::getline(in, line)) {
    // The path is joined to the folder of the including file, not of the first one. The whole line
    // must match, so an include with a trailing comment stays in the text as written.
    if (std::regex_match(line, match, include))
      out += ReadWithIncludes(file.parent_path() / match[1].str(), depth + 1);
    else
      out += line + "\n";
  }
  return out;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

void Shader::Describe(TypeBuilder<Shader>& type) { type.Named("Engine.Shader").Base<Asset>(); }

Shader::Shader(std::string name, std::string newSource) {
  SetName(std::move(name));
  SetSource(std::move(newSource));
}

std::string Shader::ReadSource(const std::filesystem::path& file) {
  return ReadWithIncludes(file, 0);
}

void Shader::SetSource(std::string newSource) {
  source = std::move(newSource);
  // An error belongs to the old source; with it gone, `IsSupported` is true again until the new
  // one is refused.
  error.clear();
  ++version;
  Parse();
}

bool Shader::HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const ShaderProperty& property : properties)
    if (property.name == name) return &property;
  return nullptr;
}

bool Shader::IsInstanced(std::string_view name) const {
  return std::find(instanced.begin(), instanced.end(), name) != instanced.end();
}

void Shader::Parse() {
  properties.clear();
  instanced.clear();
  state = {};
  passCount = 1;
  auto add = [&](const std::string& name, ShaderPropertyType type) {
    // The first declaration wins, so a uniform that both stages declare is listed once.
    if (name.rfind("cf_", 0) != 0 && !HasProperty(name)) properties.push_back({name, type});
  };
  static const std::regex uniform(
      R"(^\s*uniform\s+(?:(?:highp|mediump|lowp)\s+)?(\w+)\s+(\w+)\s*(?:\[[^\]]*\])?\s*;)");
  static const std::regex pragma(R"(^\s*#\s*pragma\s+(\w+)\s*(.*)$)");
  std::istringstream in(source);
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    if (std::regex_search(line, match, uniform)) {
      const std::string kind = match[1].str();
      ShaderPropertyType type = ShaderPropertyType::Float;
      // Kinds that match no prefix here, such as `float`, `int` and `bool`, remain Float.
      if (kind.rfind("sampler", 0) == 0)
        type = ShaderPropertyType::Texture;
      else if (kind.rfind("vec", 0) == 0 || kind.rfind("ivec", 0) == 0)
        type = ShaderPropertyType::Vector;
      else if (kind.rfind("mat", 0) == 0)
        type = ShaderPropertyType::Matrix;
      add(match[2].str(), type);
    } else if (std::regex_match(line, match, pragma)) {
      const std::string what = match[1].str();
      const std::vector<std::string> words = Words(match[2].str());
      const std::string first = words.empty() ? "" : words[0];
      if (what == "instanced") {
        for (const std::string& name : words) {
          // Listed as a property as well, so materials can set it though no uniform of that name
          // exists.
          add(name, ShaderPropertyType::Vector);
          instanced.push_back(name);
        }
      } else if (what == "blend") {
        // A missing or unknown word gives the last choice, Off; cull falls back to Back in the
        // same way.
        state.blend = first == "alpha"           ? BlendMode::Alpha
                      : first == "premultiplied" ? BlendMode::Premultiplied
                      : first == "additive"      ? BlendMode::Additive
                      : first == "multiply"      ? BlendMode::Multiply
                                                 : BlendMode::Off;
      } else if (what == "cull") {
        state.cull = first == "off"     ? CullMode::Off
                     : first == "front" ? CullMode::Front
                                        : CullMode::Back;
      } else if (what == "zwrite") {
        state.depthWrite = first != "off";
      } else if (what == "ztest") {
        state.depthTest = first == "always" ? DepthTest::Always : DepthTest::LessEqual;
      } else if (what == "queue" && !first.empty()) {
        state.queue = std::stoi(first);
      } else if (what == "passes" && !first.empty()) {
        passCount = std::max(1, std::stoi(first));
      }
    }
  }
}

}  // namespace cf
